#pragma once
// Small interfaces UI components implement so the UI system can treat them
// alike without knowing every widget: the layout pass, hit testing and clipping.
#include "engine/ui/UiRect.h"

namespace engine
{

// Something that positions or sizes UI rectangles. The layout pass calls
// FitToContent children-first (so a group can grow around nested groups), then
// ApplyLayout parents-first (so a child lays out inside its final rectangle).
class ILayoutController
{
  public:
    virtual ~ILayoutController() = default;
    virtual void FitToContent() {}
    virtual void ApplyLayout() = 0;
};

// A component that makes its object's rectangle catch the pointer. Only objects
// with an active and enabled target that says yes are hit; whatever is hit stops
// the pointer from reaching anything drawn below it.
class IRaycastTarget
{
  public:
    virtual ~IRaycastTarget() = default;
    virtual bool IsRaycastTarget() const = 0;
};

// A component that clips what its object's descendants draw and where they can
// be hit (scroll views and page views): the rectangle is in canvas units.
class IClipper
{
  public:
    virtual ~IClipper() = default;
    virtual UiRect ClipRect() const = 0;
};

} // namespace engine
