#pragma once
// The motion of a floating number: it rises at a steady speed from where it appeared and, after a
// while, fades out. Part of each label template, so each kind of number can move its own way.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace game
{

class FloatingLabelMotion final : public engine::Component
{
  public:
    float riseSpeed = 1.0f;    // world units per second, along the parent's up
    float fadeDelay = 0.3f;    // seconds at full opacity
    float fadeDuration = 0.5f; // seconds from full opacity to none
    engine::Ref<engine::CanvasGroup> group;

    void OnUpdate() override;

  private:
    float elapsed_ = 0.0f;
};

} // namespace game
