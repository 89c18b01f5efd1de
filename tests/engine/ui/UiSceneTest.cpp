/*
 * Loads scenes from files and checks the objects that come out, from the shipped UI scene down to
 * single fields. The first test runs a frame and then acts as a user through a driver that finds
 * objects by slash-separated paths, so it covers layout, clicks and drags together. The second
 * writes a scene to a temporary directory and inspects the components straight after the load,
 * without running a frame. The third feeds in a broken scene and reads the error text. Each test
 * registers the UI types before it loads anything, because scene files refer to components by type
 * name.
 */
#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

TEST(UiSceneTest, ShippedUiTestSceneLoadsAndWorks)
{
    RegisterUiTypes();
    World world;
    AddUiSystems(world);
    // Capturing starts before the load and stays on through the first frame, so a complaint about
    // a picture is caught whichever of the two raises it.
    LogCapture log;
    const LoadResult result = world.LoadScene("UiTest");
    ASSERT_TRUE(result) << result.error;
    world.RunFrames(1);
    EXPECT_FALSE(log.Contains("Unknown picture")) << "every picture the scene names is in the catalog";

    UiDriver driver(world);
    int plays = 0;
    // The handler captures plays by reference, so the counter is declared before the subscription
    // and outlives it.
    auto sub = world.FindByPath("Canvas/Panel/PlayButton")
                   ->GetComponent<Button>()
                   ->OnClick()
                   .Subscribe([&] { ++plays; });
    EXPECT_TRUE(driver.Click("Canvas/Panel/PlayButton"));
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(driver.SliderValue("Canvas/Panel/Volume"), 0.5f);
    EXPECT_EQ(driver.LabelText("Canvas/Panel/Rewards"), "+25 coins, +3 crystals");
    // The text check above cannot tell how the line is divided. The run count covers that: this
    // one line is made of four separate runs.
    EXPECT_EQ(world.FindByPath("Canvas/Panel/Rewards")->GetComponent<TextLabel>()->Runs().size(), 4u);

    // The panel lays its children out top-down, centred, inside the stretched panel.
    const UiRect panel = *driver.ScreenRect("Canvas/Panel");
    const UiRect title = *driver.ScreenRect("Canvas/Panel/Title");
    EXPECT_FLOAT_EQ(title.y, panel.y + 40);
    EXPECT_FLOAT_EQ(title.Center().x, panel.Center().x);
    // Screen y grows downwards, so the smaller y of the coin means that it sits above the button.
    EXPECT_LT(driver.ScreenRect("Canvas/Panel/Coin")->y, driver.ScreenRect("Canvas/Panel/PlayButton")->y);

    // The joystick region takes a drag in the lower part of the screen.
    auto* stick = world.FindFirst<Joystick>();
    ASSERT_NE(stick, nullptr);
    // The drag goes 60 pixels to the right of the press, at the same height, and reads as half
    // deflection. The stick is read before the release, while the pointer still holds it.
    driver.PointerDown(300, 1600);
    driver.Drag(360, 1600);
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.5f);
    driver.PointerUp(360, 1600);

    Canvas* health = world.FindByPath("HealthBar")->GetComponent<Canvas>();
    EXPECT_TRUE(health->IsWorldSpace());
    // This bar belongs to a world-space canvas, so its width is checked in canvas units rather
    // than as a screen rectangle.
    EXPECT_FLOAT_EQ(world.FindByPath("HealthBar/Fill")->GetComponent<RectTransform>()->CanvasRect().width,
                    140);
}

