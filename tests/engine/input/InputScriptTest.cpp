// A recorded player: the script file's faults are named with their place, and a played script
// moves the stick and presses buttons at its times, through the real routing.
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// Writes each faulty text to a file, reads it, and looks for a message with the file name, the
// JSON path of the fault and its reason. Steps are numbered from 0 in the path, so /steps/1 is the
// second one.
TEST(InputScriptTest, AFaultyScriptIsNamedWithTheFileAndThePathOfTheFault)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // A step carries exactly one of stick, key and click: "stick" with "click" and a bare "at" get
    // the same message. "hold" goes only with a key and "every" only with a click. In the last
    // case the second step names no scene and so belongs to scene A's section, where 2 after 3 is
    // out of order.
    const Case cases[] = {
        {R"({"steps": [)", "script.json: /: invalid JSON"},
        {R"({"moves": []})", "script.json: /: expected an object with \"steps\""},
        {R"({"steps": [], "speed": 2})", "script.json: /speed: unknown key \"speed\""},
        {R"({"steps": [{"stick": [1, 0]}]})", "script.json: /steps/0: a step needs \"at\""},
        {R"({"steps": [{"at": -1, "stick": [1, 0]}]})",
         "script.json: /steps/0/at: a step cannot come before the start"},
        {R"({"steps": [{"at": 1, "stick": [1]}]})",
         "script.json: /steps/0/stick: expected [horizontal, vertical]"},
        {R"({"steps": [{"at": 1, "stick": [1, 0], "click": "A"}]})",
         "script.json: /steps/0: a step is one of"},
        {R"({"steps": [{"at": 1}]})", "script.json: /steps/0: a step is one of"},
        {R"({"steps": [{"at": 1, "key": "Enter", "click": "A"}]})", "script.json: /steps/0: a step is one of"},
        {R"({"steps": [{"at": 1, "key": "F1"}]})", "script.json: /steps/0/key: expected a key"},
        {R"({"steps": [{"at": 1, "key": "Up", "hold": -1}]})", "script.json: /steps/0/hold: a key cannot be held"},
        {R"({"steps": [{"at": 1, "click": "A", "hold": 1}]})", "script.json: /steps/0: only a key is held"},
        {R"({"steps": [{"at": 1, "stick": [0, 1], "every": 2}]})",
         "script.json: /steps/0: only a click repeats"},
        {R"({"steps": [{"at": 1, "click": "A", "every": 0}]})",
         "script.json: /steps/0/every: a click cannot repeat"},
        {R"({"steps": [{"at": 3, "click": "A"}, {"at": 2, "click": "B"}]})",
         "script.json: /steps/1: steps are in time order"},
        {R"({"steps": [{"at": 1, "press": "A"}]})", "script.json: /steps/0/press: unknown key \"press\""},
        {R"({"steps": [{"at": 1, "click": "A", "scene": 2}]})",
         "script.json: /steps/0/scene: expected the name"},
        {R"({"steps": [{"at": 1, "click": "A", "scene": ""}]})",
         "script.json: /steps/0/scene: expected the name"},
        {R"({"steps": [{"scene": "A", "at": 3, "click": "A"}, {"at": 2, "click": "B"}]})",
         "script.json: /steps/1: steps are in time order within a scene"},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases)
    {
        // The same file is overwritten for each case, so the expected messages can share one name.
        dir.Write("script.json", c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Read(dir.Path() / "script.json", error)) << c.text;
        // Searched for anywhere in the message, not just at its start, since the temporary
        // folder's path can stand before the file name.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }

    std::string error;
    EXPECT_FALSE(InputScript::Read(dir.Path() / "missing.json", error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;

    // Each scene's steps keep their own clock: a later scene may start earlier than the one above ended.
    dir.Write("script.json",
              R"({"steps": [{"at": 5, "click": "A"}, {"scene": "Game", "at": 1, "click": "B"}]})");
    // Drops the missing file's message, so what a failure prints belongs to this read.
    error.clear();
    EXPECT_TRUE(InputScript::Read(dir.Path() / "script.json", error)) << error;
}

// CheckScenes compares the scenes that steps name with a build list; Read is given no such list
// and accepts a scene name as it stands.
TEST(InputScriptTest, AScenePastTheBuildListIsNamedWithItsStep)
{
    std::vector<InputScript::Step> steps(3);
    // steps[1] keeps its default, no scene, and the check must let it pass. Only steps[2], with
    // one b too many, is refused, and the message gives its index counted from 0.
    steps[0].scene = "Lobby";
    steps[2].scene = "Lobbby";
    std::string error;
    EXPECT_TRUE(InputScript::CheckScenes({steps[0], steps[1]}, {"Init", "Lobby"}, "loop.json", error))
        << error;
    EXPECT_FALSE(InputScript::CheckScenes(steps, {"Init", "Lobby"}, "loop.json", error));
    EXPECT_EQ(error, "loop.json: /steps/2/scene: no scene \"Lobbby\" in the build list (Init, Lobby)");
}

// A world with one joystick and one button, for playing scripts within a single scene; clicks
// counts the button's presses.
class InputScriptPlayTest : public ::testing::Test
{
  protected:
    InputScriptPlayTest()
    {
        SceneObject& stick = t.Box("Joystick", 0, 960, 1080, 960);
        joystick = &stick.AddComponent<Joystick>();
        // With keyboard and controller input off, what Axes() returns comes from the script's
        // steps.
        joystick->useKeyboard = false;
        joystick->useController = false;
        SceneObject& ok = t.Box("Ok", 100, 100, 300, 120);
        ok.AddComponent<Image>();
        auto& button = ok.AddComponent<Button>();
        button.Own(button.OnClick().Subscribe([this] { ++clicks; }));
    }

    // Sends the text through a file and the real parser before adding the script to the world. If
    // the read fails, the test is marked failed and a script with no steps is added, so there is
    // still a reference to return.
    InputScript& Play(const std::string& text)
    {
        dir.Write("script.json", text);
        std::string error;
        auto steps = InputScript::Read(dir.Path() / "script.json", error);
        EXPECT_TRUE(steps) << error;
        return t.world.AddSystem<InputScript>(t.world,
                                              steps ? std::move(*steps) : std::vector<InputScript::Step>{});
    }

    testsupport::TempDir dir;
    uitest::UiTestWorld t;
    Joystick* joystick = nullptr;
    int clicks = 0;
};

TEST_F(InputScriptPlayTest, TheStickHoldsEachPositionUntilTheNextStep)
{
    InputScript& script = Play(R"({"steps": [
        {"at": 0.5, "stick": [1, 0]},
        {"at": 1.5, "stick": [0, -1]},
        {"at": 2.5, "stick": [0, 0]}]})");
    // The script's clock reads 0 in the first frame, so after these two it stands at 0.3, short of
    // 0.5; the 0.2 frame below brings it to the first step.
    t.world.StepWith(0.1);
    t.world.StepWith(0.3);
    EXPECT_EQ(joystick->Axes(), glm::vec2(0, 0)) << "before its time";
    t.world.StepWith(0.2);
    EXPECT_EQ(joystick->Axes(), glm::vec2(1, 0));
    t.world.StepWith(0.5);
    EXPECT_EQ(joystick->Axes(), glm::vec2(1, 0)) << "held between steps";
    // One long frame plays every step that has come, in order: the last one wins.
    t.world.StepWith(2.0);
    EXPECT_EQ(joystick->Axes(), glm::vec2(0, 0));
    EXPECT_TRUE(script.Finished());
}

