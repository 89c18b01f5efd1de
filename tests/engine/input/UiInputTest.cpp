/*
 * Sends simulated presses, moves, wheel turns and key presses into a small UI scene and checks
 * which object reacts. Tests build boxes and buttons in the fixture's world, feed input through
 * its input object, then read click counters, pressed flags, scroll positions or the hit test.
 * Counters run on through a test, so an expected total includes the clicks made earlier in it.
 * Near the end, a plain backwards walk over the draw list gives a second answer to compare the hit
 * test with, point by point.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiInterfaces.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// A button that counts its clicks.
struct CountedButton
{
    SceneObject* object = nullptr;
    Button* button = nullptr;
    // Shared because the click handler holds a second reference: this struct may be copied or
    // thrown away, as the hit test scene does, and the handler still has a live int to count in.
    std::shared_ptr<int> clicks = std::make_shared<int>(0);
};

// GoogleTest builds a new fixture for each test, so the scene, the held pointers and the counters
// start afresh and no test leans on another having run.
class UiInputTest : public ::testing::Test
{
  protected:
    CountedButton MakeButton(const std::string& name, float x, float y, float w, float h,
                             SceneObject* parent = nullptr)
    {
        CountedButton b;
        b.object = &t.Box(name, x, y, w, h, parent);
        // The image is what the pointer hits; the button handles what reaches it. With the button
        // disabled, its image still covers what lies beneath.
        b.object->AddComponent<Image>().picture = "button_green";
        b.button = &b.object->AddComponent<Button>();
        // The keys' first moments have a test of their own; elsewhere a button takes keys at once.
        b.button->keyGuardSeconds = 0.0f;
        auto clicks = b.clicks;
        // The lambda captures the shared_ptr by value, so it does not refer to a local that is
        // gone once this returns. The subscription is handed to the button because nothing here
        // keeps it.
        b.button->Own(b.button->OnClick().Subscribe([clicks] { ++*clicks; }));
        return b;
    }
    // Press and release at one point, with no move and no frame run in between.
    void Tap(glm::vec2 at, int pointer = 0)
    {
        t.input->PointerDown(at, pointer);
        t.input->PointerUp(at, pointer);
    }

    uitest::UiTestWorld t;
};

TEST_F(UiInputTest, ClickNeedsDownAndUpOnTheSameButton)
{
    CountedButton a = MakeButton("A", 100, 100, 200, 100);
    CountedButton b = MakeButton("B", 400, 100, 200, 100);

    Tap({150, 150});
    EXPECT_EQ(*a.clicks, 1);

    t.input->PointerDown({150, 150});
    EXPECT_TRUE(a.button->IsPressed());
    t.input->PointerUp({450, 150});
    EXPECT_FALSE(a.button->IsPressed());
    EXPECT_EQ(*a.clicks, 1) << "released over another button";
    EXPECT_EQ(*b.clicks, 0) << "the button released over never saw the press";

    t.input->PointerDown({150, 150});
    t.input->PointerMove({160, 155}); // a little wobble is still a click
    t.input->PointerUp({160, 155});
    EXPECT_EQ(*a.clicks, 2);

    // x = 350 lies between A's right edge at 300 and B's left edge at 400; the total stays at the
    // 2 clicks A already had.
    Tap({350, 150});
    EXPECT_EQ(*a.clicks + *b.clicks, 2) << "the gap between them is no button";
}

TEST_F(UiInputTest, LaterSiblingsAreOnTopAndCoverWhatIsBelow)
{
    CountedButton under = MakeButton("Under", 100, 100, 400, 400);
    SceneObject& cover = t.Box("Cover", 200, 200, 100, 100);
    auto& coverImage = cover.AddComponent<Image>();

    Tap({250, 250});
    EXPECT_EQ(*under.clicks, 0) << "the image drawn over the button takes the press";
    EXPECT_EQ(t.ui->HitTest({250, 250}), &cover);
    Tap({150, 150});
    EXPECT_EQ(*under.clicks, 1) << "outside the cover the button is reachable";

    coverImage.raycastTarget = false;
    Tap({250, 250});
    EXPECT_EQ(*under.clicks, 2) << "a decoration that is no raycast target lets the press through";

    // Catching presses again, so only the sibling order can explain the next click: index 0 puts
    // the cover before the button at the very point it blocked at first.
    coverImage.raycastTarget = true;
    cover.GetTransform().SetSiblingIndex(0);
    Tap({250, 250});
    EXPECT_EQ(*under.clicks, 3) << "moved first, the cover is drawn underneath";
}

TEST_F(UiInputTest, ChildrenAreOnTopOfParentsAndPressesBubbleToTheButton)
{
    CountedButton button = MakeButton("Play", 100, 100, 400, 200);
    // As large as the button, so the label is hit wherever the button would be, and a click can
    // arrive only by being passed up from child to parent.
    SceneObject& label = t.Box("Label", 0, 0, 400, 200, button.object);
    label.AddComponent<TextLabel>().text = "Play";

    EXPECT_EQ(t.ui->HitTest({200, 200}), &label);
    Tap({200, 200});
    EXPECT_EQ(*button.clicks, 1) << "the label has no handler, so its button gets the click";
}

TEST_F(UiInputTest, CanvasSortOrderDecidesWhichCanvasIsOnTop)
{
    CountedButton low = MakeButton("Low", 0, 0, 500, 500);
    SceneObject& popup = t.world.CreateObject("Popup");
    popup.AddComponent<Canvas>().sortOrder = 5;
    popup.AddComponent<RectTransform>();
    CountedButton high = MakeButton("High", 0, 0, 500, 500, &popup);

    Tap({100, 100});
    EXPECT_EQ(*high.clicks, 1);
    // Both buttons fill the same rectangle, so the sort order alone picks the winner. A new value
    // counts on the next tap, with no rebuilding of the scene.
    popup.GetComponent<Canvas>()->sortOrder = -1;
    Tap({100, 100});
    EXPECT_EQ(*low.clicks, 1) << "a lower sort order puts the later canvas underneath";
}

TEST_F(UiInputTest, InactiveObjectsAndDisabledComponentsGetNothing)
{
    CountedButton under = MakeButton("Under", 0, 0, 500, 500);
    CountedButton over = MakeButton("Over", 0, 0, 500, 500);

    over.object->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(*over.clicks, 0);
    EXPECT_EQ(*under.clicks, 1) << "an inactive cover is not there at all";

    over.object->SetActive(true);
    over.button->SetEnabled(false);
    Tap({100, 100});
    EXPECT_EQ(*over.clicks, 0) << "a disabled button hears nothing";
    EXPECT_EQ(*under.clicks, 1) << "its image still covers the one below";

    // Enabled again first, so that a missing click can come only from hiding the object between
    // press and release. The pressed flag must be cleared too, or the button would still be marked
    // as held when shown again.
    over.button->SetEnabled(true);
    t.input->PointerDown({100, 100});
    over.object->SetActive(false); // hidden mid-press, e.g. by a closing popup
    t.input->PointerUp({100, 100});
    EXPECT_EQ(*over.clicks, 0);
    EXPECT_FALSE(over.button->IsPressed());
}

TEST_F(UiInputTest, NonInteractableButtonsIgnoreClicksButStillBlock)
{
    CountedButton under = MakeButton("Under", 0, 0, 500, 500);
    CountedButton over = MakeButton("Over", 0, 0, 500, 500);
    // Unlike a hidden object, a button with interactable off still takes the press and drops it,
    // so neither counter moves although Under lies directly below.
    over.button->interactable = false;
    t.input->PointerDown({100, 100});
    EXPECT_FALSE(over.button->IsPressed());
    t.input->PointerUp({100, 100});
    EXPECT_EQ(*over.clicks, 0);
    EXPECT_EQ(*under.clicks, 0);

    over.button->interactable = true;
    Tap({100, 100});
    EXPECT_EQ(*over.clicks, 1);
}

TEST_F(UiInputTest, TheKeysPressTheFirstDefaultButtonInPlainSight)
{
    // The three lie side by side, and Play comes before Refill in scene order. Plain is never a
    // default button and shows that the keys pass it over.
    CountedButton plain = MakeButton("Plain", 0, 0, 200, 100);
    CountedButton play = MakeButton("Play", 300, 0, 200, 100);
    CountedButton refill = MakeButton("Refill", 600, 0, 200, 100);
    play.button->defaultButton = true;
    refill.button->defaultButton = true;

    EXPECT_TRUE(t.input->PressDefaultButton());
    EXPECT_EQ(*play.clicks, 1);
    EXPECT_EQ(*refill.clicks + *plain.clicks, 0) << "one press, the first default button in scene order";

    play.button->interactable = false;
    EXPECT_TRUE(t.input->PressDefaultButton());
    EXPECT_EQ(*refill.clicks, 1) << "a default button that cannot be pressed gives way to the next";

    // A popup over both: its panel catches the tap, so neither default button is in sight, and the
    // popup's own button, which is no default one, is not pressed by the keys either.
    play.button->interactable = true;
    // The panel spans x 0 to 1000 and y 0 to 300, covering Play and Refill entirely. The sum of 2
    // expected below is the earlier presses, one on each.
    SceneObject& popup = t.Box("Popup", 0, 0, 1000, 300);
    popup.AddComponent<Image>();
    CountedButton close = MakeButton("Close", 300, 0, 200, 100, &popup);
    EXPECT_FALSE(t.input->PressDefaultButton());
    EXPECT_EQ(*play.clicks + *refill.clicks + *close.clicks, 2);

    close.button->defaultButton = true;
    EXPECT_TRUE(t.input->PressDefaultButton());
    EXPECT_EQ(*close.clicks, 1) << "the popup's default button is the one in sight";
    popup.SetActive(false);
    EXPECT_TRUE(t.input->PressDefaultButton());
    EXPECT_EQ(*play.clicks, 2) << "the screen's own once the popup has gone";
}

// A key pressed as a popup comes up was meant for the screen before: the popup's default button
// takes keys only once it has been in sight a while, and nothing under it takes them meanwhile. A
// pointer's tap is not held back.
TEST_F(UiInputTest, APopupJustShownTakesNoKeyAndNothingUnderItDoes)
{
    CountedButton play = MakeButton("Play", 300, 0, 200, 100);
    play.button->defaultButton = true;
    SceneObject& popup = t.Box("Popup", 0, 0, 1000, 300);
    popup.AddComponent<Image>();
    CountedButton claim = MakeButton("Claim", 300, 0, 200, 100, &popup);
    claim.button->defaultButton = true;
    claim.button->keyGuardSeconds = 0.5f;
    // Hidden for 2 s, longer than the 0.5 s guard, so that time since the button was made cannot
    // pass for time in sight.
    popup.SetActive(false);
    t.world.RunFor(2.0);
    popup.SetActive(true);

    t.world.RunFor(0.1);
    EXPECT_FALSE(t.input->PressDefaultButton());
    EXPECT_EQ(*claim.clicks + *play.clicks, 0) << "0.1 s after it came up";
    // 0.1 + 0.45 = 0.55 s in sight, just past the guard. 0.45 s alone would fall short, so the
    // refused key press must not have started the wait again.
    t.world.RunFor(0.45);
    EXPECT_TRUE(t.input->PressDefaultButton());
    EXPECT_EQ(*claim.clicks, 1);

    // Shown again: its moments start again, and they are real time, not the game's scaled time.
    popup.SetActive(false);
    popup.SetActive(true);
    t.world.SetTimeScale(0.0);
    // 12 frames must stay under the 0.5 s guard and 42 must exceed it, which holds for frames of
    // about 12 to 41 ms of real time.
    t.world.RunFrames(12);
    EXPECT_FALSE(t.input->PressDefaultButton());
    t.world.RunFrames(30);
    EXPECT_TRUE(t.input->PressDefaultButton()) << "a paused game still counts the moments";
    EXPECT_EQ(*claim.clicks, 2);
    Tap({400, 50});
    EXPECT_EQ(*claim.clicks, 3) << "a tap is not held back";
    EXPECT_EQ(*play.clicks, 0);
}

TEST_F(UiInputTest, CanvasGroupFadesWithoutChangingHitTesting)
{
    // Two nested groups with the button in the inner one, so whatever is set on the outer group
    // has to reach down through both levels.
    SceneObject& panel = t.Box("Panel", 0, 0, 600, 600);
    auto& group = panel.AddComponent<CanvasGroup>();
    SceneObject& inner = t.Box("Inner", 0, 0, 600, 600, &panel);
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    CountedButton button = MakeButton("Button", 100, 100, 200, 100, &inner);

    group.alpha = 0.5f;
    innerGroup.alpha = 0.5f;
    // Alphas multiply down the tree, 0.5 * 0.5 = 0.25, and the image's draw colour carries the
    // product.
    EXPECT_FLOAT_EQ(innerGroup.EffectiveAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(button.object->GetComponent<Image>()->DrawColor().a, 0.25f);
    group.alpha = 0.0f;
    Tap({150, 150});
    EXPECT_EQ(*button.clicks, 1) << "fully faded yet still clickable";
    const auto items = t.ui->DrawList();
    const auto item = std::find_if(items.begin(), items.end(),
                                   [&](const UiDrawItem& i) { return i.object == button.object->Handle(); });
    // Asserted, not just expected, because the next check dereferences the iterator.
    ASSERT_NE(item, items.end());
    EXPECT_FLOAT_EQ(item->alpha, 0.0f) << "the draw list carries the faded alpha";

    group.interactable = false;
    Tap({150, 150});
    EXPECT_EQ(*button.clicks, 1) << "a non-interactable group locks the buttons in it";

    group.interactable = true;
    group.blocksRaycasts = false;
    EXPECT_EQ(t.ui->HitTest({150, 150}), nullptr) << "the pointer passes through";
    Tap({150, 150});
    EXPECT_EQ(*button.clicks, 1);

    group.blocksRaycasts = true;
    group.SetEnabled(false); // a disabled group says nothing
    Tap({150, 150});
    EXPECT_EQ(*button.clicks, 2);
}

TEST_F(UiInputTest, DraggingOffIntoAScrollCancelsTheClick)
{
    SceneObject& view = t.Box("List", 0, 0, 500, 400);
    auto& scroll = view.AddComponent<ScrollView>();
    // 2000 units of content in a view of 400 leave 1600 to scroll, the divisor of the normalized
    // position.
    SceneObject& content = t.Box("Content", 0, 0, 500, 2000, &view);
    scroll.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
    CountedButton row = MakeButton("Row", 0, 0, 500, 100, &content);
    CountedButton hidden = MakeButton("Hidden", 0, 500, 500, 100, &content);
    CountedButton outside = MakeButton("Outside", 0, 450, 500, 100);
    outside.object->GetTransform().SetAsFirstSibling(); // under the list where they overlap

    // The finger goes up 100 units, from y 50 to -50, and the content follows: 100 / 1600 =
    // 0.0625. The row moves along to y -100 to 0, so its rectangle still holds the release point,
    // yet this must not count as a click.
    t.input->PointerDown({250, 50});
    t.input->PointerMove({250, 20});
    t.input->PointerMove({250, -50});
    t.input->PointerUp({250, -50});
    EXPECT_EQ(*row.clicks, 0) << "a scroll, not a click";
    EXPECT_NEAR(scroll.NormalizedPosition().y, 100.0f / 1600.0f, 1e-5f)
        << "the content moved up with the finger";

    // Back at the top, Hidden spans y 500 to 600 and Outside 450 to 550, so y = 520 is in both.
    // Hidden would win by drawing order; only the clip at the view's lower edge, y = 400, rules it
    // out.
    scroll.SetNormalizedPosition({0, 0});
    Tap({250, 520});
    EXPECT_EQ(*hidden.clicks, 0) << "below the viewport the row is clipped away";
    EXPECT_EQ(*outside.clicks, 1) << "and what is really there gets the click";
}

TEST_F(UiInputTest, TheWheelScrollsTheListUnderThePointerAndNothingElse)
{
    SceneObject& view = t.Box("List", 0, 0, 500, 400);
    auto& scroll = view.AddComponent<ScrollView>();
    SceneObject& content = t.Box("Content", 0, 0, 500, 2000, &view);
    scroll.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
    CountedButton row = MakeButton("Row", 0, 0, 500, 100, &content);
    SceneObject& strip = t.Box("Strip", 0, 600, 500, 200);
    auto& sideways = strip.AddComponent<ScrollView>();
    sideways.horizontal = true;
    sideways.vertical = false;
    // 1500 units in a strip of 500 leave 1000 to scroll: -250 gives 0.25, and a further -500 makes
    // it 0.75.
    SceneObject& cards = t.Box("Cards", 0, 0, 1500, 200, &strip);
    sideways.content = Ref<RectTransform>(*cards.GetComponent<RectTransform>());
    // Declared before the subscription so that it is destroyed after it, since the handler writes
    // to it by reference.
    std::vector<InputEvent> delivered;
    Subscription recorded = t.input->Delivered().Subscribe([&](const InputEvent& e) { delivered.push_back(e); });

    struct Case
    {
        const char* name;
        glm::vec2 at;
        glm::vec2 delta;
        glm::vec2 list;  // normalized position of the list after it
        glm::vec2 strip; // and of the strip
    };
    // The cases run in order on one scene, each starting where the last ended. The list moves by
    // the delta over 1600 with its sign turned: -160 gives 0.1, then -8 adds 0.005 to make 0.105.
    // Overshoots stop at 0 and 1, and the list stays at 1 from then on.
    const Case cases[] = {
        {"over a row of the list: the wheel turned towards the player shows what is below", {250, 50},
         {0, -160}, {0, 0.1f}, {0, 0}},
        {"a touchpad's fraction of a step", {250, 350}, {0, -0.5f * 1600.0f * 0.01f}, {0, 0.105f}, {0, 0}},
        {"past the top stops at the top", {250, 200}, {0, 5000}, {0, 0}, {0, 0}},
        {"past the bottom stops at the bottom", {250, 200}, {0, -5000}, {0, 1}, {0, 0}},
        {"outside every list: nothing moves", {250, 500}, {0, 300}, {0, 1}, {0, 0}},
        {"a sideways strip takes the wheel's up and down sideways", {250, 700}, {0, -250}, {0, 1}, {0.25f, 0}},
        {"and a touchpad's sideways scroll as it is", {250, 700}, {-500, 0}, {0, 1}, {0.75f, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        t.input->Scroll(c.at, c.delta);
        EXPECT_NEAR(scroll.NormalizedPosition().y, c.list.y, 1e-4f);
        EXPECT_NEAR(sideways.NormalizedPosition().x, c.strip.x, 1e-4f);
    }
    EXPECT_EQ(*row.clicks, 0) << "a scroll presses nothing";
    EXPECT_FALSE(t.input->IsPointerDown(0));
    // All 7 count, even the turn over no list and those that ran into an end. Asserted because the
    // next line reads the first element.
    ASSERT_EQ(delivered.size(), std::size(cases)) << "every scroll is an input a recording keeps";
    EXPECT_EQ(delivered[0], (InputEvent{.kind = InputEvent::Kind::Scroll, .position = {250, 50}, .delta = {0, -160}}));
}

// What the hit test promises, read straight off the draw list: the last screen-space item whose
// groups block raycasts, whose rectangle and clip hold the point and whose object catches it.
SceneObject* TopmostCatchingItem(World& world, glm::vec2 at)
{
    const std::vector<UiDrawItem> items = UiSystem::DrawList(world);
    // Later items are drawn over earlier ones, so walking backwards meets the topmost first and
    // the first match is the answer.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
    {
        SceneObject* object = it->object.Get();
        // The clip counts only when the item is marked as clipped. It drops a row scrolled out of
        // its list, whose own rectangle may still hold the point.
        if (it->worldSpace || !it->blocksRaycasts || !it->rect.Contains(at) ||
            (it->clipped && !it->clip.Contains(at)))
        {
            continue;
        }
        // One active component willing to catch is enough. With none, the walk goes on to the item
        // beneath.
        for (const auto& c : object->Components())
        {
            const auto* target = dynamic_cast<const IRaycastTarget*>(c.get());
            if (target && !c->IsDestroyed() && c->IsActiveAndEnabled() && target->IsRaycastTarget())
            {
                return object;
            }
        }
    }
    return nullptr;
}

TEST_F(UiInputTest, HitTestFindsTheTopmostDrawItemThatCatchesThePointerAllOverTheScreen)
{
    // Overlapping siblings, a child sticking out of its parent, a scrolled list that clips, a panel
    // that lets the pointer through, a decoration that is no target, a disabled nested canvas,
    // a popup canvas on top and a world-space canvas above it all that the pointer never meets.
    MakeButton("Back", 0, 0, 1080, 1920);
    CountedButton a = MakeButton("A", 100, 100, 400, 400);
    MakeButton("Sticking", 300, 300, 400, 400, a.object);
    MakeButton("B", 350, 150, 300, 300);
    SceneObject& view = t.Box("List", 100, 700, 600, 300);
    auto& scroll = view.AddComponent<ScrollView>();
    SceneObject& content = t.Box("Content", 0, 0, 600, 1200, &view);
    scroll.content = Ref<RectTransform>(*content.GetComponent<RectTransform>());
    for (int row = 0; row < 6; ++row)
    {
        MakeButton("Row" + std::to_string(row), 50, 200.0f * row, 500, 150, &content);
    }
    // 1200 - 300 leaves 900 to scroll, so half moves the content up 450, its top from y 700 to
    // 250. Row2 then spans 650 to 800, cut by the list's top edge, and Row3 850 to 1000; the other
    // rows are clipped away entirely.
    scroll.SetNormalizedPosition({0, 0.5f});
    SceneObject& glass = t.Box("Glass", 600, 600, 400, 400);
    glass.AddComponent<CanvasGroup>().blocksRaycasts = false;
    MakeButton("UnderGlass", 50, 50, 300, 300, &glass);
    SceneObject& decoration = t.Box("Decoration", 0, 1100, 500, 200);
    decoration.AddComponent<Image>().raycastTarget = false;
    SceneObject& nested = t.Box("Nested", 500, 1100, 500, 300);
    nested.AddComponent<Canvas>().SetEnabled(false);
    MakeButton("InNested", 0, 0, 500, 300, &nested);

    SceneObject& popup = t.world.CreateObject("Popup");
    popup.AddComponent<Canvas>().sortOrder = 5;
    popup.AddComponent<RectTransform>();
    MakeButton("Ok", 200, 1500, 500, 200, &popup);
    SceneObject& world = t.world.CreateObject("Labels");
    auto& worldCanvas = world.AddComponent<Canvas>();
    worldCanvas.sortOrder = 9;
    worldCanvas.renderMode = CanvasRenderMode::WorldSpace;
    world.AddComponent<RectTransform>();
    MakeButton("Floating", 0, 0, 1080, 1920, &world);
    UiSystem::UpdateLayouts(t.world);

    int onSomething = 0;
    // 39 by 22 points. Box edges lie on multiples of 50 and the points 5 beyond them, so no result
    // depends on how an edge itself is counted.
    for (float y = 5; y < 1920; y += 50)
    {
        for (float x = 5; x < 1080; x += 50)
        {
            SceneObject* expected = TopmostCatchingItem(t.world, {x, y});
            ASSERT_EQ(t.ui->HitTest({x, y}), expected) << "at " << x << ", " << y;
            onSomething += expected && expected->Name() != "Back" ? 1 : 0;
        }
    }
    EXPECT_GT(onSomething, 100) << "the points meet more than the backdrop";
}

TEST_F(UiInputTest, EachPointerKeepsItsOwnPress)
{
    CountedButton a = MakeButton("A", 0, 0, 200, 200);
    CountedButton b = MakeButton("B", 300, 0, 200, 200);
    // Pointers 1 and 2 hold different buttons at once. Lifting 2 clicks B and leaves A held;
    // cancelling then clears A's press without the release that would have made it a click.
    t.input->PointerDown({100, 100}, 1);
    t.input->PointerDown({400, 100}, 2);
    EXPECT_TRUE(a.button->IsPressed());
    EXPECT_TRUE(b.button->IsPressed());
    t.input->PointerUp({400, 100}, 2);
    EXPECT_EQ(*b.clicks, 1);
    EXPECT_TRUE(a.button->IsPressed());
    t.input->CancelAllPointers();
    EXPECT_FALSE(a.button->IsPressed());
    EXPECT_EQ(*a.clicks, 0) << "a cancelled press clicks nothing";
}

} // namespace
