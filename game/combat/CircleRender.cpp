#include "game/combat/CircleRender.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

#include <glm/gtc/constants.hpp>

#include <cmath>

namespace game
{

namespace
{
// A tenth, with room for float rounding: 2.0 to 1.9 is a change of a tenth, though 2.0f - 1.9f is
// a hair above 0.1f.
constexpr float kRedrawThreshold = 0.1f + 1e-5f;
} // namespace

void CircleRender::OnCreated()
{
    if (auto* line = Object().GetComponent<engine::LineRenderer>())
    {
        line_ = engine::Ref<engine::LineRenderer>(*line);
    }
    else
    {
        engine::Log::Write(Object().Path() + ": CircleRender needs a LineRenderer on its object");
    }
}

void CircleRender::OnStart()
{
    _radius = radius;
    Draw();
}

void CircleRender::OnUpdate()
{
    if (std::abs(radius - _radius) > kRedrawThreshold)
    {
        _radius = radius;
        Draw();
    }
}

void CircleRender::Draw()
{
    engine::LineRenderer* line = line_.Get();
    if (!line)
    {
        return;
    }
    const int32_t count = segments > 0 ? segments : 0;
    line->points.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
    {
        const float theta = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
        line->points[static_cast<size_t>(i)] =
            glm::vec3(_radius * std::sin(theta), _radius * std::cos(theta), 0.0f);
    }
}

} // namespace game
