/*
 * Checks where layout groups and scroll views put their children, by comparing canvas-space
 * rectangles with numbers worked out by hand. Tests build a small tree through UiTestWorld, change
 * a component or a RectTransform, run a layout pass with UpdateLayouts and then read CanvasRect.
 * Setting a property places nothing by itself: positions come from the next pass, so the order of
 * change, pass and check matters. The group tests share one fixture column, while the nested-group
 * and scroll tests build their own trees. In this space y grows downward.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/VerticalLayout.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace
{

class LayoutGroupTest : public ::testing::Test
{
  public:
    // The children are made with a bare RectTransform instead of Box, which would pin them to the
    // top-left corner and hide a group that did not place them.
    LayoutGroupTest()
    {
        column = &t.Box("Column", 100, 100, 400, 1000);
        layout = &column->AddComponent<VerticalLayout>();
        layout->spacing = 10;
        layout->padding = {20, 30, 20, 30};
        for (const auto& [name, size] :
             {std::pair{"A", glm::vec2(100, 50)}, std::pair{"B", glm::vec2(200, 80)},
              std::pair{"C", glm::vec2(150, 60)}})
        {
            // Dropped anywhere with odd anchors: the group places them regardless.
            auto& rect = t.world.CreateObject(name, &column->GetTransform()).AddComponent<RectTransform>();
            rect.sizeDelta = size;
            rect.anchoredPosition = {999, -999};
            items.push_back(&rect);
        }
    }

    // Owns the world, and with it the objects the pointers below refer to.
    uitest::UiTestWorld t;
    SceneObject* column = nullptr;
    VerticalLayout* layout = nullptr;
    // In creation order A, B, C, which is also the stacking order; the tests index it as 0, 1, 2
    // and keep using an entry after its object changes parent.
    std::vector<RectTransform*> items;
};

struct AlignCase
{
    UiAlignment alignment;
    // One corner for each entry of items, in the same order.
    std::vector<glm::vec2> topLefts; // canvas units
};

// Alignment moves the block as a whole vertically but each child by its own width horizontally.
// MiddleRight starts the block at 130 + (940 - 210) / 2 = 495 and puts B at x 480 - 200 = 280;
// UpperCenter puts A at 120 + (360 - 100) / 2 = 250.
TEST_F(LayoutGroupTest, StacksChildrenWithSpacingAndPaddingByAlignment)
{
    // Inner area: x 120..480 (360 wide), y 130..1070 (940 tall); block height 50+80+60 + 2*10 = 210.
    const AlignCase cases[] = {
        {UiAlignment::UpperLeft, {{120, 130}, {120, 190}, {120, 280}}},
        {UiAlignment::UpperCenter, {{250, 130}, {200, 190}, {225, 280}}},
        {UiAlignment::MiddleRight, {{380, 495}, {280, 555}, {330, 645}}},
        {UiAlignment::LowerLeft, {{120, 860}, {120, 920}, {120, 1010}}},
    };
    for (const AlignCase& c : cases)
    {
        layout->childAlignment = c.alignment;
        t.ui->UpdateLayouts();
        for (size_t i = 0; i < items.size(); ++i)
        {
            const UiRect r = items[i]->CanvasRect();
            EXPECT_NEAR(r.x, c.topLefts[i].x, 1e-3f) << EnumName(c.alignment) << " child " << i;
            EXPECT_NEAR(r.y, c.topLefts[i].y, 1e-3f) << EnumName(c.alignment) << " child " << i;
        }
        EXPECT_EQ(items[1]->CanvasRect().Size(), glm::vec2(200, 80)) << "sizes are kept";
    }
}

TEST_F(LayoutGroupTest, InactiveChildrenLeaveNoGapAndLayoutRunsOncePerFrame)
{
    items[1]->Object().SetActive(false);
    // A plain frame must run the layout too, without an explicit call to UpdateLayouts.
    t.world.RunFrames(1);
    EXPECT_NEAR(items[2]->CanvasRect().y, 130 + 50 + 10, 1e-3f) << "C moves up into B's place";

    items[1]->Object().SetActive(true);
    // C still has the place it got while B was inactive. The forced pass below then gives 130 + 50
    // + 10 + 80 + 10 = 280.
    EXPECT_NEAR(items[2]->CanvasRect().y, 190, 1e-3f) << "no layout without a pass";
    Canvas::ForceUpdateAllCanvases(t.world);
    EXPECT_NEAR(items[2]->CanvasRect().y, 280, 1e-3f);
}

// The pass keeps the list of a canvas's layouts between changes of the tree: whatever was added,
// moved or switched off since the last pass must show in the next one.
TEST_F(LayoutGroupTest, ThePassFollowsGroupsMadeMovedOrSwitchedOffSinceTheLastOne)
{
    // This first pass comes before any change, so each step below alters a canvas that has already
    // been laid out.
    t.ui->UpdateLayouts();
    ASSERT_NEAR(items[2]->CanvasRect().y, 280, 1e-3f);

    SceneObject& row = t.Box("Row", 600, 100, 400, 400);
    row.AddComponent<VerticalLayout>();
    auto& d = t.world.CreateObject("D", &row.GetTransform()).AddComponent<RectTransform>();
    d.sizeDelta = {100, 50};
    d.anchoredPosition = {999, -999};
    t.ui->UpdateLayouts();
    EXPECT_NEAR(d.CanvasRect().x, 600, 1e-3f) << "a group made since the last pass";
    EXPECT_NEAR(d.CanvasRect().y, 100, 1e-3f) << "a group made since the last pass";

    // The new row has no padding or spacing set, so C lands right under D, at 100 + 50 = 150.
    items[2]->GetTransform().SetParent(&row.GetTransform());
    t.ui->UpdateLayouts();
    EXPECT_NEAR(items[2]->CanvasRect().x, 600, 1e-3f) << "a child moved to the new group";
    EXPECT_NEAR(items[2]->CanvasRect().y, 150, 1e-3f) << "a child moved to the new group";

    layout->SetEnabled(false);
    items[0]->anchoredPosition = {999, -999};
    // Taken after the move and before the pass, so an equal x afterwards shows that the pass left
    // the child alone.
    const UiRect left = items[0]->CanvasRect();
    t.ui->UpdateLayouts();
    EXPECT_EQ(items[0]->CanvasRect().x, left.x) << "a switched-off group places nothing";
    layout->SetEnabled(true);
    t.ui->UpdateLayouts();
    EXPECT_NEAR(items[0]->CanvasRect().x, 120, 1e-3f) << "and places again once switched on";
}

// A canvas that settled is not laid out again until something the groups
// read changes: every such change, made between two passes with the tree as
// it was, must show in the next pass.
TEST_F(LayoutGroupTest, ASettledCanvasIsLaidOutAgainAfterAnyChangeItsGroupsRead)
{
    struct Case
    {
        const char* what;
        // Takes the fixture as an argument because the table is built without capturing it.
        std::function<void(LayoutGroupTest&)> change;
        glm::vec2 topLeftOfB;
    };
    // B normally sits at y 130 + 50 + 10 = 190. With A 100 tall that becomes 240, and with a
    // spacing of 30 it becomes 210. A left padding of 50 gives x 100 + 50 = 150. Halving both
    // sides of the screen keeps its proportions, so the place in canvas units stays the same.
    const Case cases[] = {
        {"nothing", [](LayoutGroupTest&) {}, {120, 190}},
        {"the first child grew", [](LayoutGroupTest& f) { f.items[0]->sizeDelta.y = 100; }, {120, 240}},
        {"the second child dragged away", [](LayoutGroupTest& f) { f.items[1]->anchoredPosition = {5, 5}; },
         {120, 190}},
        {"the spacing", [](LayoutGroupTest& f) { f.layout->spacing = 30; }, {120, 210}},
        {"the padding", [](LayoutGroupTest& f) { f.layout->padding.x = 50; }, {150, 190}},
        {"the alignment", [](LayoutGroupTest& f) { f.layout->childAlignment = UiAlignment::UpperRight; },
         {280, 190}},
        {"the group's own place",
         [](LayoutGroupTest& f) { f.column->GetComponent<RectTransform>()->anchoredPosition.x = 300; },
         {320, 190}},
        {"the screen", [](LayoutGroupTest& f) { f.t.ui->SetScreenSize({540, 960}); }, {120, 190}},
    };
    RectTransform& columnRect = *column->GetComponent<RectTransform>();
    // The cases share one fixture, so what a case changed has to be put back before the next. B's
    // dragged position is not in the list because the pass writes it again.
    for (const Case& c : cases)
    {
        // Back to the fixture's values, settled by two passes.
        items[0]->sizeDelta = {100, 50};
        layout->spacing = 10;
        layout->padding = {20, 30, 20, 30};
        layout->childAlignment = UiAlignment::UpperLeft;
        columnRect.anchoredPosition = {100, 100};
        t.ui->SetScreenSize({1080, 1920});
        t.ui->UpdateLayouts();
        t.ui->UpdateLayouts();
        // Stops here if the starting layout is off, so that a failure further down can be put on
        // the change itself.
        ASSERT_NEAR(items[1]->CanvasRect().y, 190, 1e-3f) << c.what;
        c.change(*this);
        t.ui->UpdateLayouts();
        const UiRect b = items[1]->CanvasRect();
        EXPECT_NEAR(b.x, c.topLeftOfB.x, 1e-3f) << c.what;
        EXPECT_NEAR(b.y, c.topLeftOfB.y, 1e-3f) << c.what;
    }
}

// First the width is controlled and the column fits its height, then the height is controlled in a
// column of fixed size.
TEST_F(LayoutGroupTest, ControlsChildSizesAndFitsItsOwnHeight)
{
    layout->controlChildWidth = true;
    layout->fitContent = true;
    t.ui->UpdateLayouts();
    for (RectTransform* item : items)
    {
        EXPECT_NEAR(item->CanvasRect().width, 360, 1e-3f) << "width fills the padded area";
        EXPECT_NEAR(item->CanvasRect().x, 120, 1e-3f);
    }
    const UiRect own = column->GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(own.height, 30 + 210 + 30, 1e-3f);
    EXPECT_NEAR(own.y, 100, 1e-3f) << "pinned at its top, so it shrinks from the bottom";
    // The fitted column spans 100 to 370, and C ends at 280 + 60 = 340, leaving the 30 of bottom
    // padding.
    EXPECT_NEAR(items[2]->CanvasRect().Bottom(), own.Bottom() - 30, 1e-3f);

    layout->controlChildHeight = true;
    layout->fitContent = false;
    // The fit left the column 270 tall; the shares below need the full 1000, which gives an inner
    // height of 940.
    column->GetComponent<RectTransform>()->sizeDelta.y = 1000;
    t.ui->UpdateLayouts();
    EXPECT_NEAR(items[0]->CanvasRect().height, (940 - 20) / 3.0f, 1e-3f) << "height shared equally";
    EXPECT_NEAR(items[2]->CanvasRect().Bottom(), 1070, 1e-3f);
}

TEST(HorizontalLayoutTest, LinesChildrenUpLeftToRightAndNestedGroupsFitFirst)
{
    uitest::UiTestWorld t;
    SceneObject& row = t.Box("Row", 0, 0, 1000, 200);
    auto& h = row.AddComponent<HorizontalLayout>();
    h.spacing = 20;
    h.childAlignment = UiAlignment::MiddleLeft;
    // Fits the width only: 120 + 20 + 80 = 220. The height stays 200, which the centring below
    // relies on.
    h.fitContent = true;
    // The first cell is itself a column whose height fits its two children; the row must see
    // that fitted height (children fit first) to centre it vertically.
    SceneObject& cell = t.Box("Cell", 0, 0, 120, 10, &row);
    auto& v = cell.AddComponent<VerticalLayout>();
    v.fitContent = true;
    t.Box("Top", 0, 0, 120, 40, &cell);
    t.Box("Bottom", 0, 0, 120, 60, &cell);
    SceneObject& icon = t.Box("Icon", 0, 0, 80, 80, &row);

    t.ui->UpdateLayouts();
    const UiRect cellRect = cell.GetComponent<RectTransform>()->CanvasRect();
    EXPECT_NEAR(cellRect.height, 100, 1e-3f);
    // (200 - 100) / 2 = 50. Had the row used the cell's initial height of 10, this would be 95.
    EXPECT_NEAR(cellRect.y, 50, 1e-3f);
    EXPECT_NEAR(icon.GetComponent<RectTransform>()->CanvasRect().x, 140, 1e-3f);
    EXPECT_NEAR(icon.GetComponent<RectTransform>()->CanvasRect().y, 60, 1e-3f);
    EXPECT_NEAR(row.GetComponent<RectTransform>()->CanvasRect().width, 220, 1e-3f);
    // The row's pass moves the cell after its children were stacked, and they go with it: 50 + 40
    // = 90.
    EXPECT_NEAR(t.world.FindByPath("Canvas/Row/Cell/Bottom")->GetComponent<RectTransform>()->CanvasRect().y,
                90, 1e-3f);
}

TEST(ScrollViewTest, NormalizedPositionMovesTheContentAndStaysInRange)
{
    uitest::UiTestWorld t;
    SceneObject& view = t.Box("List", 0, 200, 500, 400);
    auto& scroll = view.AddComponent<ScrollView>();
    auto& content = t.world.CreateObject("Content", &view.GetTransform()).AddComponent<RectTransform>();
    // Anchored across the full top edge of the view, so a sizeDelta.x of 0 means as wide as the
    // view and leaves no horizontal range.
    content.anchorMin = {0, 0};
    content.anchorMax = {1, 0};
    content.pivot = {0.5f, 0};
    content.sizeDelta = {0, 1400};
    scroll.content = Ref<RectTransform>(content);

    // The range is what the content has beyond the view: 1400 - 400 = 1000.
    EXPECT_EQ(scroll.ScrollRange(), glm::vec2(0, 1000));
    EXPECT_EQ(scroll.NormalizedPosition(), glm::vec2(0, 0));
    scroll.SetNormalizedPosition({0, 0.25f});
    // A quarter of the range is 250, and scrolling forward moves the content up from the view's
    // top at 200.
    EXPECT_NEAR(content.CanvasRect().y, 200 - 250, 1e-3f);
    EXPECT_NEAR(scroll.NormalizedPosition().y, 0.25f, 1e-5f);

    content.anchoredPosition.y = -5000; // set by hand, far past the end
    // The pass pulls the offset back from -5000 to -1000, the end of the range.
    t.ui->UpdateLayouts();
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(content.CanvasRect().Bottom(), 600, 1e-3f) << "the last item ends at the viewport's bottom";

    // The offset left from the previous step has to return to 0, and the normalized position must
    // read 0 although the range it is measured against is empty.
    content.sizeDelta.y = 300; // shorter than the view now: nothing to scroll
    t.ui->UpdateLayouts();
    EXPECT_NEAR(content.CanvasRect().y, 200, 1e-3f);
    EXPECT_EQ(scroll.NormalizedPosition(), glm::vec2(0, 0));
}

} // namespace

namespace
{

TEST(VerticalLayoutTest, AColumnFitsAroundANestedFittedColumnInOnePass)
{
    // The outer column's height is its children's, one of which is a column that fits its own
    // children: that one must fit first, or the outer sees its old height until the next pass.
    uitest::UiTestWorld t;
    // Both columns start at a height of 10, so a stale value would show: the outer would come out
    // at 10 + 80 = 90 instead of 100 + 80 = 180, with the footer at 10 instead of 100.
    SceneObject& outer = t.Box("Outer", 0, 0, 200, 10);
    outer.AddComponent<VerticalLayout>().fitContent = true;
    SceneObject& inner = t.Box("Inner", 0, 0, 200, 10, &outer);
    inner.AddComponent<VerticalLayout>().fitContent = true;
    t.Box("Top", 0, 0, 200, 40, &inner);
    t.Box("Bottom", 0, 0, 200, 60, &inner);
    t.Box("Footer", 0, 0, 200, 80, &outer);

    t.ui->UpdateLayouts();
    EXPECT_NEAR(inner.GetComponent<RectTransform>()->CanvasRect().height, 100, 1e-3f);
    EXPECT_NEAR(outer.GetComponent<RectTransform>()->CanvasRect().height, 180, 1e-3f);
    EXPECT_NEAR(t.world.FindByPath("Canvas/Outer/Footer")->GetComponent<RectTransform>()->CanvasRect().y, 100,
                1e-3f);
}

} // namespace
