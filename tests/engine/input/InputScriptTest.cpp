// A recorded player: the script file's faults are named with their place, and a played script
// moves the stick and presses buttons at its times, through the real routing.
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace
{

TEST(InputScriptTest, AFaultyScriptIsNamedWithTheFileAndThePathOfTheFault)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"steps": [)", "script.json: /: invalid JSON"},
        {R"({"moves": []})", "script.json: /: expected an object with \"steps\""},
        {R"({"steps": [], "speed": 2})", "script.json: /speed: unknown key \"speed\""},
        {R"({"steps": [{"stick": [1, 0]}]})", "script.json: /steps/0: a step needs \"at\""},
        {R"({"steps": [{"at": -1, "stick": [1, 0]}]})", "script.json: /steps/0/at: a step cannot come before the start"},
        {R"({"steps": [{"at": 1, "stick": [1]}]})", "script.json: /steps/0/stick: expected [horizontal, vertical]"},
        {R"({"steps": [{"at": 1, "stick": [1, 0], "click": "A"}]})", "script.json: /steps/0: a step is either"},
        {R"({"steps": [{"at": 1}]})", "script.json: /steps/0: a step is either"},
        {R"({"steps": [{"at": 1, "stick": [0, 1], "every": 2}]})", "script.json: /steps/0: only a click repeats"},
        {R"({"steps": [{"at": 1, "click": "A", "every": 0}]})", "script.json: /steps/0/every: a click cannot repeat"},
        {R"({"steps": [{"at": 3, "click": "A"}, {"at": 2, "click": "B"}]})", "script.json: /steps/1: steps are in time order"},
        {R"({"steps": [{"at": 1, "press": "A"}]})", "script.json: /steps/0/press: unknown key \"press\""},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases)
    {
        dir.Write("script.json", c.text);
        std::string error;
        EXPECT_FALSE(InputScript::Read(dir.Path() / "script.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }

    std::string error;
    EXPECT_FALSE(InputScript::Read(dir.Path() / "missing.json", error));
    EXPECT_NE(error.find("missing.json: cannot be read"), std::string::npos) << error;
}

class InputScriptPlayTest : public ::testing::Test
{
  protected:
    InputScriptPlayTest()
    {
        SceneObject& stick = t.Box("Joystick", 0, 960, 1080, 960);
        joystick = &stick.AddComponent<Joystick>();
        joystick->useKeyboard = false;
        joystick->useController = false;
        SceneObject& ok = t.Box("Ok", 100, 100, 300, 120);
        ok.AddComponent<Image>();
        auto& button = ok.AddComponent<Button>();
        button.Own(button.OnClick().Subscribe([this] { ++clicks; }));
    }

    InputScript& Play(const std::string& text)
    {
        dir.Write("script.json", text);
        std::string error;
        auto steps = InputScript::Read(dir.Path() / "script.json", error);
        EXPECT_TRUE(steps) << error;
        InputScript& script = t.world.CreateObject("Script").AddComponent<InputScript>();
        script.SetSteps(steps ? std::move(*steps) : std::vector<InputScript::Step>{});
        return script;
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
    EXPECT_EQ(clicks, 4);
    EXPECT_FALSE(log.Contains("Canvas/Gone")) << "a repeated click misses quietly";
}

} // namespace