TEST_F(InputScriptPlayTest, ClicksPressOnceOrEveryPeriodAndAMissIsLogged)
{
    // Made before the frames run, so that it catches what the script logs in them.
    LogCapture log;
    Play(R"({"steps": [
        {"at": 0.2, "click": "Canvas/Ok"},
        {"at": 0.2, "click": "Canvas/Missing"},
        {"at": 1, "click": "Canvas/Ok", "every": 1},
        {"at": 1, "click": "Canvas/Gone", "every": 1}]})");
    t.world.StepWith(0.1);
    EXPECT_EQ(clicks, 0);
    t.world.StepWith(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.Count("Input script: nothing to press at \"Canvas/Missing\""), 1u);
    for (int i = 0; i < 35; ++i)
    {
        t.world.StepWith(0.1); // to 3.8 s: presses at 1, 2 and 3
    }
    // One press from the single click at 0.2 and three from the repeat; the next one, at 4, is
    // past the end of the run.
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(log.Contains("Canvas/Gone")) << "a repeated click misses quietly";
}

// Checks key steps in three ways: the key's state, what it does in the UI, and the events
// delivered for it.
TEST_F(InputScriptPlayTest, KeysArePressedAsTheKeyboardPressesThemAndLetGoAfterTheirHold)
{
    Button* ok = t.world.FindByPath("Canvas/Ok")->GetComponent<Button>();
    // A key step names no button, so Enter needs a default button to press.
    ok->defaultButton = true;
    ok->keyGuardSeconds = 0.0f;
    std::vector<InputEvent> delivered;
    Subscription recorded = t.input->Delivered().Subscribe([&](const InputEvent& e) { delivered.push_back(e); });
    int backs = 0;
    t.input->SetBackAction([&](World&) {
        ++backs;
        return true;
    });
    Play(R"({"steps": [
        {"at": 0.2, "key": "Enter"},
        {"at": 1, "key": "Right", "hold": 0.5},
        {"at": 2, "key": "Escape"}]})");
    // Frames of 0.1 s; the script's clock starts with the first.
    auto runTo = [&](double time) {
        // The tolerance absorbs rounding in the summed frame times: ten times 0.1 adds up to
        // slightly less than 1 in doubles, which would otherwise cost an extra frame.
        while (t.world.Time().Now() < time - 1e-9)
        {
            t.world.StepWith(0.1);
        }
    };
    runTo(0.2);
    EXPECT_EQ(clicks, 0) << "before its time (the script's clock started a frame late)";
    runTo(0.3);
    EXPECT_EQ(clicks, 1) << "Enter pressed the default button";
    EXPECT_TRUE(t.input->Keys().IsDown(Key::Enter));
    t.world.StepWith(0.1);
    EXPECT_FALSE(t.input->Keys().IsDown(Key::Enter)) << "a tap is let go at the next frame";
    // This target and the next two fall between frames, so rounding cannot change where a run
    // stops: 1.25 ends at 1.3, 1.55 at 1.6 and 1.85 at 1.9.
    runTo(1.25);
    EXPECT_TRUE(t.input->Keys().IsDown(Key::Right));
    runTo(1.55);
    EXPECT_TRUE(t.input->Keys().IsDown(Key::Right)) << "held for its half second";
    runTo(1.85);
    EXPECT_FALSE(t.input->Keys().IsDown(Key::Right));
    EXPECT_EQ(backs, 0);
    // Runs well past 2, so that the Escape tap has been let go too and its KeyUp is in the list
    // below.
    runTo(2.5);
    EXPECT_EQ(backs, 1) << "Escape is the back key";
    EXPECT_EQ(clicks, 1);
    // What a recording of the run keeps: the keys and the tap they made, as the keyboard gives them.
    std::vector<InputEvent::Kind> kinds;
    for (const InputEvent& e : delivered)
    {
        kinds.push_back(e.kind);
    }
    using K = InputEvent::Kind;
    // Enter gives the first four, with the button's tap between its down and up; Right gives only
    // a down and an up; Escape gives a Back between its two.
    EXPECT_EQ(kinds, (std::vector<K>{K::KeyDown, K::PointerDown, K::PointerUp, K::KeyUp, K::KeyDown, K::KeyUp,
                                     K::KeyDown, K::Back, K::KeyUp}));
}

