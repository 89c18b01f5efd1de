/*
 * Fills one star-road row from the configuration and then keeps its received mark in step with the
 * progress store. Init writes the number and star labels, leaves the reward's amount and picture
 * to ShowReward, and last subscribes to the count of received rewards. Texts and picture are
 * written once per Init; only the mark changes afterwards.
 */
#include "game/progress/StarRoadLevelPanel.h"

#include "game/progress/AmountRewardModel.h"
#include "game/progress/CompactNumber.h"
#include "game/progress/CharacterCardRewardModel.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RewardIconsRepository.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RefWrites.h"
#include "engine/ui/TextLabel.h"

#include <cassert>
#include <optional>
#include <string>

namespace game
{

void StarRoadLevelPanel::Init(GameStateService& gameStateService, std::int32_t level)
{
    const auto& levels = gameStateService.Config().StarRoadLevels;
    // Checked only where asserts are compiled in; ShowReward indexes the same list with no test of
    // its own.
    assert(level >= 0 && static_cast<size_t>(level) < levels.size() &&
           "star-road row for a level that does not exist");

    engine::SetLabelText(LevelLabel, std::to_string(level + 1));
    engine::SetLabelText(RequiredStarsCountLabel,
                         CompactNumber(levels[static_cast<size_t>(level)].StarCount));
    ShowReward(gameStateService, level);

    // The callback holds refs and looks both up on each call, so it does nothing once either is
    // gone.
    engine::Ref<GameStateService> store(gameStateService);
    engine::Ref<engine::SceneObject> flag = ReceivedFlag;
    Own(gameStateService.StarRoadRewardReceivedCount().Subscribe(
        [store, flag, level](const std::int32_t&)
        {
            GameStateService* s = store.Get();
            engine::SceneObject* mark = flag.Get();
            if (s && mark)
            {
                // The count doesn't say which level was granted, so each row asks about its own.
                mark->SetActive(s->IsStarRoadLevelRewardReceived(level));
            }
        }));
}

void StarRoadLevelPanel::ShowReward(const GameStateService& gameStateService, std::int32_t level)
{
    const RewardModelPtr& reward =
        gameStateService.Config().StarRoadLevels[static_cast<size_t>(level)].Reward;
    // The count label and picture stay as the row was copied.
    if (!reward)
    {
        return;
    }
    const RewardIconsRepository* icons = iconsRepository.Get();
    // Not a reason to stop: the amount can still be shown without a picture.
    if (!icons)
    {
        engine::Log::Format("StarRoadLevelPanel on \"{0}\": no iconsRepository; level {1} shows no picture",
                            Object().Path(), level + 1);
    }
    const std::string& type = reward->RewardType();
    if (type == RewardTypes::Coins || type == RewardTypes::Tokens || type == RewardTypes::Crystals)
    {
        const auto* amount = dynamic_cast<const AmountRewardModel*>(reward.get());
        // A reward without a fixed count leaves the label empty rather than showing 0.
        const std::optional<std::int32_t> count = amount ? amount->Count() : std::nullopt;
        engine::SetLabelText(RewardCountLabel, count ? CompactNumber(*count) : std::string());
        engine::ShowPicture(RewardIcon,
                            icons ? icons->GetIconForReward(reward->Icon().value_or(type)) : std::nullopt);
    }
    else if (type == RewardTypes::Chest)
    {
        engine::SetLabelText(RewardCountLabel, std::string());
        // An icon id set in the configuration, such as "smallChest", wins over the reward type as
        // the lookup key.
        engine::ShowPicture(RewardIcon,
                            icons ? icons->GetIconForReward(reward->Icon().value_or(type)) : std::nullopt);
    }
    else if (type == RewardTypes::Character)
    {
        const auto* card = dynamic_cast<const CharacterCardRewardModel*>(reward.get());
        // The key here is a hero id, looked up among the characters: the configured icon first,
        // then the card's own hero.
        const std::string heroId = reward->Icon().value_or(card ? card->CharacterId() : std::string());
        engine::SetLabelText(RewardCountLabel, std::string());
        engine::ShowPicture(RewardIcon, icons ? icons->GetIconForCharacterReward(heroId) : std::nullopt);
    }
}

} // namespace game
