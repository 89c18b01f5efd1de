/*
 * Fills a roster card from a hero's data and keeps it in step with that hero's progress. SetInfo
 * writes the icon and name once, then subscribes to level, star count and tokens, whose callbacks
 * rewrite the labels and the bar. The level callback also goes through ShowTokenBar, because both
 * ends of the bar depend on the level.
 */
#include "game/lobby/CharacterCard.h"

#include "game/lobby/CharacterInfo.h"
#include "game/progress/CharacterDataHelper.h"
#include "game/progress/CompactNumber.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace game
{

void CharacterCard::SetInfo(const engine::AssetRef<CharacterData>& characterData,
                            const CharacterGameStatePtr& characterGameState)
{
    // With either argument empty the card keeps what it showed and subscribes to nothing.
    if (!characterData || !characterGameState)
    {
        return;
    }
    // Stored before the subscriptions below: the level callback runs during Subscribe and reaches
    // ShowTokenBar, which gives up while either member is empty.
    data_ = characterData;
    characterState_ = characterGameState;
    if (engine::Image* icon = image.Get())
    {
        icon->picture = characterData->Icon;
    }
    if (engine::TextLabel* name = classNameLabel.Get())
    {
        name->text = characterData->Name;
    }

    // Each subscription hands over the current value at once, so the card is right before the first frame.
    Own(characterGameState->Level().Subscribe(
        [this](const std::int32_t& level)
        {
            if (engine::TextLabel* label = levelLabel.Get())
            {
                // The state counts levels from 0, so level 0 shows as 1. Widening before the
                // addition avoids overflow at INT32_MAX.
                label->text = CompactNumber(static_cast<std::int64_t>(level) + 1, CharacterInfo::LevelDigits);
            }
            ShowTokenBar();
        }));
    Own(characterGameState->StarCount().Subscribe(
        [this](const std::int32_t& stars)
        {
            if (engine::TextLabel* label = starsCountLabel.Get())
            {
                label->text = CompactNumber(stars);
            }
        }));
    Own(characterGameState->TokensCount().Subscribe(
        [this](const std::int32_t& tokens)
        {
            if (engine::Slider* bar = experienceSlider.Get())
            {
                // Only the value moves here; the level callback, subscribed earlier, has already
                // set the range.
                bar->SetValue(static_cast<float>(tokens));
            }
        }));
}

void CharacterCard::ShowTokenBar()
{
    engine::Slider* bar = experienceSlider.Get();
    if (!bar || !data_ || !characterState_)
    {
        return;
    }
    const std::int32_t level = characterState_->Level().Value();
    // Tokens are a running total: the bar shows the way from this level's threshold to the next one's.
    // At the last level both ends meet.
    const std::int32_t next = level == INT32_MAX ? level : level + 1;
    bar->SetRange(static_cast<float>(CharacterDataHelper::AccumulativeTokensCount(*data_, level)),
                  static_cast<float>(CharacterDataHelper::AccumulativeTokensCount(*data_, next)));
    // Written again because a level change moves the range without any change in tokens to trigger
    // the other callback.
    bar->SetValue(static_cast<float>(characterState_->TokensCount().Value()));
}

void CharacterCard::SetSelected(bool val)
{
    if (engine::SceneObject* effect = selectEffect.Get())
    {
        effect->SetActive(val);
    }
}

} // namespace game
