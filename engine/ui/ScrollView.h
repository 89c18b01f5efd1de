#pragma once
// A window onto content larger than itself. The viewport (its own RectTransform
// unless `viewport` names another) clips the content; dragging moves the content
// on the enabled axes, never past its edges.
//
// Normalized position, per axis, 0..1: 0 shows the content's top (left) edge at
// the viewport's top (left), 1 its bottom (right) edge at the viewport's bottom
// (right). An axis whose content fits inside the viewport reads 0. The content's
// anchoredPosition may also be set directly; the layout pass keeps it in range.
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec2.hpp>

namespace engine
{

class RectTransform;

class ScrollView : public Component,
                   public ILayoutController,
                   public IRaycastTarget,
                   public IClipper,
                   public IDragHandler,
                   public IScrollHandler
{
  public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: this object's own rectangle
    bool horizontal = false;
    bool vertical = true;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    // How far the content can move on each axis, in canvas units.
    glm::vec2 ScrollRange() const;
    // In canvas units.
    UiRect ViewportRect() const;

    void ApplyLayout() override;
    bool IsRaycastTarget() const override { return true; }
    UiRect ClipRect() const override { return ViewportRect(); }
    void OnDrag(const PointerEvent& event) override;
    // The wheel moves the content as a drag would; on a view that only scrolls sideways the
    // wheel's up and down move it sideways, as there is nothing else for it to move.
    void OnScroll(glm::vec2 position, glm::vec2 delta) override;

  private:
    void Clamp();
};

} // namespace engine
