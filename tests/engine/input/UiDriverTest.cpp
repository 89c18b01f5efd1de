/*
 * Builds a small panel with a button and a label, works it by slash-separated object paths through
 * UiDriver, and compares the outcome with counters kept by click handlers. Whatever would stop a
 * finger, such as a cover, a locked group or a hidden parent, has to make Click return false and
 * leave the counter alone. Reads that find nothing give an empty optional, and the failures
 * checked against the log must name the path or the setup call that was needed.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/input/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/VerticalLayout.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

class UiDriverTest : public ::testing::Test
{
  protected:
    UiDriverTest()
    {
        panel = &t.Box("Panel", 0, 0, 1080, 1000);
        panel->AddComponent<VerticalLayout>().spacing = 20;
        play = &t.Box("PlayButton", 0, 0, 400, 120, panel);
        play->AddComponent<Image>();
        auto& button = play->AddComponent<Button>();
        button.Own(button.OnClick().Subscribe([this] { ++clicks; }));
        SceneObject& label = t.Box("Label", 0, 0, 400, 120, play);
        label.AddComponent<TextLabel>().text = "<color=yellow>Play</color> now";
    }

    uitest::UiTestWorld t;
    // Initialised from t.world, so t has to stay declared above it.
    UiDriver driver{t.world};
    SceneObject* panel = nullptr;
    SceneObject* play = nullptr;
    int clicks = 0;
};

TEST_F(UiDriverTest, ClickGoesThroughTheRealRouting)
{
    EXPECT_TRUE(driver.Click("Canvas/Panel/PlayButton"));
    EXPECT_EQ(clicks, 1);

    // Created after the panel and as large as the screen, so it is drawn over the button until it
    // is hidden again.
    SceneObject& cover = t.Box("Dialog", 0, 0, 1080, 1920);
    cover.AddComponent<Image>();
    EXPECT_FALSE(driver.Click("Canvas/Panel/PlayButton")) << "covered by a dialog";
    cover.SetActive(false);
    EXPECT_TRUE(driver.Click("Canvas/Panel/PlayButton"));

    play->GetComponent<Button>()->interactable = false;
    EXPECT_FALSE(driver.Click("Canvas/Panel/PlayButton"));
    play->GetComponent<Button>()->interactable = true;

    panel->AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(driver.Click("Canvas/Panel/PlayButton"));
    panel->GetComponent<CanvasGroup>()->interactable = true;

    panel->SetActive(false);
    EXPECT_FALSE(driver.Click("Canvas/Panel/PlayButton"));
    EXPECT_FALSE(driver.IsActive("Canvas/Panel/PlayButton"));
    panel->SetActive(true);
    // Two of the clicks above got through, the first and the one after the dialog was hidden; the
    // refused ones must not have run the handler.
    EXPECT_EQ(clicks, 2);

    LogCapture log;
    EXPECT_FALSE(driver.Click("Canvas/Panel/Nope"));
    EXPECT_TRUE(log.Contains("Canvas/Panel/Nope"));
}

TEST_F(UiDriverTest, ClickFindsButtonsWhereTheLayoutPutsThem)
{
    // Added after the last layout pass: the driver lays out before it aims.
    SceneObject& second = t.Box("Quit", 0, 0, 400, 120, panel);
    second.AddComponent<Image>();
    int quits = 0;
    auto sub = second.AddComponent<Button>().OnClick().Subscribe([&] { ++quits; });
    EXPECT_TRUE(driver.Click("Canvas/Panel/Quit"));
    EXPECT_EQ(quits, 1);
    EXPECT_EQ(clicks, 0);
    // The layout puts Quit below the 120 high PlayButton plus 20 of spacing: 120 + 20 = 140, not
    // the 0 it was created with.
    EXPECT_EQ(driver.ScreenRect("Canvas/Panel/Quit")->y, 140);
}

TEST_F(UiDriverTest, ReadsLabelsSlidersAndActivity)
{
    EXPECT_EQ(driver.LabelText("Canvas/Panel/PlayButton/Label"), "Play now");
    // The label sits two levels below the panel; reading the panel's text does not search its
    // descendants.
    EXPECT_EQ(driver.LabelText("Canvas/Panel"), std::nullopt);
    auto& slider = t.Box("Volume", 0, 1200, 500, 50).AddComponent<Slider>();
    slider.SetValue(0.25f);
    EXPECT_EQ(driver.SliderValue("Canvas/Volume"), 0.25f);
    EXPECT_EQ(driver.SliderValue("Canvas/Nothing"), std::nullopt);

    // The slider is 500 wide and starts at x = 0, so 125 is its current 0.25 and 375 / 500 gives
    // the 0.75 expected after the drag.
    driver.PointerDown(125, 1225);
    driver.Drag(375, 1225);
    driver.PointerUp(375, 1225);
    EXPECT_EQ(driver.SliderValue("Canvas/Volume"), 0.75f);

    EXPECT_TRUE(driver.IsActive("Canvas/Panel/PlayButton/Label"));
    EXPECT_FALSE(driver.IsActive("Canvas/Missing"));
    EXPECT_FALSE(driver.SetJoystick(1, 0)) << "no joystick in this screen";
}

TEST(UiDriverWithoutSystemsTest, FailsWithALogLine)
{
    World world;
    UiDriver driver(world);
    LogCapture log;
    EXPECT_FALSE(driver.Click("Canvas/Button"));
    EXPECT_TRUE(log.Contains("AddUiSystems"));
}

} // namespace
