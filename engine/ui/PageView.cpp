/*
 * Slides a strip of pages, each as wide as the view, and settles it on one of them. Tab clicks,
 * SetPage and drag releases all go through SnapTo, which records the page and either jumps offset_
 * or starts a glide that OnUpdate advances, while OnDrag moves offset_ directly. Only ApplyLayout
 * turns offset_ into rectangles. dragging_ and snapping_ are never both set: a new drag stops the
 * glide, and SetPage ends the drag.
 */
#include "engine/ui/PageView.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Page numbers are positions in this list, not child indices: with children A, B (inactive) and C,
// page 1 is C. Switching a child on or off renumbers the pages after it.
std::vector<RectTransform*> Pages(const RectTransform& content)
{
    std::vector<RectTransform*> pages;
    for (Transform* child : content.GetTransform().Children())
    {
        SceneObject& o = child->Object();
        if (!o.IsDestroyed() && o.ActiveSelf())
        {
            if (RectTransform* rect = o.GetComponent<RectTransform>())
            {
                pages.push_back(rect);
            }
        }
    }
    return pages;
}
} // namespace

int PageView::PageCount() const
{
    const RectTransform* c = content.Get();
    return c ? static_cast<int>(Pages(*c).size()) : 0;
}

float PageView::PageWidth() const
{
    const RectTransform* own = Object().GetComponent<RectTransform>();
    return own ? own->CanvasRect().width : 0.0f;
}

float PageView::MaxOffset() const
{
    // Three pages 300 wide give 600. The max keeps an empty view at 0 instead of a negative bound,
    // which would be invalid for the clamp in OnDrag.
    return std::max(0, PageCount() - 1) * PageWidth();
}

UiRect PageView::ClipRect() const
{
    const RectTransform* own = Object().GetComponent<RectTransform>();
    return own ? own->CanvasRect() : UiRect{};
}

void PageView::SetTabs(std::vector<Ref<Button>> buttons)
{
    tabs = std::move(buttons);
    ListenToTabs();
}

void PageView::ListenToTabs()
{
    tabSubscriptions_.clear();
    // A tab whose button is gone is skipped but keeps its index, so the tabs after it still open
    // their own pages.
    for (size_t i = 0; i < tabs.size(); ++i)
    {
        if (Button* tab = tabs[i].Get())
        {
            const int page = static_cast<int>(i);
            tabSubscriptions_.push_back(tab->OnClick().Subscribe(
                [this, page]
                {
                    if (!IsDestroyed())
                    {
                        SetPage(page);
                    }
                }));
        }
    }
}

void PageView::SetPage(int page, bool animate)
{
    // Later OnDrag and OnEndDrag calls of a drag in progress now return early instead of pulling
    // the strip off the chosen page.
    dragging_ = false;
    SnapTo(page, animate);
}

void PageView::SnapTo(int page, bool animate)
{
    const int count = PageCount();
    // std::clamp needs a low bound no higher than its high one, so a view without pages takes 0
    // without calling it.
    page = count > 0 ? std::clamp(page, 0, count - 1) : 0;
    const float target = static_cast<float>(page) * PageWidth();
    // A zero duration must not start a glide, because OnUpdate divides by it.
    if (animate && snapDuration > 0.0f && target != offset_)
    {
        snapping_ = true;
        snapFrom_ = offset_;
        snapTo_ = target;
        snapElapsed_ = 0.0f;
    }
    else
    {
        snapping_ = false;
        offset_ = target;
    }
    // Set last, so a listener that reads the offset or IsSnapping() sees the new snap.
    page_.Set(page);
}

void PageView::OnUpdate()
{
    if (!snapping_)
    {
        return;
    }
    snapElapsed_ += static_cast<float>(GetWorld().Time().DeltaTime());
    const float t = std::clamp(snapElapsed_ / snapDuration, 0.0f, 1.0f);
    // Ease out: quick to leave the finger, gentle to land.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t);
    // Halfway through the time, eased is already 0.75: a glide from 0 to 400 stands at 300.
    offset_ = snapFrom_ + (snapTo_ - snapFrom_) * eased;
    if (t >= 1.0f)
    {
        offset_ = snapTo_;
        snapping_ = false;
    }
}

void PageView::ApplyLayout()
{
    RectTransform* c = content.Get();
    const RectTransform* own = Object().GetComponent<RectTransform>();
    if (!c || !own)
    {
        return;
    }
    const auto pages = Pages(*c);
    const int count = static_cast<int>(pages.size());
    if (page_.Value() >= count && count > 0)
    {
        SetPage(count - 1, false);
    }
    if (!dragging_ && !snapping_)
    {
        // Keeps the current page in view when the window changes size.
        offset_ = static_cast<float>(page_.Value()) * own->CanvasRect().width;
    }
    const UiRect view = own->CanvasRect();
    // With the view at x = 20, 300 wide, and offset_ at 300, the strip starts at -280, so page 1
    // starts at 20 and fills the window.
    const UiRect contentRect{view.x - offset_, view.y, view.width * static_cast<float>(count), view.height};
    c->SetRectIn(c->ParentRect(), contentRect);
    for (int i = 0; i < count; ++i)
    {
        pages[static_cast<size_t>(i)]->SetRectIn(
            contentRect,
            {contentRect.x + view.width * static_cast<float>(i), view.y, view.width, view.height});
    }
}

void PageView::OnBeginDrag(const PointerEvent&)
{
    dragging_ = true;
    snapping_ = false;
    dragStartOffset_ = offset_;
    dragStartPage_ = page_.Value();
}

void PageView::OnDrag(const PointerEvent& event)
{
    if (!dragging_)
    {
        return;
    }
    const Canvas* canvas = Canvas::Of(Object());
    // offset_ is in canvas units, so at a scale of 2 a pointer move of 10 shifts the strip by 5.
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // Dragging left (negative x) slides towards later pages.
    offset_ = std::clamp(offset_ - event.delta.x / scale, 0.0f, MaxOffset());
}

void PageView::OnEndDrag(const PointerEvent&)
{
    if (!dragging_)
    {
        return;
    }
    dragging_ = false;
    const float width = PageWidth();
    if (width <= 0.0f)
    {
        return;
    }
    const float dragged = offset_ - dragStartOffset_;
    // From page 1 with width 300, a release at offset 400 rounds back to 1, but the 100 dragged
    // exceeds a threshold of 80, so the target becomes 2.
    int target = static_cast<int>(std::lround(offset_ / width));
    if (target == dragStartPage_ && std::abs(dragged) > swipeThreshold)
    {
        target += dragged > 0.0f ? 1 : -1;
    }
    target = std::clamp(target, dragStartPage_ - 1, dragStartPage_ + 1);
    SnapTo(target, true);
}

// A drag cut short returns to the current page at once.
void PageView::OnDisabled()
{
    if (dragging_)
    {
        dragging_ = false;
        SnapTo(page_.Value(), false);
    }
}

} // namespace engine
