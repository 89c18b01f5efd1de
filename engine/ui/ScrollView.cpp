/*
 * Scrolls by changing the content's anchoredPosition and keeps no offset of its own: how far it
 * has scrolled is worked out from the content and viewport rectangles on each call. Wheel input
 * becomes a drag, and a drag ends in the same clamp that the layout pass runs. Without content,
 * nothing moves and positions read zero.
 */
#include "engine/ui/ScrollView.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{

UiRect ScrollView::ViewportRect() const
{
    if (const RectTransform* view = viewport.Get())
    {
        return view->CanvasRect();
    }
    const RectTransform* own = Object().GetComponent<RectTransform>();
    return own ? own->CanvasRect() : UiRect{};
}

glm::vec2 ScrollView::ScrollRange() const
{
    const RectTransform* c = content.Get();
    if (!c)
    {
        return glm::vec2(0.0f);
    }
    // Content smaller than the viewport would give a negative range: 500 in 800 is -300, held at
    // 0.
    return glm::max(glm::vec2(0.0f), c->CanvasRect().Size() - ViewportRect().Size());
}

glm::vec2 ScrollView::NormalizedPosition() const
{
    const RectTransform* c = content.Get();
    if (!c)
    {
        return glm::vec2(0.0f);
    }
    const glm::vec2 range = ScrollRange();
    const glm::vec2 scrolled = ViewportRect().Position() - c->CanvasRect().Position();
    glm::vec2 normalized(0.0f);
    for (int axis = 0; axis < 2; ++axis)
    {
        normalized[axis] = range[axis] > 0.0f ? std::clamp(scrolled[axis] / range[axis], 0.0f, 1.0f) : 0.0f;
    }
    return normalized;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position)
{
    RectTransform* c = content.Get();
    if (!c)
    {
        return;
    }
    const glm::vec2 range = ScrollRange();
    // Scrolling forward moves the content up or left, hence the minus: with a range of 300,
    // position 0.5 puts its corner 150 before the viewport's. Both axes are set, even disabled
    // ones.
    const glm::vec2 wantedTopLeft = ViewportRect().Position() - glm::clamp(position, 0.0f, 1.0f) * range;
    c->anchoredPosition += wantedTopLeft - c->CanvasRect().Position();
}

void ScrollView::Clamp()
{
    RectTransform* c = content.Get();
    if (!c)
    {
        return;
    }
    // Moving the content by the amount it is out of range on each enabled axis.
    const glm::vec2 range = ScrollRange();
    const glm::vec2 viewTopLeft = ViewportRect().Position();
    const glm::vec2 topLeft = c->CanvasRect().Position();
    const bool enabled[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis)
    {
        if (!enabled[axis])
        {
            continue;
        }
        const float scrolled = viewTopLeft[axis] - topLeft[axis];
        // With a range of 300, scrolled 340 adds 40 and scrolled -20 adds -20; in range adds 0.
        c->anchoredPosition[axis] += scrolled - std::clamp(scrolled, 0.0f, range[axis]);
    }
}

void ScrollView::ApplyLayout()
{
    Clamp();
}

void ScrollView::OnScroll(glm::vec2 position, glm::vec2 delta)
{
    if (horizontal && !vertical && delta.x == 0.0f)
    {
        delta = glm::vec2(delta.y, 0.0f);
    }
    OnDrag(PointerEvent{.position = position, .delta = delta, .pressPosition = position});
}

void ScrollView::OnDrag(const PointerEvent& event)
{
    RectTransform* c = content.Get();
    const Canvas* canvas = Canvas::Of(Object());
    if (!c || !canvas)
    {
        return;
    }
    // Pointer deltas are in screen pixels, anchoredPosition in canvas units.
    const glm::vec2 delta = event.delta / canvas->ScaleFactor();
    if (horizontal)
    {
        c->anchoredPosition.x += delta.x;
    }
    if (vertical)
    {
        c->anchoredPosition.y += delta.y;
    }
    Clamp();
}

} // namespace engine
