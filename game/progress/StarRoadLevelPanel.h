#pragma once
// One row of the star-road popup: the level's number (from 1), the stars it needs, its reward (amount
// and picture) and a mark once the reward has been granted. Rows are copies of an inactive template
// row in the lobby; Init fills one for its level and keeps the mark current while the row lives.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <cstdint>

namespace engine
{
class Image;
class TextLabel;
} // namespace engine

namespace game
{

class GameStateService;
class RewardIconsRepository;

class StarRoadLevelPanel final : public engine::Component
{
  public:
    engine::Ref<engine::TextLabel> LevelLabel;
    engine::Ref<engine::TextLabel> RequiredStarsCountLabel;
    engine::Ref<engine::TextLabel> RewardCountLabel;
    engine::Ref<engine::Image> RewardIcon;
    engine::Ref<engine::SceneObject> ReceivedFlag;
    engine::Ref<RewardIconsRepository> iconsRepository;

    // `level` is a 0-based index into the configuration's star road.
    void Init(GameStateService& gameStateService, std::int32_t level);

  private:
    void ShowReward(const GameStateService& gameStateService, std::int32_t level);
};

} // namespace game