// Two scenes, each with its own joystick and an "Ok" button; the script is made in the first.
class InputScriptScenesTest : public ::testing::Test
{
  protected:
    static constexpr double Frame = 0.1;

    InputScriptScenesTest()
    {
        // Comes before LoadScene, which has to find the types the scene text names, such as
        // "Joystick".
        RegisterUiTypes();
        // Both scenes get the same text, so Canvas/Ok and the joystick have the same paths in
        // each. A step that leaked into the wrong scene would find its target there and show up in
        // the checks.
        const char* scene = R"({"objects": [{"name": "Canvas", "components": [
            {"type": "Canvas", "referenceResolution": [1080, 1920]}, {"type": "RectTransform"}],
          "children": [
            {"name": "Joystick", "components": [{"type": "RectTransform", "anchorMin": [0, 0.55],
              "anchorMax": [1, 1], "sizeDelta": [0, 0]},
              {"type": "Joystick", "useKeyboard": false, "useController": false}]},
            {"name": "Ok", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]},
              {"type": "Image"}, {"type": "Button"}]}]}]})";
        dir.Write("scenes/Menu.json", scene);
        dir.Write("scenes/Field.json", scene);
        dir.Write("scenes/build.json", R"({"scenes": ["Menu", "Field"]})");
        // The scene files are written first, because LoadScene below reads them from this folder.
        world = std::make_unique<World>(WorldSettings{.assetDir = dir.Path()});
        AddUiSystems(*world);
        EXPECT_TRUE(world->LoadScene("Menu"));
    }

    // Works like Play in the fixture above but also keeps the pointer, which the tests go on using
    // after scene switches.
    InputScript& Play(const std::string& text)
    {
        dir.Write("script.json", text);
        std::string error;
        auto steps = InputScript::Read(dir.Path() / "script.json", error);
        EXPECT_TRUE(steps) << error;
        script = &world->AddSystem<InputScript>(*world,
                                                steps ? std::move(*steps) : std::vector<InputScript::Step>{});
        return *script;
    }

    // Loads `scene` as a scene switch does (at the end of a frame) and runs into its first frame.
    void Open(const char* scene)
    {
        // The switch is only requested here; the first StepWith carries it out at its end, and the
        // second is the new scene's first frame.
        world->LoadSceneAsync(scene);
        world->StepWith(Frame);
        // A failed ASSERT leaves only Open; the calling test goes on.
        ASSERT_EQ(world->ActiveScene()->Name(), scene);
        world->StepWith(Frame);
    }

    // Rounds up to whole frames: 0.75 runs eight of them, 0.8 s. The tolerance keeps a summed t
    // just under the target from adding one more.
    void RunFor(double seconds)
    {
        for (double t = 0.0; t < seconds - 1e-9; t += Frame)
        {
            world->StepWith(Frame);
        }
    }

    // Looks the joystick up on each call, since a scene switch replaces it and a kept pointer
    // would dangle.
    glm::vec2 Stick() const { return world->FindFirst<Joystick>()->Axes(); }

    // Declared before world, so the world is destroyed first and its asset folder outlives it.
    testsupport::TempDir dir;
    std::unique_ptr<World> world;
    InputScript* script = nullptr;
};

