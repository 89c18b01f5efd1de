#pragma once
// A character's health as a bar against its maximum health, and, when it has a text label, as
// "health/maximum". It follows the character's MaximumHP and Health from its start to its end.
//
// Left empty, mortalCharacter is the nearest one on this object or above it, so one bar made as a
// template serves every character it is placed under.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class MortalCharacter;

class HealthBar final : public engine::Component
{
  public:
    static constexpr const char* TextFormat = "{0}/{1}";

    // Fields, set in the template.
    engine::Ref<engine::Slider> slider;
    engine::Ref<MortalCharacter> mortalCharacter;
    engine::Ref<engine::TextLabel> healthTextLabel; // may be empty

    void OnStart() override;

    // Rewrites the text from the character's current values.
    void UpdateHealthTextLabel();
};

} // namespace game
