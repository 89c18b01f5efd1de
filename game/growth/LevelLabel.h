#pragma once
// A character's level as a number, following its Level from the label's start to its end.
//
// Left empty, characterExperience is the nearest one on this object or above it, so one label made as
// a template serves every character it is placed under.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class CharacterExperience;

class LevelLabel final : public engine::Component
{
  public:
    static constexpr const char* TextFormat = "{0}";

    // Fields, set in the template.
    engine::Ref<engine::TextLabel> lvlTextLabel;
    engine::Ref<CharacterExperience> characterExperience;

    void OnStart() override;

    // Rewrites the text from the character's current level.
    void UpdateLvlTextLabel();
};

} // namespace game
