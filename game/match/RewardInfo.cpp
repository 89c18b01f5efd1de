#include "game/match/RewardInfo.h"

#include "game/progress/AmountRewardModel.h"
#include "game/progress/CharacterCardRewardModel.h"
#include "game/progress/RewardIconsRepository.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RefWrites.h"
#include "engine/ui/TextLabel.h"

#include <optional>
#include <string>

namespace game
{

void RewardInfo::OnCreated()
{
    // Called only to fill the reference early; the returned pointer is not needed yet.
    Icons();
}

const RewardIconsRepository* RewardInfo::Icons()
{
    // Looked for again when missing: in a popup made from one template the repository may be a part
    // created after this display.
    if (!_rewardIconsRepository)
    {
        if (RewardIconsRepository* found = GetWorld().FindFirst<RewardIconsRepository>())
        {
            _rewardIconsRepository = engine::Ref<RewardIconsRepository>(*found);
        }
    }
    return _rewardIconsRepository.Get();
}

void RewardInfo::Init(GameStateService& /*gameStateService*/, const RewardModelPtr& reward)
{
    if (!reward)
    {
        Object().SetActive(false);
        return;
    }
    const RewardIconsRepository* icons = Icons();
    if (!icons)
    {
        engine::Log::Write(Object().Path() + ": RewardInfo finds no RewardIconsRepository; the reward shows "
                                             "no picture");
    }
    const std::string& type = reward->RewardType();
    const std::string& iconId = reward->Icon().value_or(type);
    if (type == RewardTypes::Coins || type == RewardTypes::Tokens || type == RewardTypes::Crystals)
    {
        // Exactly what a claim can give: "7" for a fixed count (which wins over any range written
        // beside it), "50 - 150" for a draw from 50 up to 151, never an amount no claim reaches.
        const auto* amount = dynamic_cast<const AmountRewardModel*>(reward.get());
        std::string text;
        if (amount)
        {
            const AmountRewardModel::Amounts amounts = amount->GrantedAmounts();
            text = amounts.lowest == amounts.highest
                       ? engine::CompositeFormat::Format("{0}", amounts.lowest)
                       : engine::CompositeFormat::Format("{0} - {1}", amounts.lowest, amounts.highest);
        }
        engine::SetLabelText(rewardCountLabel, text);
        engine::ShowPicture(rewardIcon, icons ? icons->GetIconForReward(iconId) : std::nullopt);
    }
    else if (type == RewardTypes::Chest)
    {
        engine::SetLabelText(rewardCountLabel, std::string());
        engine::ShowPicture(rewardIcon, icons ? icons->GetIconForReward(iconId) : std::nullopt);
    }
    else if (type == RewardTypes::Character)
    {
        const auto* card = dynamic_cast<const CharacterCardRewardModel*>(reward.get());
        const std::string heroId = reward->Icon().value_or(card ? card->CharacterId() : std::string());
        engine::SetLabelText(rewardCountLabel, std::string());
        engine::ShowPicture(rewardIcon, icons ? icons->GetIconForCharacterReward(heroId) : std::nullopt);
    }
}

} // namespace game
