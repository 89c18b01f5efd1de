#pragma once
// Pages side by side that snap, with a tab bar: the shop's tabs, a level map's
// worlds. The page view's own rectangle is the window; `content` (a child of the
// page view) holds the pages, which are content's active children with a
// RectTransform, in order. The layout pass sizes every page to the window and
// lines them up left to right; the content slides so the current page shows.
//
// Moving between pages:
//   - a tab button (tabs[i]) clicked shows page i;
//   - a horizontal drag moves the content with the finger (never past the first or
//     last page); at the release it snaps to the nearest page, and a drag of more
//     than swipeThreshold canvas units that would otherwise snap back moves one page
//     in the drag's direction instead. A release never moves more than one page.
// CurrentPage() changes (and notifies) at once, when a snap starts; the content then
// glides there over snapDuration seconds (0: jumps).
#include "engine/core/ObservableValue.h"
#include "engine/core/Subscription.h"
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiInterfaces.h"

#include <vector>

namespace engine
{

class Button;
class RectTransform;

class PageView : public Component,
                 public ILayoutController,
                 public IRaycastTarget,
                 public IClipper,
                 public IDragHandler
{
  public:
    Ref<RectTransform> content;
    std::vector<Ref<Button>> tabs;
    float swipeThreshold = 80.0f;
    float snapDuration = 0.25f;

    const ReadOnlyValue<int>& CurrentPage() const { return page_; }
    int PageCount() const;
    // Shows `page` (clamped to the pages there are), gliding there unless `animate` is false.
    void SetPage(int page, bool animate = true);
    // Replaces the tab buttons and listens to the new ones.
    void SetTabs(std::vector<Ref<Button>> buttons);

    // How far the content is slid left, in canvas units: page i at rest is i * PageWidth().
    float ScrollOffset() const { return offset_; }
    float PageWidth() const;
    bool IsSnapping() const { return snapping_; }

    void OnCreated() override { ListenToTabs(); }
    void OnUpdate() override;
    void OnDestroyed() override { tabSubscriptions_.clear(); }

    void ApplyLayout() override;
    bool IsRaycastTarget() const override { return true; }
    UiRect ClipRect() const override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    void OnDisabled() override;

  private:
    void ListenToTabs();
    void SnapTo(int page, bool animate);
    float MaxOffset() const;

    ObservableValue<int> page_{0};
    std::vector<Subscription> tabSubscriptions_;
    float offset_ = 0.0f;
    bool dragging_ = false;
    float dragStartOffset_ = 0.0f;
    int dragStartPage_ = 0;
    bool snapping_ = false;
    float snapFrom_ = 0.0f;
    float snapTo_ = 0.0f;
    float snapElapsed_ = 0.0f;
};

} // namespace engine
