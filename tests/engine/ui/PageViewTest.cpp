/*
 * Drives a PageView through a simulated pointer and checks which page it ends on, where its
 * content sits and what its subscribers hear. The fixture builds the window, the content strip,
 * three image pages and three tab buttons in a UiTestWorld, and each test then swipes, taps or
 * sets the page directly. Tests change shared state in order: move the pointer, let world time run
 * so the snap finishes, then read the offset. After a direct page change they run a layout pass
 * before reading rectangles or sending more input.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Three 1000-wide pages in a window at (40, 300), tabs along the top.
class PageViewTest : public ::testing::Test
{
  protected:
    PageViewTest()
    {
        SceneObject& view = t.Box("Pages", 40, 300, 1000, 1200);
        pages = &view.AddComponent<PageView>();
        // The drags in the cases below fall on both sides of 80: 50 snaps back, 120 turns the
        // page.
        pages->swipeThreshold = 80;
        SceneObject& content = t.Box("Content", 0, 0, 10, 10, &view);
        pages->content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
        for (int i = 0; i < 3; ++i)
        {
            t.Box("Page" + std::to_string(i), 0, 0, 10, 10, &content).AddComponent<Image>();
        }
        std::vector<Ref<Button>> tabs;
        for (int i = 0; i < 3; ++i)
        {
            SceneObject& tab = t.Box("Tab" + std::to_string(i), 40 + i * 200.0f, 100, 180, 120);
            tab.AddComponent<Image>();
            tabs.push_back(Ref<Button>(tab.AddComponent<Button>()));
        }
        pages->SetTabs(std::move(tabs));
        // Subscribing delivers the current page at once, so pageLog already holds 0 when a test
        // body starts.
        seen = pages->CurrentPage().Subscribe([this](const int& page) { pageLog.push_back(page); });
        // The pages were created as 10 x 10 boxes; they have their window-sized rectangles once
        // this pass has run.
        t.ui->UpdateLayouts();
    }

    // Presses, moves in four equal steps and releases at the end point. From 540 to 420 the moves
    // go to 510, 480, 450 and 420. No world time passes during the gesture, so a snap it starts
    // has not yet advanced on return.
    void Swipe(float fromX, float toX, float y = 800)
    {
        t.input->PointerDown({fromX, y});
        const int steps = 4;
        for (int i = 1; i <= steps; ++i)
        {
            t.input->PointerMove({fromX + (toX - fromX) * static_cast<float>(i) / steps, y});
        }
        t.input->PointerUp({toX, y});
    }
    // The extra 0.05 carries the clock past the end of the snap, so the offset can be compared
    // with its final value.
    void Settle() { t.world.RunFor(pages->snapDuration + 0.05); }

    uitest::UiTestWorld t;
    PageView* pages = nullptr;
    std::vector<int> pageLog;
    // Declared after pageLog, so it is destroyed first and the log its callback writes to is still
    // alive at that point.
    Subscription seen;
};

TEST_F(PageViewTest, PagesAreLaidSideBySideAndFollowTheCurrentPage)
{
    EXPECT_EQ(pages->PageCount(), 3);
    for (int i = 0; i < 3; ++i)
    {
        const UiRect r = t.world.FindByPath("Canvas/Pages/Content/Page" + std::to_string(i))
                             ->GetComponent<RectTransform>()
                             ->CanvasRect();
        EXPECT_EQ(r, (UiRect{40 + 1000.0f * i, 300, 1000, 1200})) << i;
    }
    // Page1 covers x from 1040 to 2040, but the window ends at 1040, so 1100 lies on the page and
    // outside the window.
    EXPECT_EQ(t.ui->HitTest({1100, 800}), nullptr) << "the next page, outside the window, is clipped away";

    // Without animation the offset becomes 2000 straight away, which brings Page2 from x 2040 to
    // 40.
    pages->SetPage(2, false);
    t.ui->UpdateLayouts();
    EXPECT_EQ(t.world.FindByPath("Canvas/Pages/Content/Page2")->GetComponent<RectTransform>()->CanvasRect().x,
              40);
    EXPECT_EQ(t.ui->HitTest({500, 800}), t.world.FindByPath("Canvas/Pages/Content/Page2"));
}

struct SwipeCase
{
    const char* name;
    int startPage;
    float dragX; // screen pixels; negative is leftwards, towards later pages
    int endPage;
};

TEST_F(PageViewTest, ReleaseSnapsToTheNearestPageOrOneOverPastTheThreshold)
{
    // The drag moves the offset the opposite way: -600 from page 0 gives offset 600, nearest to
    // page 1. For -1600 the nearest would be page 2, yet the result is limited to one page from
    // the start.
    const SwipeCase cases[] = {
        {"small nudge snaps back", 0, -50, 0},
        {"past the threshold moves one page", 0, -120, 1},
        {"past half a page is nearest anyway", 0, -600, 1},
        {"backwards past the threshold", 1, 120, 0},
        {"no page before the first", 0, 300, 0},
        {"no page after the last", 2, -300, 2},
        {"a huge swing still moves only one page", 0, -1600, 1},
        {"nudge back from the middle", 1, 40, 1},
    };
    for (const SwipeCase& c : cases)
    {
        pages->SetPage(c.startPage, false);
        t.ui->UpdateLayouts();
        Swipe(540, 540 + c.dragX);
        EXPECT_EQ(pages->CurrentPage().Value(), c.endPage) << c.name;
        Settle();
        EXPECT_FLOAT_EQ(pages->ScrollOffset(), 1000.0f * c.endPage) << c.name << ": glides onto the page";
    }
}

TEST_F(PageViewTest, TabsSwitchPagesAndEveryChangeIsNotifiedOnce)
{
    ASSERT_EQ(pageLog, std::vector<int>{0}) << "subscribing hands over the current page";
    t.input->PointerDown({140, 150});
    t.input->PointerUp({140, 150});
    EXPECT_EQ(pageLog, std::vector<int>{0}) << "the tab of the current page changes nothing";

    // Tab2 starts at 40 + 2 * 200 = 440 and is 180 wide, so x 540 hits it; the earlier press at
    // 140 was on Tab0.
    t.input->PointerDown({540, 150});
    t.input->PointerUp({540, 150});
    EXPECT_EQ(pages->CurrentPage().Value(), 2);
    EXPECT_TRUE(pages->IsSnapping());
    t.world.RunFor(pages->snapDuration * 0.5);
    EXPECT_GT(pages->ScrollOffset(), 0.0f);
    EXPECT_LT(pages->ScrollOffset(), 2000.0f) << "still on its way";
    Settle();
    EXPECT_FLOAT_EQ(pages->ScrollOffset(), 2000.0f);

    // Starting on page 2, 140 pixels to the right passes the threshold and goes back to page 1.
    Swipe(400, 540);
    Settle();
    Swipe(540, 520); // snaps back: no news
    EXPECT_EQ(pageLog, (std::vector<int>{0, 2, 1}));
}

TEST_F(PageViewTest, ButtonsOnAPageDoNotClickWhenTheFingerSwipes)
{
    SceneObject& page1 = *t.world.FindByPath("Canvas/Pages/Content/Page0");
    // The box is placed relative to its page at (40, 300), so it covers x 340 to 740 and y 700 to
    // 900. Both the swipe and the later tap press at (540, 800), inside it.
    SceneObject& buy = t.Box("Buy", 300, 400, 400, 200, &page1);
    buy.AddComponent<Image>();
    int clicks = 0;
    auto sub = buy.AddComponent<Button>().OnClick().Subscribe([&] { ++clicks; });
    t.ui->UpdateLayouts();

    Swipe(540, 300, 800);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(pages->CurrentPage().Value(), 1) << "the drag went to the page view around the button";
    pages->SetPage(0, false);
    t.ui->UpdateLayouts();
    t.input->PointerDown({540, 800});
    t.input->PointerUp({540, 800});
    EXPECT_EQ(clicks, 1);
}

} // namespace
