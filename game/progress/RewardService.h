#pragma once
// Grants configuration rewards to the player's progress: coins, crystals, tokens of an owned hero, a new
// hero, or the contents of a chest. Stateless; nothing here saves, the caller saves once it is done.
//
// Draws come from the world's random source, in this order per reward: the chance (when the reward has
// one: granted when a draw from 0 to 99 is not above it, so 0 still wins one draw in a hundred), then
// for tokens the hero, then the amount (when the reward has no fixed count: MinCount included to
// MaxCount excluded; MaxCount at or below MinCount gives MinCount without a draw).
//
// Tokens while the player owns no hero are not lost: the starting hero of the catalogue
// (CharacterListData "CharacterList") is given first and takes them, exactly as if the roster had
// handed it out before the grant. Only when there is no catalogue hero either are the tokens dropped,
// with a log line.
#include "game/progress/IRewardConfigModel.h"

#include <cstdint>

namespace game
{

class GameStateService;

class RewardService
{
  public:
    // Grants `reward` and returns the models granted: empty when nothing was, the reward itself for an
    // amount or a card, the granted elements in order for a chest.
    static RewardModelList AddReward(GameStateService& stateService, const RewardModelPtr& reward);

    // Grants star-road level `level`'s reward, then marks the level as received (even when nothing
    // was granted). A level index outside the road grants and marks nothing, with a log line.
    static RewardModelList AddStarRoadReward(GameStateService& stateService, std::int32_t level);

  private:
    static void AddRewardTo(GameStateService& stateService, const RewardModelPtr& reward,
                            RewardModelList& granted);
};

} // namespace game
