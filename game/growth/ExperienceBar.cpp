/*
 * Keeps a slider and two labels in step with one hero's experience through three subscriptions.
 * OnStart connects the hero set in the scene, if there is one, and ReSubscribe moves the bar to
 * another. The callbacks read the hero back through characterExperience, so that reference and the
 * subscriptions must change together.
 */
#include "game/growth/ExperienceBar.h"

#include "game/growth/CharacterExperience.h"

#include "engine/core/CompositeFormat.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void ExperienceBar::OnStart()
{
    if (CharacterExperience* experience = characterExperience.Get())
    {
        ReSubscribe(*experience);
    }
}

void ExperienceBar::OnDestroyed()
{
    // The bar's memory outlives this call until the end of the frame; nothing may reach it meanwhile.
    EndSubscriptions();
}

void ExperienceBar::EndSubscriptions()
{
    expSubscription.Dispose();
    lvlSubscription.Dispose();
    maxExpSubscription.Dispose();
}

void ExperienceBar::ReSubscribe(CharacterExperience& experience)
{
    // Connecting a destroyed bar would bring back the callbacks that OnDestroyed has just ended.
    if (IsDestroyed())
    {
        return;
    }
    // Stored before subscribing, because each new subscription calls back at once and the
    // callbacks look the hero up here.
    characterExperience = engine::Ref<CharacterExperience>(experience);
    EndSubscriptions();
    expSubscription = experience.ExpInLevel().Subscribe(
        [this](int32_t inLevel)
        {
            if (engine::Slider* bar = slider.Get())
            {
                // On connecting, this runs before the width has its own subscription, so it sets
                // the maximum itself, ahead of the value.
                if (const CharacterExperience* hero = characterExperience.Get())
                {
                    bar->SetMaxValue(static_cast<float>(hero->MaxExpInLevel().Value()));
                }
                bar->SetValue(static_cast<float>(inLevel));
            }
            UpdateExpTextLabel();
        });
    lvlSubscription = experience.Level().Subscribe([this](int32_t) { UpdateLvlTextLabel(); });
    maxExpSubscription = experience.MaxExpInLevel().Subscribe(
        [this](int32_t width)
        {
            if (engine::Slider* bar = slider.Get())
            {
                bar->SetMaxValue(static_cast<float>(width));
            }
            // The width moves before the progress does: with thresholds 0, 10 and 30, going from 5
            // to 12 experience writes "5/20" here, then "2/20" from the callback above.
            UpdateExpTextLabel();
        });
}

void ExperienceBar::UpdateExpTextLabel()
{
    engine::TextLabel* label = expTextLabel.Get();
    const CharacterExperience* hero = characterExperience.Get();
    if (label && hero)
    {
        label->text = engine::CompositeFormat::Format(ExpTextFormat, hero->ExpInLevel().Value(),
                                                      hero->MaxExpInLevel().Value());
    }
}

void ExperienceBar::UpdateLvlTextLabel()
{
    engine::TextLabel* label = lvlTextLabel.Get();
    const CharacterExperience* hero = characterExperience.Get();
    if (label && hero)
    {
        label->text = engine::CompositeFormat::Format(LvlTextFormat, hero->Level().Value());
    }
}

} // namespace game
