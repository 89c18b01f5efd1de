/*
 * A distinct type for coin amounts, with its behaviour inherited from AmountRewardModel.
 */
#pragma once
#include "game/progress/AmountRewardModel.h"

namespace game
{

class CoinsRewardModel final : public AmountRewardModel
{
  public:
    using AmountRewardModel::AmountRewardModel;
};

} // namespace game
