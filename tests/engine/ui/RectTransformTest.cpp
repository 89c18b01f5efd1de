/*
 * Checks how rectangles are computed from anchors, pivot, size and offset, first in a bare parent
 * rectangle, then through nested objects, screen scaling and a canvas placed in the world.
 * Coordinates run right and down from the top-left corner, in canvas units until ScreenRect
 * converts them. Most tests are tables of hand-calculated rectangles compared with a small
 * tolerance. The cases build a new UiTestWorld each, so settings do not leak from one to the next.
 */
#include "engine/ui/UiTestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Compares each component within 0.001, since scaling and anchor fractions can leave rounding
// errors; the label tells which table row failed.
void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

struct AnchorCase
{
    const char* name;
    // Anchors are fractions of the parent. Size is the anchor span times the parent size, plus
    // sizeDelta. The pivot, a fraction of the rectangle itself, lands at the matching fraction of
    // the anchor span, moved by anchoredPosition.
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    UiRect expected; // inside a parent at (100, 200), 400 x 300
};

TEST(RectTransformTest, AnchorModelPlacesRectanglesInTheParent)
{
    const UiRect parent{100, 200, 400, 300};
    // For the centred box moved by (10, 20), the pivot is at x 100 + 200 + 10 = 310, and half its
    // width less gives 260. For the stretch with a margin, the width is 400 - 40 = 360 and the
    // pivot stays at the parent's middle, 300, so x is 300 - 180 = 120.
    const AnchorCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {0, 0},
         {250, 325, 100, 50}},
        {"centre anchor, moved right and down",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {260, 345, 100, 50}},
        {"top-left anchor, top-left pivot", {0, 0}, {0, 0}, {0, 0}, {80, 40}, {5, 6}, {105, 206, 80, 40}},
        {"bottom-right anchor, bottom-right pivot",
         {1, 1},
         {1, 1},
         {1, 1},
         {80, 40},
         {-10, -10},
         {410, 450, 80, 40}},
        {"top-left anchor, centred pivot", {0, 0}, {0, 0}, {0.5f, 0.5f}, {80, 40}, {0, 0}, {60, 180, 80, 40}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 300}},
        {"stretch with 20 margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}, {120, 220, 360, 260}},
        {"stretch, pivot top-left, shifted",
         {0, 0},
         {1, 1},
         {0, 0},
         {-40, -40},
         {20, 20},
         {120, 220, 360, 260}},
        {"top strip: stretch across, pinned to the top",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 60},
         {0, 0},
         {100, 200, 400, 60}},
        {"left half", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 200, 300}},
    };
    for (const AnchorCase& c : cases)
    {
        uitest::UiTestWorld t;
        auto& rect = t.world.CreateObject("R").AddComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.sizeDelta = c.sizeDelta;
        rect.anchoredPosition = c.anchoredPosition;
        ExpectRect(rect.RectIn(parent), c.expected, c.name);

        // SetRectIn is the inverse: it must land the same rectangle elsewhere without touching anchors.
        const UiRect wanted{130, 240, 55, 65};
        // With anchors and pivot fixed, the change has to go into sizeDelta and anchoredPosition.
        // Under full stretch a width of 55 in a parent of 400 needs a sizeDelta.x of -345.
        rect.SetRectIn(parent, wanted);
        ExpectRect(rect.RectIn(parent), wanted, std::string(c.name) + " after SetRectIn");
        EXPECT_EQ(rect.anchorMin, c.anchorMin) << c.name;
        EXPECT_EQ(rect.pivot, c.pivot) << c.name;
    }
}

TEST(RectTransformTest, NestedRectanglesFollowTheirParentsAndSkipPlainObjects)
{
    uitest::UiTestWorld t;
    SceneObject& panel = t.Box("Panel", 100, 100, 600, 400);
    // A plain object in between (no RectTransform) must not reset the chain.
    SceneObject& group = t.world.CreateObject("Group", &panel.GetTransform());
    auto& child = t.world.CreateObject("Child", &group.GetTransform()).AddComponent<RectTransform>();
    // The margins are left, top, right and bottom. In the 600 x 400 panel that leaves 600 - 10 -
    // 30 = 560 by 400 - 20 - 40 = 340, starting at (110, 120).
    child.Stretch(10, 20, 30, 40);
    ExpectRect(child.CanvasRect(), {110, 120, 560, 340}, "stretched in the panel");

    // Moving the panel by -100 on both axes shifts the child's origin equally and leaves its size
    // alone.
    panel.GetComponent<RectTransform>()->anchoredPosition = {0, 0};
    ExpectRect(child.CanvasRect(), {10, 20, 560, 340}, "moves with the panel at once, no layout pass needed");
}

