/*
 * Builds the popup's rows from the template, then keeps the slider and the scroll position in step
 * with the current level. OnStart stores the level count that ScrollToCurrentStage computes its
 * offset from, so it has to run first. Open and Close merely switch the object's active state, so
 * the rows stay in place while the popup is closed.
 */
#include "game/progress/StarRoadPopup.h"

#include "game/progress/GameStateService.h"
#include "game/progress/StarRoadLevelPanel.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

#include <cassert>

namespace game
{

void StarRoadPopup::OnStart()
{
    GameStateService* store = gameStateService.Get();
    StarRoadLevelPanel* rowTemplate = starRoadLevelPanelTemplate.Get();
    if (!store || !rowTemplate)
    {
        engine::Log::Format(
            "StarRoadPopup on \"{0}\": gameStateService and starRoadLevelPanelTemplate must be set; "
            "the star road stays empty",
            Object().Path());
        return;
    }
    engine::World& world = GetWorld();
    engine::SceneObject& templateObject = rowTemplate->Object();
    engine::Transform* list = templateObject.GetTransform().Parent();

    // Rows are copied while the template is active so that they come out visible; it is hidden
    // again after the loop.
    templateObject.SetActive(true);
    levelCount_ = static_cast<int>(store->Config().StarRoadLevels.size());
    for (int level = 0; level < levelCount_; ++level)
    {
        engine::SceneObject& row = world.Instantiate(templateObject, std::nullopt, list);
        // Each new row pushes the earlier ones down: after levels 0, 1 and 2, the children from
        // position 2 on are 2, 1, 0.
        row.GetTransform().SetSiblingIndex(FirstRowIndex);
        StarRoadLevelPanel* panel = row.GetComponent<StarRoadLevelPanel>();
        assert(panel && "a copy of the star-road row has lost its StarRoadLevelPanel (type not registered?)");
        panel->Init(*store, level);
    }
    if (engine::Slider* slider = progressSlider.Get())
    {
        slider->SetMaxValue(static_cast<float>(levelCount_));
    }
    templateObject.SetActive(false);

    // Subscribed last, since the callback scrolls by the rows and levelCount_. Own ends the
    // subscription with the popup, which the lambda captures as this.
    Own(store->StarRoadCurrentLevel().Subscribe(
        [this](const std::int32_t& level)
        {
            if (engine::Slider* slider = progressSlider.Get())
            {
                slider->SetValue(static_cast<float>(level));
            }
            ScrollToCurrentStage();
        }));
}

void StarRoadPopup::ScrollToCurrentStage()
{
    GameStateService* store = gameStateService.Get();
    StarRoadLevelPanel* rowTemplate = starRoadLevelPanelTemplate.Get();
    engine::RectTransform* list = content.Get();
    if (!store || !rowTemplate || !list)
    {
        return;
    }
    // Brings the layout up to date before the row height is read from it.
    engine::Canvas::ForceUpdateAllCanvases(GetWorld());
    const engine::RectTransform* row = rowTemplate->Object().GetComponent<engine::RectTransform>();
    const float h = row ? row->CanvasRect().height : 0.0f;
    const int current = store->StarRoadCurrentLevel().Value();
    // How far the list is moved up from its top: the current level's row ends up a few rows below the
    // top of the view, whatever the number of levels. UI space grows downwards, hence the minus.
    const float scrolled = h * static_cast<float>(levelCount_ - current) - 2.0f * h;
    // With 10 levels, the current one at 3 and rows 100 high, scrolled is 700 - 200 = 500 and y
    // becomes -500.
    list->anchoredPosition.y = -scrolled;
}

void StarRoadPopup::Open()
{
    Object().SetActive(true);
}

void StarRoadPopup::Close()
{
    Object().SetActive(false);
}

} // namespace game
