#pragma once
// One reward of the supporting chest on screen: its amount (a range for coins and tokens, the count
// for crystals, nothing for a chest or a hero) and its picture (by reward id, or the hero's portrait
// for a hero card). A reward that is none (a type the configuration does not know) hides the whole
// display rather than showing whatever the template held.
#include "game/progress/IRewardConfigModel.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Image;
class TextLabel;
} // namespace engine

namespace game
{

class GameStateService;
class RewardIconsRepository;

class RewardInfo final : public engine::Component
{
  public:
    engine::Ref<engine::TextLabel> rewardCountLabel;
    engine::Ref<engine::Image> rewardIcon;

    void OnCreated() override;

    // Shows `reward`; the store is not read.
    void Init(GameStateService& gameStateService, const RewardModelPtr& reward);

  private:
    const RewardIconsRepository* Icons();

    engine::Ref<RewardIconsRepository> _rewardIconsRepository;
};

} // namespace game
