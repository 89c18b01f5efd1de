#pragma once
// Layout data of a UI object, in the anchor model designers know: the object's
// Transform stays for the hierarchy, this says where its rectangle is inside its
// parent's rectangle (the nearest ancestor with a RectTransform, or the canvas).
//
// All in UI space (origin top-left, y down) and canvas units:
//   anchorMin/anchorMax  fractions of the parent rectangle (0,0 = top-left, 1,1 = bottom-right).
//                        Equal anchors pin a point; different ones stretch with the parent.
//   pivot                the point of this rectangle (0..1 of its own size) that anchoredPosition moves.
//   sizeDelta            size, added to the distance between the anchors (so with stretch
//                        anchors, -40 means 20 units of margin on each side).
//   anchoredPosition     offset of the pivot from the anchor point (pivot-weighted between the anchors).
// So, for parent rectangle P:
//   a0 = P.pos + anchorMin * P.size,  a1 = P.pos + anchorMax * P.size
//   size = (a1 - a0) + sizeDelta
//   pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition
//   rect.pos = pivotPoint - size * pivot
// Rectangles are computed on demand from the current fields, so they are never
// stale; only layout groups (which write these fields) need the layout pass.
// UI ignores the Transform's rotation and scale.
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

#include <glm/glm.hpp>

namespace engine
{

class Canvas;

class RectTransform : public Component
{
  public:
    glm::vec2 anchorMin{0.5f};
    glm::vec2 anchorMax{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 sizeDelta{100.0f};
    glm::vec2 anchoredPosition{0.0f};

    // This rectangle for a given parent rectangle: the formula above.
    UiRect RectIn(const UiRect& parent) const;
    // Sets sizeDelta and anchoredPosition so that RectIn(parent) == wanted, keeping anchors and pivot.
    void SetRectIn(const UiRect& parent, const UiRect& wanted);

    // In canvas units from the root canvas's top-left corner. A top-level canvas's own
    // rectangle is the whole canvas. Outside any canvas the parent is a zero rectangle at the origin.
    UiRect CanvasRect() const;
    // In screen pixels (origin top-left, y down) for screen-space canvases; for
    // world-space canvases the same as CanvasRect (the front end projects it).
    UiRect ScreenRect() const;
    // The rectangle this one is laid out in, in canvas units.
    UiRect ParentRect() const;

    // Anchors both at `anchor` (and the pivot there too), for placing by hand in code.
    void PinTo(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
    // Fills the parent with the given margins (left, top, right, bottom).
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

    Canvas* GetCanvas() const;
};

} // namespace engine