TEST_F(InputScriptScenesTest, EachSceneSectionPlaysInTheNextOpeningOfItsSceneOnItsClock)
{
    // Naming a scene starts a section, even when it is the scene named just before: here one
    // section without a scene, two for the Field and one for the Menu. The step at 1.5 names none
    // and so belongs to the second Field section.
    Play(R"({"steps": [
        {"at": 0.3, "stick": [1, 0]},
        {"scene": "Field", "at": 1, "stick": [0, 1]},
        {"scene": "Field", "at": 0.5, "stick": [-1, 0]},
        {"at": 1.5, "stick": [0, -1]},
        {"scene": "Menu", "at": 0.2, "stick": [0.5, 0.5]}]})");
    RunFor(0.5);
    EXPECT_EQ(Stick(), glm::vec2(1, 0)) << "the steps above any scene play where the script started";

    RunFor(3.0);
    EXPECT_EQ(Stick(), glm::vec2(1, 0)) << "the Field steps wait for the Field";
    Open("Field");
    RunFor(0.75);
    // The script has run for more than 4 s by now, but the Field has been open for less than 1, so
    // its step at 1 is not due and the new joystick is still at rest.
    EXPECT_EQ(Stick(), glm::vec2(0, 0)) << "timed from the Field's opening, not the script's start";
    RunFor(0.5);
    EXPECT_EQ(Stick(), glm::vec2(0, 1));
    RunFor(2.0);
    EXPECT_EQ(Stick(), glm::vec2(0, 1)) << "the second Field section waits for the Field to open again";

    // Loading the scene that is already open counts as a new opening, which is what the second
    // Field section waits for.
    Open("Field"); // play again
    RunFor(0.75);
    EXPECT_EQ(Stick(), glm::vec2(-1, 0));
    RunFor(1.0);
    EXPECT_EQ(Stick(), glm::vec2(0, -1)) << "a step without a scene stays in its section's opening";
    // One section is left and its scene is not open, so the script is waiting, not finished.
    EXPECT_FALSE(script->Finished());
    EXPECT_EQ(script->AwaitedScene(), "Menu");

    Open("Menu");
    RunFor(0.35);
    EXPECT_EQ(Stick(), glm::vec2(0.5f, 0.5f));
    EXPECT_TRUE(script->Finished());
}

