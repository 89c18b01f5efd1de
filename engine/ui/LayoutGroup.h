#pragma once
// Shared work of VerticalLayout and HorizontalLayout: places the object's direct
// children that are active and have a RectTransform one after another along the
// layout axis (top to bottom, or left to right), `spacing` apart, inside the
// rectangle less `padding` (left, top, right, bottom).
//
//   childAlignment       where the block of children sits inside the padded
//                        rectangle, and where each child sits across the axis.
//   controlChildWidth /  on the layout axis: the padded length is shared equally
//   controlChildHeight   among the children; across it: each child fills the padded
//                        breadth. Off: children keep their own sizes.
//   fitContent           the group's own length along the axis becomes exactly what
//                        its children, spacing and padding need (it grows about its
//                        pivot, so scroll content pivoted at its top grows downwards).
//                        Ignored when the children's length on that axis is controlled.
// Children keep their own anchors and pivots: the group solves their sizeDelta and
// anchoredPosition for the rectangle it wants them in.
#include "engine/scene/Component.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec4.hpp>

#include <vector>

namespace engine
{

class RectTransform;

class LayoutGroup : public Component, public ILayoutController
{
  public:
    float spacing = 0.0f;
    glm::vec4 padding{0.0f}; // left, top, right, bottom
    UiAlignment childAlignment = UiAlignment::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool fitContent = false;

    void FitToContent() override;
    void ApplyLayout() override;

    bool IsVertical() const { return vertical_; }

  protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    std::vector<RectTransform*> LaidOutChildren() const;
    bool ControlsAlongAxis() const { return vertical_ ? controlChildHeight : controlChildWidth; }
    bool ControlsAcrossAxis() const { return vertical_ ? controlChildWidth : controlChildHeight; }

    bool vertical_;
};

} // namespace engine
