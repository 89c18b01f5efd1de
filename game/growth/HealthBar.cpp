/*
 * Shows one character's health on a slider and a label. OnStart settles which character that is
 * and then subscribes to its maximum and its health; either callback updates its side of the
 * slider and has the whole text rewritten.
 */
#include "game/growth/HealthBar.h"

#include "game/combat/MortalCharacter.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void HealthBar::OnStart()
{
    if (!mortalCharacter)
    {
        if (MortalCharacter* above = Object().GetComponentInParent<MortalCharacter>())
        {
            // Stored in the field rather than kept local, because UpdateHealthTextLabel reads the
            // character from there on every change.
            mortalCharacter = engine::Ref<MortalCharacter>(*above);
        }
    }
    MortalCharacter* character = mortalCharacter.Get();
    if (!character)
    {
        engine::Log::Write(Object().Path() + ": HealthBar finds no MortalCharacter to show");
        return;
    }
    // Subscribed before the health, so on connecting the slider has its range before its first
    // value.
    Own(character->MaximumHP.Subscribe(
        [this](int32_t maximum)
        {
            if (engine::Slider* bar = slider.Get())
            {
                bar->SetMaxValue(static_cast<float>(maximum));
            }
            UpdateHealthTextLabel();
        }));
    Own(character->Health.Subscribe(
        [this](int32_t health)
        {
            if (engine::Slider* bar = slider.Get())
            {
                bar->SetValue(static_cast<float>(health));
            }
            UpdateHealthTextLabel();
        }));
}

void HealthBar::UpdateHealthTextLabel()
{
    engine::TextLabel* label = healthTextLabel.Get();
    const MortalCharacter* character = mortalCharacter.Get();
    if (label && character)
    {
        // Both numbers are read afresh, as either may have changed: 30 health of 50 gives "30/50".
        label->text = engine::CompositeFormat::Format(TextFormat, character->Health.Value(),
                                                      character->MaximumHP.Value());
    }
}

} // namespace game