TEST_F(InputScriptScenesTest, StepsWhoseSceneClosedBeforeTheirTimeAreSkippedNotPlayedInTheNextScene)
{
    LogCapture log;
    // In the Menu's first second the repeat is due at 0.2 and 0.7, while the steps at 5 and 6 are
    // still to come when the Field opens.
    Play(R"({"steps": [
        {"at": 0.2, "click": "Canvas/Ok", "every": 0.5},
        {"at": 5, "stick": [1, 0]},
        {"at": 6, "click": "Canvas/Ok"},
        {"scene": "Field", "at": 0.5, "stick": [0, 1]}]})");
    int menuClicks = 0;
    Subscription menuOk =
        world->FindByPath("Canvas/Ok")->GetComponent<Button>()->OnClick().Subscribe([&] { ++menuClicks; });
    RunFor(1.0);
    EXPECT_EQ(menuClicks, 2) << "the repeat presses in its own scene";

    Open("Field");
    // Counted apart from menuClicks, because the Field's button has the same path but is another
    // object.
    int fieldClicks = 0;
    Subscription fieldOk =
        world->FindByPath("Canvas/Ok")->GetComponent<Button>()->OnClick().Subscribe([&] { ++fieldClicks; });
    // Ten seconds go well past 5 and 6 on either scene's clock, so a left-over Menu step would
    // have had its chance to play.
    RunFor(10.0);
    EXPECT_EQ(fieldClicks, 0) << "neither the repeat nor the late click follows into another scene";
    EXPECT_EQ(Stick(), glm::vec2(0, 1)) << "the Field's own step plays; the Menu's stick step does not";
    // Two lines, for the steps at 5 and 6. The repeat had already pressed, so its end is not
    // logged as a skip.
    EXPECT_EQ(log.Count("Input script: the step at "), 2u);
    EXPECT_TRUE(log.Contains("its scene closed before its time"));
    EXPECT_TRUE(script->Finished());
}

TEST_F(InputScriptScenesTest, NewStepsStartAfreshInTheSceneOpenThenOnTheirOwnClock)
{
    Play(R"({"steps": [
        {"at": 0.2, "click": "Canvas/Ok", "every": 0.5},
        {"at": 0.3, "stick": [0, 1]},
        {"at": 30, "stick": [-1, 0]}]})");
    int menuClicks = 0;
    Subscription menuOk =
        world->FindByPath("Canvas/Ok")->GetComponent<Button>()->OnClick().Subscribe([&] { ++menuClicks; });
    RunFor(2.0);
    // Presses at 0.2, 0.7, 1.2 and 1.7. ASSERT, because the check after the reset relies on this
    // count standing still.
    ASSERT_EQ(menuClicks, 4);

    dir.Write("next.json", R"({"steps": [
        {"at": 3, "stick": [1, 0]},
        {"scene": "Field", "at": 0.5, "stick": [0, -1]},
        {"scene": "Menu", "at": 0.5, "stick": [-1, 0]}]})");
    std::string error;
    auto next = InputScript::Read(dir.Path() / "next.json", error);
    ASSERT_TRUE(next) << error;
    // Replaces the steps of a script that is already running, with the repeat still active and the
    // step at 30 not yet played.
    script->SetSteps(std::move(*next));
    EXPECT_FALSE(script->Finished());
    EXPECT_EQ(script->StepsLeft(), 3u) << "the old steps are gone, played or not";

    // The new clock is still short of 3 after this run. On the old one, near 2 at the reset, the
    // step at 3 would have played already, so the stick must still hold the old (0, 1).
    RunFor(2.8);
    EXPECT_EQ(menuClicks, 4) << "the old repeat ends with its steps";
    EXPECT_EQ(Stick(), glm::vec2(0, 1)) << "timed from the new steps' start, not the script's first";
    RunFor(0.4);
    EXPECT_EQ(Stick(), glm::vec2(1, 0)) << "the steps above any scene play in the scene open at the reset";

    Open("Field");
    RunFor(0.3);
    EXPECT_EQ(Stick(), glm::vec2(0, 0));
    RunFor(0.3);
    EXPECT_EQ(Stick(), glm::vec2(0, -1)) << "a section waits for the next opening after the reset";
    // The Menu was already open at the reset, but a section that names a scene waits for an
    // opening after it, so this one plays only now.
    Open("Menu");
    RunFor(0.6);
    EXPECT_EQ(Stick(), glm::vec2(-1, 0));
    EXPECT_TRUE(script->Finished());
    RunFor(30.0);
    EXPECT_EQ(Stick(), glm::vec2(-1, 0)) << "the replaced step at 30 s never plays";
}

} // namespace
