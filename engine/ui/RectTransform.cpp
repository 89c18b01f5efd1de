/*
 * Computes a rectangle from anchors, pivot, size and offset, and solves those fields back from a
 * wanted rectangle. CanvasRect needs ParentRect, which climbs through RectAsParent and back into
 * CanvasRect until a root canvas or the top of the hierarchy ends the recursion. No result is
 * stored, so each call walks the ancestors again.
 */
#include "engine/ui/RectTransform.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace engine
{

namespace
{
// The canvas rectangle of `object` seen as a parent: a top-level canvas is the
// whole canvas, a RectTransform its own rectangle; an object with neither is
// transparent and passes its own parent's rectangle through.
UiRect RectAsParent(const SceneObject& object)
{
    // Tested before the RectTransform, whose fields don't count on a root canvas. A nested canvas
    // falls through and is treated by its RectTransform.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot())
    {
        const glm::vec2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    if (const RectTransform* rect = object.GetComponent<RectTransform>())
    {
        return rect->CanvasRect();
    }
    const Transform* parent = object.GetTransform().Parent();
    return parent ? RectAsParent(parent->Object()) : UiRect{};
}
} // namespace

UiRect RectTransform::RectIn(const UiRect& parent) const
{
    const glm::vec2 a0 = parent.Position() + anchorMin * parent.Size();
    const glm::vec2 a1 = parent.Position() + anchorMax * parent.Size();
    const glm::vec2 size = (a1 - a0) + sizeDelta;
    // Across a parent 400 wide, anchors 0 and 1, pivot 0.5 and sizeDelta -40 give width 360, a
    // pivot point at 200 and a left edge at 20.
    const glm::vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
    const glm::vec2 pos = pivotPoint - size * pivot;
    return {pos.x, pos.y, size.x, size.y};
}

void RectTransform::SetRectIn(const UiRect& parent, const UiRect& wanted)
{
    const glm::vec2 a0 = parent.Position() + anchorMin * parent.Size();
    const glm::vec2 a1 = parent.Position() + anchorMax * parent.Size();
    // Solved with the current anchors and pivot, so changing those afterwards moves the rectangle.
    // Wanting x = 20 and width 360 in that 400 gives back -40 and offset 0.
    sizeDelta = wanted.Size() - (a1 - a0);
    anchoredPosition = (wanted.Position() + wanted.Size() * pivot) - (a0 + (a1 - a0) * pivot);
}

UiRect RectTransform::ParentRect() const
{
    const Transform* parent = GetTransform().Parent();
    return parent ? RectAsParent(parent->Object()) : UiRect{};
}

UiRect RectTransform::CanvasRect() const
{
    if (const Canvas* canvas = Object().GetComponent<Canvas>(); canvas && canvas->IsRoot())
    {
        const glm::vec2 size = canvas->Size();
        return {0.0f, 0.0f, size.x, size.y};
    }
    return RectIn(ParentRect());
}

UiRect RectTransform::ScreenRect() const
{
    const UiRect rect = CanvasRect();
    const Canvas* canvas = GetCanvas();
    return canvas ? rect.Scaled(canvas->ScaleFactor()) : rect;
}

void RectTransform::PinTo(glm::vec2 anchor, glm::vec2 size, glm::vec2 position)
{
    // With anchor (1, 1) and position (-10, -10), the bottom-right corner sits 10 units inside the
    // parent's.
    anchorMin = anchorMax = pivot = anchor;
    sizeDelta = size;
    anchoredPosition = position;
}

void RectTransform::Stretch(float left, float top, float right, float bottom)
{
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    pivot = glm::vec2(0.5f);
    sizeDelta = glm::vec2(-(left + right), -(top + bottom));
    // The centre shifts by half the margins' difference: left 30 and right 10 give sizeDelta -40
    // and offset 10, so a 400 wide parent yields 30 to 390.
    anchoredPosition = glm::vec2((left - right) * 0.5f, (top - bottom) * 0.5f);
}

Canvas* RectTransform::GetCanvas() const
{
    return Canvas::Of(Object());
}

} // namespace engine
