/*
 * Adds a distinct type to AmountRewardModel and inherits its constructors, with no members of its
 * own.
 */
#pragma once
#include "game/progress/AmountRewardModel.h"

namespace game
{

class TokensRewardModel final : public AmountRewardModel
{
  public:
    using AmountRewardModel::AmountRewardModel;
};

} // namespace game
