#pragma once
// The supporting chest: shows the configured supporting rewards (the first and, when there is more
// than one, the last) and grants every one of them, each with its own chance and amount, when the
// player claims it; the claim's moment is stored and saved. A claim counts once: a second tap before
// the popup has gone grants nothing more.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class RewardInfo;

class SupportingChestPopup final : public engine::Component
{
  public:
    engine::Ref<RewardInfo> rewardInfo1;
    engine::Ref<RewardInfo> rewardInfo2;

    void OnStart() override;

    // The two buttons.
    void Claim();
    void Close();

    bool IsClaimed() const { return claimed_; }

  private:
    bool claimed_ = false;
};

} // namespace game
