/*
 * Keeps a row of tab pictures in step with a page view: OnStart subscribes to its current page,
 * and each value received sends Show over the whole row.
 */
#include "game/lobby/TabHighlight.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"

namespace game
{

void TabHighlight::OnStart()
{
    engine::PageView* view = pageView.Get();
    if (!view)
    {
        engine::Log::Format("TabHighlight on \"{0}\": pageView is not set; no tab is marked",
                            Object().Path());
        return;
    }
    Own(view->CurrentPage().Subscribe([this](const int& page) { Show(page); }));
}

void TabHighlight::Show(int page)
{
    engine::PageView* view = pageView.Get();
    if (!view)
    {
        return;
    }
    for (size_t i = 0; i < view->tabs.size(); ++i)
    {
        engine::Button* tab = view->tabs[i].Get();
        engine::Image* image = tab ? tab->Object().GetComponent<engine::Image>() : nullptr;
        if (image)
        {
            // With page 1 and three tabs, tab 1 gets selectedPicture while tabs 0 and 2 get
            // normalPicture.
            image->picture = static_cast<int>(i) == page ? selectedPicture : normalPicture;
        }
    }
}

} // namespace game
