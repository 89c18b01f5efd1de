/*
 * Applies reward models to the player's progress and collects the ones that took effect. Both
 * public calls end in AddRewardTo, which first settles the chance, then branches on the reward
 * type and calls itself for chest contents. Anything not granted is simply missing from the
 * returned list, so callers read success from that list.
 */
#include "game/progress/RewardService.h"

#include "game/progress/AmountRewardModel.h"
#include "game/progress/CharacterCardRewardModel.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/ChestRewardModel.h"
#include "game/progress/GameStateService.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace game
{

namespace
{
// Adds without wrapping round: a counter stops at the ends of the 32-bit range.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t amount)
{
    // Widened first, so the sum itself cannot overflow: 2147483600 + 100 gives 2147483700 in 64
    // bits and is then cut to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(value) + amount;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// A fixed count returns before the random source is touched, so such a reward uses up no draw for
// its amount.
std::int32_t DrawAmount(engine::Random& random, const AmountRewardModel& reward)
{
    if (reward.Count())
    {
        return *reward.Count();
    }
    // Range(min, max) returns min for an empty range without drawing.
    return random.Range(reward.MinCount(), reward.MaxCount());
}

// Who takes tokens when the player owns no hero yet: the catalogue's starting hero, given now.
bool GiveStartingHero(GameStateService& stateService)
{
    // Stays empty unless the asset lookup fills it in; the log line adds the colon and the reason
    // only when there is one.
    std::string error;
    auto catalogue = stateService.GetWorld().Assets().DataOf<CharacterListData>(
        std::string(CharacterListData::DefaultAssetName), &error);
    const CharacterData* first = catalogue ? catalogue->First() : nullptr;
    if (!first)
    {
        engine::Log::Format(
            "RewardService: tokens cannot be granted: the player owns no hero and the catalogue "
            "\"{0}\" has no starting hero{1}{2}",
            CharacterListData::DefaultAssetName, error.empty() ? "" : ": ", error);
        return false;
    }
    stateService.AddCharacter(*first);
    return true;
}
} // namespace

RewardModelList RewardService::AddReward(GameStateService& stateService, const RewardModelPtr& reward)
{
    RewardModelList granted;
    AddRewardTo(stateService, reward, granted);
    return granted;
}

void RewardService::AddRewardTo(GameStateService& stateService, const RewardModelPtr& reward,
                                RewardModelList& granted)
{
    // Null stands for a reward of unrecognised type; leaving here also lets a chest skip such
    // elements.
    if (!reward)
    {
        return;
    }
    engine::Random& random = stateService.GetWorld().GetRandom();
    if (const auto probability = reward->Probability())
    {
        const int draw = random.Range(0, 100);
        // A probability of 30 passes for draws 0 to 30 and stops at 31; 99 or more passes for
        // every draw.
        if (*probability < draw)
        {
            return;
        }
    }

    const std::string& type = reward->RewardType();
    if (type == RewardTypes::Coins || type == RewardTypes::Crystals)
    {
        const auto* amount = dynamic_cast<const AmountRewardModel*>(reward.get());
        assert(amount && "a coins or crystals reward is an AmountRewardModel");
        auto& counter = type == RewardTypes::Coins ? stateService.Coins() : stateService.Crystals();
        counter.Set(SaturatingAdd(counter.Value(), DrawAmount(random, *amount)));
        // The list receives the model, not the amount drawn, so a caller cannot read the drawn
        // number from it.
        granted.push_back(reward);
    }
    else if (type == RewardTypes::Tokens)
    {
        const auto* amount = dynamic_cast<const AmountRewardModel*>(reward.get());
        assert(amount && "a tokens reward is an AmountRewardModel");
        auto& heroes = stateService.CharacterGameStates();
        // The starting hero is given only when the roster is empty, and must be there before the
        // pick below, which needs at least one hero.
        if (heroes.IsEmpty() && !GiveStartingHero(stateService))
        {
            return;
        }
        // The upper end is exclusive: with three heroes the pick is 0, 1 or 2.
        const int pick = random.Range(0, static_cast<int>(heroes.Count()));
        const CharacterGameStatePtr hero =
            heroes[static_cast<std::size_t>(std::clamp<int>(pick, 0, static_cast<int>(heroes.Count()) - 1))];
        // Drawn after the hero; swapping the two would change what a given random sequence yields.
        const std::int32_t tokens = DrawAmount(random, *amount);
        hero->TokensCount().Set(SaturatingAdd(hero->TokensCount().Value(), tokens));
        granted.push_back(reward);
    }
    else if (type == RewardTypes::Chest)
    {
        const auto* chest = dynamic_cast<const ChestRewardModel*>(reward.get());
        assert(chest && "a chest reward is a ChestRewardModel");
        // The chest's own chance was settled above, and each element now rolls its own. The chest
        // itself is not added to `granted`, only the elements that come through.
        for (const RewardModelPtr& item : chest->Items())
        {
            AddRewardTo(stateService, item, granted);
        }
    }
    else if (type == RewardTypes::Character)
    {
        const auto* card = dynamic_cast<const CharacterCardRewardModel*>(reward.get());
        assert(card && "a character reward is a CharacterCardRewardModel");
        if (card->CharacterId().empty())
        {
            engine::Log::Write("RewardService: a hero card without a \"CharacterId\" grants nothing");
            return;
        }
        // A hero already owned is not replaced or turned into anything else; the card grants
        // nothing and stays off the list.
        if (stateService.FindCharacterState(card->CharacterId()))
        {
            return;
        }
        stateService.AddCharacter(card->CharacterId());
        granted.push_back(reward);
    }
}

RewardModelList RewardService::AddStarRoadReward(GameStateService& stateService, std::int32_t level)
{
    const auto& levels = stateService.Config().StarRoadLevels;
    // With 10 levels, indexes 0 to 9 pass. The cast to an unsigned size is reached only for
    // non-negative values.
    if (level < 0 || static_cast<std::size_t>(level) >= levels.size())
    {
        engine::Log::Format("RewardService: star-road level {0} does not exist (the road has {1} levels)",
                            level, levels.size());
        return {};
    }
    // Keep the model alive through the grant, whatever the grant does to the store.
    const RewardModelPtr reward = levels[static_cast<std::size_t>(level)].Reward;
    RewardModelList granted = AddReward(stateService, reward);
    // Whether the level was received before is not checked here; a second call would grant again,
    // so the caller decides that beforehand.
    stateService.MarkStarRoadRewardAsReceived(level);
    return granted;
}

} // namespace game
