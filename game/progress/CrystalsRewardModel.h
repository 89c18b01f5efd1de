/*
 * A distinct type for crystal amounts, with its behaviour inherited from AmountRewardModel.
 */
#pragma once
#include "game/progress/AmountRewardModel.h"

namespace game
{

class CrystalsRewardModel final : public AmountRewardModel
{
  public:
    using AmountRewardModel::AmountRewardModel;
};

} // namespace game
