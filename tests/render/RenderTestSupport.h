#pragma once
// What the front-end tests share: one hidden window (its GL context) for the
// whole binary, a world with the simulation and UI systems, a top-down camera,
// and ways to look at the picture the way a person would: the colour around a
// point, how many pixels of a region are near a colour.
#include "engine/SimulationTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/Window.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"
#include "engine/view/Camera.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace rendertest
{

// Opened once, kept until the process ends: contexts are slow to make on llvmpipe.
inline engine::Window* SharedWindow()
{
    static std::unique_ptr<engine::Window> window = []
    {
        engine::Window::PreferOffscreenWithoutDisplay();
        std::string error;
        auto w = engine::Window::Open(engine::WindowSettings{.hidden = true}, error);
        if (!w)
        {
            ADD_FAILURE() << "no GL context for the render tests: " << error;
        }
        return w;
    }();
    return window.get();
}

inline engine::WorldSettings SettingsFor(const std::filesystem::path& assetDir = {})
{
    engine::WorldSettings settings;
    settings.assetDir = assetDir;
    return settings;
}

// A world as the game sets one up: simulation (tweens, animators) and UI systems.
inline void InstallSystems(engine::World& world)
{
    engine::RegisterSimulationTypes();
    engine::RegisterUiTypes();
    engine::AddSimulationSystems(world);
    engine::AddUiSystems(world);
}

// A main camera straight above `target`, looking down: screen right is +X, screen up is +Z.
inline engine::Camera& TopDownCamera(engine::World& world, float orthographicSize = 5.0f,
                                     glm::vec3 target = glm::vec3(0.0f))
{
    engine::SceneObject& o = world.CreateObject("Main Camera");
    o.GetTransform().SetPosition(target + glm::vec3(0, 20, 0));
    o.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    auto& camera = o.AddComponent<engine::Camera>();
    camera.orthographic = true;
    camera.orthographicSize = orthographicSize;
    camera.main = true;
    return camera;
}

inline glm::vec4 ToFloat(glm::u8vec4 c)
{
    return glm::vec4(c) / 255.0f;
}

// The mean colour of a (2r+1)-pixel square around `p`, clamped to the image.
inline glm::vec4 MeanAround(const engine::RgbaImage& image, glm::vec2 p, int r = 2)
{
    glm::vec4 sum(0.0f);
    int n = 0;
    for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y)
    {
        for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x)
        {
            if (x >= 0 && y >= 0 && x < image.Width() && y < image.Height())
            {
                sum += ToFloat(image.At(x, y));
                ++n;
            }
        }
    }
    return n ? sum / static_cast<float>(n) : glm::vec4(0.0f);
}

// Distance between two colours over r, g, b (0 same, about 1.7 black to white).
inline float ColourDistance(glm::vec4 a, glm::vec4 b)
{
    return glm::length(glm::vec3(a) - glm::vec3(b));
}

// How many pixels of the rectangle [min, max) lie within `tolerance` of `colour`.
inline int CountNear(const engine::RgbaImage& image, glm::ivec2 min, glm::ivec2 max, glm::vec4 colour,
                     float tolerance)
{
    int count = 0;
    for (int y = std::max(min.y, 0); y < std::min(max.y, image.Height()); ++y)
    {
        for (int x = std::max(min.x, 0); x < std::min(max.x, image.Width()); ++x)
        {
            if (ColourDistance(ToFloat(image.At(x, y)), colour) < tolerance)
            {
                ++count;
            }
        }
    }
    return count;
}

inline ::testing::AssertionResult ColourNear(glm::vec4 seen, glm::vec4 wanted, float tolerance)
{
    const float d = ColourDistance(seen, wanted);
    if (d < tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "saw (" << seen.r << ", " << seen.g << ", " << seen.b << "), wanted (" << wanted.r << ", "
           << wanted.g << ", " << wanted.b << "), distance " << d;
}

// A fixture that skips nothing: without a context every test fails, loudly.
class RenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(SharedWindow(), nullptr);
        SharedWindow()->MakeCurrent(); // a screenshot test may have made a window of its own
    }

    engine::RgbaImage Render(engine::World& world, glm::ivec2 size = {270, 480})
    {
        if (!renderer_)
        {
            renderer_ = std::make_unique<engine::Renderer>();
        }
        renderer_->Render(world, size);
        return renderer_->ReadPixels();
    }
    engine::Renderer& Renderer() { return *renderer_; }

  private:
    std::unique_ptr<engine::Renderer> renderer_;
};

} // namespace rendertest
