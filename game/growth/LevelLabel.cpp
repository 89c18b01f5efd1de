/*
 * Finds the character's experience at start, then redraws the text whenever the subscribed level
 * reports. With no experience found it logs the object's path and never subscribes, so the text
 * stays as the template left it.
 */
#include "game/growth/LevelLabel.h"

#include "game/growth/CharacterExperience.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void LevelLabel::OnStart()
{
    if (!characterExperience)
    {
        if (CharacterExperience* above = Object().GetComponentInParent<CharacterExperience>())
        {
            characterExperience = engine::Ref<CharacterExperience>(*above);
        }
    }
    const CharacterExperience* experience = characterExperience.Get();
    if (!experience)
    {
        engine::Log::Write(Object().Path() + ": LevelLabel finds no CharacterExperience to show");
        return;
    }
    // The callback ignores the value it is handed, because the update reads the level itself and
    // can therefore also be called on its own.
    Own(experience->Level().Subscribe([this](int32_t) { UpdateLvlTextLabel(); }));
}

void LevelLabel::UpdateLvlTextLabel()
{
    engine::TextLabel* label = lvlTextLabel.Get();
    const CharacterExperience* experience = characterExperience.Get();
    if (label && experience)
    {
        label->text = engine::CompositeFormat::Format(TextFormat, experience->Level().Value());
    }
}

} // namespace game
