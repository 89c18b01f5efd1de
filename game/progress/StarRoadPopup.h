#pragma once
// The lobby's star-road popup: one row per star-road level, a slider of the levels reached and a list
// scrolled to the level the player is working towards.
//
// Rows are built once, at the popup's first activation, from an inactive template row inside the list.
// Every copy goes to child position 2 of the list, so the rows stand in falling level order after the
// list's first two children (level 0 at the bottom); the scroll target below counts on that.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class RectTransform;
class Slider;
} // namespace engine

namespace game
{

class GameStateService;
class StarRoadLevelPanel;

class StarRoadPopup final : public engine::Component
{
  public:
    engine::Ref<GameStateService> gameStateService;
    engine::Ref<StarRoadLevelPanel> starRoadLevelPanelTemplate;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::RectTransform> content;

    // Child position every new row is moved to.
    static constexpr int FirstRowIndex = 2;

    void OnStart() override;

    // Scrolls the list so the row of the level being worked towards sits in view (see the .cpp).
    void ScrollToCurrentStage();
    void Open();
    void Close();

  private:
    int levelCount_ = 0;
};

} // namespace game
