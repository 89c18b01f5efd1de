#pragma once
// The ring on the ground that shows how far a character's attack reaches. The attack range keeps
// `radius` equal to its own; the line is rebuilt only once the radius has moved by more than 0.1
// since the last drawing, so a growing range does not rebuild it every frame.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/view/LineRenderer.h"

#include <cstdint>

namespace game
{

class CircleRender final : public engine::Component
{
  public:
    float radius = 1.0f;
    int32_t segments = 32; // points of the ring

    void OnCreated() override;
    void OnStart() override;
    void OnUpdate() override;

    // The radius the line shows now.
    float DrawnRadius() const { return _radius; }

  private:
    void Draw();

    engine::Ref<engine::LineRenderer> line_;
    float _radius = 0.0f;
};

} // namespace game