struct ScaleCase
{
    const char* name;
    glm::vec2 screen;
    CanvasMatch match;
    // Screen pixels per canvas unit: the screen size divided by the 1080 x 1920 reference along
    // the matched axis.
    float scale;
    glm::vec2 canvasSize;
    UiRect topRightBox; // screen pixels of a 100x100 box pinned 10 units in from the top-right corner
};

TEST(RectTransformTest, ReferenceResolutionScalesToTheScreen)
{
    // The canvas size is the screen divided by the scale, so the matched axis keeps its reference
    // length and the other one varies. At 1080 x 2400 matched by height the scale is 2400 / 1920 =
    // 1.25 and the width 1080 / 1.25 = 864. The box is then 125 pixels wide with a 12.5 pixel gap,
    // so its x is 1080 - 12.5 - 125 = 942.5.
    const ScaleCase cases[] = {
        {"same as reference", {1080, 1920}, CanvasMatch::Width, 1.0f, {1080, 1920}, {970, 10, 100, 100}},
        {"half size phone, match width",
         {540, 960},
         CanvasMatch::Width,
         0.5f,
         {1080, 1920},
         {485, 5, 50, 50}},
        {"taller phone, match width: more height",
         {1080, 2340},
         CanvasMatch::Width,
         1.0f,
         {1080, 2340},
         {970, 10, 100, 100}},
        {"taller phone, match height: less width",
         {1080, 2400},
         CanvasMatch::Height,
         1.25f,
         {864, 1920},
         {942.5f, 12.5f, 125, 125}},
        {"landscape window, match height",
         {1920, 1080},
         CanvasMatch::Height,
         0.5625f,
         {3413.333f, 1920},
         {1858.125f, 5.625f, 56.25f, 56.25f}},
    };
    for (const ScaleCase& c : cases)
    {
        uitest::UiTestWorld t;
        t.ui->SetScreenSize(c.screen);
        t.canvas->match = c.match;
        auto& box =
            t.world.CreateObject("Box", &t.canvasObject->GetTransform()).AddComponent<RectTransform>();
        // The corner serves as both anchor and pivot, so moving inwards means a negative x and a
        // positive y.
        box.PinTo({1, 0}, {100, 100}, {-10, 10});

        EXPECT_NEAR(t.canvas->ScaleFactor(), c.scale, 1e-4f) << c.name;
        // Looser than the scale check, because sizes run into the thousands and 3413.333 is itself
        // a rounded value.
        EXPECT_NEAR(t.canvas->Size().x, c.canvasSize.x, 1e-2f) << c.name;
        EXPECT_NEAR(t.canvas->Size().y, c.canvasSize.y, 1e-2f) << c.name;
        ExpectRect(box.ScreenRect(), c.topRightBox, c.name);
        ExpectRect(t.canvasObject->GetComponent<RectTransform>()->ScreenRect(),
                   {0, 0, c.screen.x, c.screen.y}, std::string(c.name) + ": the canvas covers the screen");
    }
}

TEST(RectTransformTest, WorldSpaceCanvasIsSizedByItsRectAndHangsOnItsObject)
{
    uitest::UiTestWorld t;
    SceneObject& bar = t.world.CreateObject("HealthBar");
    bar.GetTransform().SetPosition({3, 2, 1});
    auto& canvas = bar.AddComponent<Canvas>();
    canvas.renderMode = CanvasRenderMode::WorldSpace;
    canvas.worldUnitsPerPixel = 0.01f;
    // A world-space canvas takes its size from this rectangle, not from the screen: 200 x 20
    // units, or 2 x 0.2 in the world at 0.01 per unit.
    bar.AddComponent<RectTransform>().sizeDelta = {200, 20};
    auto& fill = t.world.CreateObject("Fill", &bar.GetTransform()).AddComponent<RectTransform>();
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0.5f, 1};
    fill.sizeDelta = {0, 0};

    EXPECT_TRUE(canvas.IsWorldSpace());
    EXPECT_EQ(canvas.Size(), glm::vec2(200, 20));
    ExpectRect(fill.ScreenRect(), {0, 0, 100, 20}, "world-space rectangles stay in canvas units");
    const glm::vec3 centre = canvas.CanvasToWorld({100, 10});
    EXPECT_NEAR(glm::distance(centre, glm::vec3(3, 2, 1)), 0.0f, 1e-5f) << "the pivot sits on the object";
    // The corner is 100 units left of and 10 above the centre, which at 0.01 is 1 and 0.1 in world
    // units, hence (2, 2.1, 1). Canvas y grows downwards and world y upwards, so the sign flips.
    const glm::vec3 topLeft = canvas.CanvasToWorld({0, 0});
    EXPECT_NEAR(glm::distance(topLeft, glm::vec3(2, 2.1f, 1)), 0.0f, 1e-5f) << "left is -x, up is +y";
    EXPECT_EQ(Canvas::Of(fill.Object()), &canvas) << "the nearest canvas above, not the screen canvas";
}

} // namespace