TEST(UiSceneTest, EveryComponentReadsItsFieldsFromAFile)
{
    RegisterUiTypes();
    testsupport::TempDir dir;
    dir.Write("scenes/All.json", R"({"objects": [{"name": "Canvas", "components": [
        {"type": "Canvas", "renderMode": "ScreenSpace", "referenceResolution": [720, 1280], "match": "Height",
         "sortOrder": 3, "worldUnitsPerPixel": 0.02},
        {"type": "RectTransform"}],
      "children": [
        {"name": "Tabs", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
             "sizeDelta": [0, 100], "anchoredPosition": [0, 5]},
            {"type": "HorizontalLayout", "spacing": 4, "padding": [1, 2, 3, 4], "childAlignment": "MiddleCenter",
             "controlChildWidth": true, "controlChildHeight": true, "fitContent": false},
            {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false}],
         "children": [{"name": "Tab", "components": [{"type": "RectTransform"}, {"type": "Button", "interactable": false},
            {"type": "Image", "picture": "tab", "color": [1, 0, 0, 1], "raycastTarget": false}]}]},
        {"name": "Pages", "components": [{"type": "RectTransform"},
            {"type": "PageView", "content": {"object": "Canvas/Pages/Content"}, "tabs": [{"object": "Canvas/Tabs/Tab"}],
             "swipeThreshold": 50, "snapDuration": 0.5}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform"}]}]},
        {"name": "List", "components": [{"type": "RectTransform"},
            {"type": "ScrollView", "content": {"object": "Canvas/List/Items"}, "viewport": {"object": "Canvas/List"},
             "horizontal": true, "vertical": false}],
         "children": [{"name": "Items", "components": [{"type": "RectTransform"},
            {"type": "VerticalLayout", "fitContent": true}]}]},
        {"name": "Label", "components": [{"type": "RectTransform"},
            {"type": "TextLabel", "text": "<color=red>Hi</color>", "color": [0, 1, 0, 1], "fontSize": 20,
             "alignment": "LowerRight", "raycastTarget": false}]},
        {"name": "Volume", "components": [{"type": "RectTransform"},
            {"type": "Slider", "value": 7, "maxValue": 10, "minValue": 5, "interactable": false}]},
        {"name": "Stick", "components": [{"type": "RectTransform"},
            {"type": "Joystick", "radius": 90, "controllerDeadZone": 0.2, "useKeyboard": false, "useController": false}]}
      ]}]})");
    // The asset directory is the temporary one, so the name "All" resolves to the scenes/All.json
    // written above. No UI systems are added and no frame runs, so the values checked below are
    // the ones the load left in the components.
    World world{WorldSettings{.assetDir = dir.Path()}};
    const LoadResult result = world.LoadScene("All");
    ASSERT_TRUE(result) << result.error;

    const auto* canvas = world.FindByPath("Canvas")->GetComponent<Canvas>();
    EXPECT_EQ(canvas->referenceResolution, glm::vec2(720, 1280));
    EXPECT_EQ(canvas->match, CanvasMatch::Height);
    EXPECT_EQ(canvas->sortOrder, 3);
    EXPECT_FLOAT_EQ(canvas->worldUnitsPerPixel, 0.02f);
    // Together these fields describe a bar along one edge: the anchors span the parent's whole
    // width, sizeDelta adds 0 to that and gives a height of 100. Only the stored values are
    // compared here, not the resulting rectangle.
    const auto* tabsRect = world.FindByPath("Canvas/Tabs")->GetComponent<RectTransform>();
    EXPECT_EQ(tabsRect->anchorMax, glm::vec2(1, 0));
    EXPECT_EQ(tabsRect->pivot, glm::vec2(0.5f, 0));
    EXPECT_EQ(tabsRect->sizeDelta, glm::vec2(0, 100));
    EXPECT_EQ(tabsRect->anchoredPosition, glm::vec2(0, 5));
    const auto* row = world.FindByPath("Canvas/Tabs")->GetComponent<HorizontalLayout>();
    // Four different numbers are used so that two swapped sides would show up; equal paddings
    // would hide it.
    EXPECT_EQ(row->padding, glm::vec4(1, 2, 3, 4));
    EXPECT_EQ(row->childAlignment, UiAlignment::MiddleCenter);
    EXPECT_TRUE(row->controlChildWidth && row->controlChildHeight && !row->fitContent);
    const auto* group = world.FindByPath("Canvas/Tabs")->GetComponent<CanvasGroup>();
    EXPECT_TRUE(group->alpha == 0.5f && !group->interactable && !group->blocksRaycasts);
    const auto* tab = world.FindByPath("Canvas/Tabs/Tab")->GetComponent<Image>();
    EXPECT_TRUE(tab->picture == "tab" && tab->color == glm::vec4(1, 0, 0, 1) && !tab->raycastTarget);
    EXPECT_FALSE(world.FindByPath("Canvas/Tabs/Tab")->GetComponent<Button>()->interactable);

    const auto* pages = world.FindByPath("Canvas/Pages")->GetComponent<PageView>();
    // The file gives a reference as an object path, and the field's own type decides which
    // component of that object it yields: a RectTransform here, a Button for the tabs. The content
    // object appears in the file after the PageView that names it, so references must also resolve
    // forwards.
    EXPECT_EQ(pages->content.Get(), world.FindByPath("Canvas/Pages/Content")->GetComponent<RectTransform>());
    // This one has to stop the test on failure, because the next line indexes the first tab.
    ASSERT_EQ(pages->tabs.size(), 1u);
    EXPECT_EQ(pages->tabs[0].Get(), world.FindByPath("Canvas/Tabs/Tab")->GetComponent<Button>());
    EXPECT_TRUE(pages->swipeThreshold == 50 && pages->snapDuration == 0.5f);
    const auto* scroll = world.FindByPath("Canvas/List")->GetComponent<ScrollView>();
    EXPECT_EQ(scroll->content.Get(), world.FindByPath("Canvas/List/Items")->GetComponent<RectTransform>());
    // The viewport path names the list's own object, so a component may refer to the object it
    // sits on.
    EXPECT_NE(scroll->viewport.Get(), nullptr);
    EXPECT_TRUE(scroll->horizontal && !scroll->vertical);
    const auto* label = world.FindByPath("Canvas/Label")->GetComponent<TextLabel>();
    // The tags are dropped from the plain text, leaving "Hi". The red in the markup does not touch
    // the label's own colour, which stays the green given by its field.
    EXPECT_EQ(label->PlainText(), "Hi");
    EXPECT_TRUE(label->color == glm::vec4(0, 1, 0, 1) && label->fontSize == 20 &&
                label->alignment == UiAlignment::LowerRight && !label->raycastTarget);
    const auto* slider = world.FindByPath("Canvas/Volume")->GetComponent<Slider>();
    // The file lists value, then maxValue, then minValue. Limiting 7 to a range before both 5 and
    // 10 are known could change it, so the value must survive being read first.
    EXPECT_TRUE(slider->MinValue() == 5 && slider->MaxValue() == 10 && slider->Value() == 7 &&
                !slider->interactable)
        << "fields in any order";
    const auto* stick = world.FindByPath("Canvas/Stick")->GetComponent<Joystick>();
    // Comparing 0.2 exactly works because the file's number and the literal are both rounded to
    // the same nearest float.
    EXPECT_TRUE(stick->radius == 90 && stick->controllerDeadZone == 0.2f && !stick->useKeyboard &&
                !stick->useController);
}

TEST(UiSceneTest, BadUiFieldsNameTheFileAndPlace)
{
    RegisterUiTypes();
    testsupport::TempDir dir;
    // Two mistakes sit in two components of one object: a match value that is not accepted, and a
    // pivot with one number where two are needed.
    dir.Write("scenes/Bad.json", R"({"objects": [{"name": "C", "components": [
        {"type": "Canvas", "match": "Diagonal"}, {"type": "RectTransform", "pivot": [0.5]}]}]})");
    World world{WorldSettings{.assetDir = dir.Path()}};
    const LoadResult result = world.LoadScene("Bad");
    EXPECT_FALSE(result);
    // The path counts from zero through the file: first object, first component, then the field.
    EXPECT_NE(result.error.find("scenes/Bad.json: /objects/0/components/0/match"), std::string::npos)
        << result.error;
    // Finding the second mistake in the same error text shows that loading goes on past the first
    // one and reports both.
    EXPECT_NE(result.error.find("scenes/Bad.json: /objects/0/components/1/pivot"), std::string::npos)
        << result.error;
}

} // namespace
