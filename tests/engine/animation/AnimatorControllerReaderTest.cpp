/*
 * Feeds controller JSON to the animator system and checks what loading makes of it. A good file
 * yields a controller and an empty error; a bad one yields no controller and a message with the
 * file, the JSON path of the fault and the reason. Some tests call Load directly, others give the
 * name to an Animator, run frames and read the captured log, since both routes have to report the
 * same fault.
 */
#include "AnimatorTestTypes.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Joins the test base with the shared animator fixture, from which the tests take `world()`,
// `dir()` and `WriteController`.
class AnimatorControllerReaderTest : public ::testing::Test, public animtest::AnimatorFixture
{
};

// A good controller to break one piece at a time: extras go into the first layer, its first state, the top.
std::string Controller(const std::string& layerExtras, const std::string& stateExtras = "",
                       const std::string& top = "")
{
    // The extras are pasted in as raw text, so each has to begin with a comma. `stateExtras` lands
    // inside the Idle object just before its closing brace, `layerExtras` after the states array,
    // and `top` after the layers array. With all three empty the result is a valid controller with
    // the states Idle and Walk.
    return R"({
      "parameters": [{"name": "Speed_f", "kind": "float"}, {"name": "Shoot_b", "kind": "bool"}],
      "clips": [{"name": "c", "length": 1, "loop": true}],
      "layers": [{"states": [{"name": "Idle", "clip": "c")" +
           stateExtras + R"(}, {"name": "Walk", "clip": "c"}])" + layerExtras + "}]" + top + "}";
}

TEST_F(AnimatorControllerReaderTest, AGoodControllerLoads)
{
    WriteController("Good", Controller(R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [
        {"parameter": "Speed_f", "op": "greater", "value": 0.1}]}])"));
    const auto& load = AnimatorSystem::Of(world()).Load("Good");
    // Checked before the pointer, so that a failed load prints its message before the assertion
    // below stops the test.
    EXPECT_EQ(load.error, "");
    ASSERT_NE(load.controller, nullptr);
    EXPECT_EQ(load.controller->layers[0].states.size(), 2u);
}

// Breaks one thing per case and expects the whole log line, so the JSON path is pinned as well as
// the wording. A failed load must also leave the Animator usable as an empty one.
TEST_F(AnimatorControllerReaderTest, BadControllersNameTheFileAndPlace)
{
    struct Case
    {
        const char* what;
        std::string json;
        std::string error;
    };
    // The JSON path follows this prefix; a fault of the document as a whole has the path "/".
    const std::string file = "animators/Bad.json: ";
    // The malformed text is 12 bytes long, so its end is met at byte 13. In the unknown clip case
    // the extras close Idle and open a second state, Run, and the template's own brace closes that
    // one; hence the path says states/1 and Walk moves to index 2. The cases that need another
    // parameter kind, clip or state list spell out their whole JSON instead of using Controller.
    const Case cases[] = {
        {"malformed JSON", R"({"layers": [)",
         file + "/: invalid JSON at byte 13: syntax error while parsing value - unexpected end of input; "
                "expected "
                "'[', '{', or a literal"},
        {"unknown target state", Controller(R"(, "transitions": [{"from": "Idle", "to": "Jump"}])"),
         file + "/layers/0/transitions/0/to: unknown state \"Jump\""},
        {"unknown source state", Controller(R"(, "transitions": [{"from": "Fly", "to": "Walk"}])"),
         file + "/layers/0/transitions/0/from: unknown state \"Fly\""},
        {"float parameter with an int op",
         Controller(R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [
             {"parameter": "Speed_f", "op": "equals", "value": 1}]}])"),
         file + "/layers/0/transitions/0/conditions/0/op: \"equals\" does not apply to the float parameter "
                "\"Speed_f\""},
        {"bool parameter with a float op",
         Controller(R"(, "transitions": [{"from": "AnyState", "to": "Walk", "conditions": [
             {"parameter": "Shoot_b", "op": "greater", "value": 1}]}])"),
         file + "/layers/0/transitions/0/conditions/0/op: \"greater\" does not apply to the bool parameter "
                "\"Shoot_b\""},
        {"bool condition with a value",
         Controller(R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [
             {"parameter": "Shoot_b", "op": "true", "value": true}]}])"),
         file + "/layers/0/transitions/0/conditions/0/value: a bool condition takes no value: its op is "
                "\"true\" "
                "or \"false\""},
        {"unknown parameter", Controller(R"(, "transitions": [{"from": "Idle", "to": "Walk", "conditions": [
             {"parameter": "Jump_b", "op": "true"}]}])"),
         file + "/layers/0/transitions/0/conditions/0/parameter: unknown parameter \"Jump_b\""},
        {"int condition with a fraction",
         R"({"parameters": [{"name": "N", "kind": "int"}], "clips": [{"name": "c", "length": 1}],
             "layers": [{"states": [{"name": "A", "clip": "c"}], "transitions": [{"from": "A", "to": "A",
               "conditions": [{"parameter": "N", "op": "less", "value": 1.5}]}]}]})",
         file + "/layers/0/transitions/0/conditions/0/value: expected a 32-bit integer"},
        {"unknown behaviour type", Controller("", R"(, "behaviours": [{"type": "Sparkle"}])"),
         file + "/layers/0/states/0/behaviours/0/type: unknown behaviour type \"Sparkle\""},
        {"unknown behaviour field",
         Controller("", R"(, "behaviours": [{"type": "JournalBehaviour", "colour": "red"}])"),
         file + "/layers/0/states/0/behaviours/0/colour: unknown field \"colour\" of JournalBehaviour"},
        {"unknown clip", Controller("", R"(, "speed": 2}, {"name": "Run", "clip": "run")"),
         file + "/layers/0/states/1/clip: unknown clip \"run\""},
        {"speed multiplier of the wrong kind", Controller("", R"(, "speedParameter": "Shoot_b")"),
         file +
             "/layers/0/states/0/speedParameter: parameter \"Shoot_b\" is bool, a speed multiplier must be "
             "float"},
        {"unknown default state", Controller(R"(, "defaultState": "Sleep")"),
         file + "/layers/0/defaultState: unknown state \"Sleep\""},
        {"unknown key", Controller("", "", R"(, "weights": [1])"),
         file + "/weights: unknown field \"weights\""},
        {"event outside its clip",
         R"({"clips": [{"name": "c", "length": 1, "events": [{"time": 1.5, "operation": "Hit"}]}],
             "layers": [{"states": [{"name": "A", "clip": "c"}]}]})",
         file + "/clips/0/events/0/time: an event time must lie within the clip (0 to 1 seconds)"},
        {"no layers", R"({"clips": []})", file + "/: missing \"layers\""},
        {"duplicate state",
         R"({"clips": [{"name": "c", "length": 1}], "layers": [{"states": [{"name": "A", "clip": "c"},
             {"name": "A", "clip": "c"}]}]})",
         file + "/layers/0/states/1/name: a second state named \"A\" in this layer"},
        {"zero-length clip",
         R"({"clips": [{"name": "c", "length": 0}], "layers": [{"states": [{"name": "A", "clip": "c"}]}]})",
         file + "/clips/0/length: a clip must last longer than 0 seconds"},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh World per case: each loads the file once.
        World world(WorldSettings{.assetDir = dir().Path()});
        // Overwrites the previous case's Bad.json. It has to happen before SetController, as this
        // World reads the file once.
        WriteController("Bad", c.json);
        // Created inside the loop and ahead of the Animator, so it holds this case's lines and
        // misses none from the load.
        LogCapture log;
        SceneObject& object = world.CreateObject("Hero " + std::to_string(n++));
        Animator& animator = object.AddComponent<Animator>();
        animator.SetController("Bad");
        world.RunFrames(3);
        // Calls on an animator whose controller failed must do no harm: it stays not ready, with
        // no layers and a blank current state.
        animator.Play("Idle");
        animator.SetFloat("Speed_f", 1.0f);
        EXPECT_FALSE(animator.IsReady());
        EXPECT_EQ(animator.LayerCount(), 0);
        EXPECT_EQ(animator.CurrentState().name, "");
        const std::vector<std::string> lines = log.Lines();
        // The line has to match in full, but other lines may stand beside it.
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.error), lines.end())
            << "logged instead:\n"
            << testing::PrintToString(lines);
        // Asking the system again gives the same fault as was logged. A substring is enough,
        // because the stored error may hold more than this one text.
        EXPECT_NE(AnimatorSystem::Of(world).Load("Bad").error.find(c.error), std::string::npos);
    }
}

// The file has two faults, a negative clip length and a transition to a state B that does not
// exist. Reading goes on after the first, so both are reported, the clip's before the layer's.
TEST_F(AnimatorControllerReaderTest, EveryFaultOfAFileIsReportedOnceWhateverUsesIt)
{
    WriteController("Broken", R"({
      "clips": [{"name": "c", "length": -1}],
      "layers": [{"states": [{"name": "A", "clip": "c"}], "transitions": [{"from": "A", "to": "B"}]}]
    })");
    LogCapture log;
    // Three animators share the broken file over five frames, yet the log below holds exactly two
    // lines: one per fault, not one per user or per frame.
    for (int i = 0; i < 3; ++i)
    {
        world().CreateObject("Enemy").AddComponent<Animator>().SetController("Broken");
    }
    world().RunFrames(5);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "animators/Broken.json: /clips/0/length: a clip must last longer than 0 seconds",
                  "animators/Broken.json: /layers/0/transitions/0/to: unknown state \"B\"",
              }));
}

// The two failures differ in kind. A missing file is reported with its path and the root "/",
// while a name that climbs out of the folder is turned down as a name, so the message has no file
// in it.
TEST_F(AnimatorControllerReaderTest, MissingFilesAndUnsafeNamesAreLoadErrors)
{
    LogCapture log;
    world().CreateObject("A").AddComponent<Animator>().SetController("Nowhere");
    world().CreateObject("B").AddComponent<Animator>().SetController("../secrets");
    world().RunFrames(2);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"animators/Nowhere.json: /: file not found",
                                                     "animators: invalid controller name \"../secrets\""}));
}

TEST_F(AnimatorControllerReaderTest, BehaviourFieldsCannotPointAtSceneObjects)
{
    // A behaviour type with an object reference field, registered just for this case.
    struct Pointing : AnimatorBehaviour
    {
        Ref<SceneObject> target;
    };
    // The field is registered under a known name, so the load fails for the kind of the field and
    // not for an unknown key.
    AnimatorBehaviourRegistry::Register<Pointing>("PointingBehaviour").Field("target", &Pointing::target);
    WriteController("Pointing", Controller("", R"(, "behaviours": [{"type": "PointingBehaviour",
        "target": {"object": "Hero"}}])"));
    const auto& load = AnimatorSystem::Of(world()).Load("Pointing");
    // One faulty behaviour field is enough to lose the whole controller; no partly loaded one is
    // handed out.
    EXPECT_EQ(load.controller, nullptr);
    EXPECT_EQ(load.error,
              "animators/Pointing.json: /layers/0/states/0/behaviours/0/target: a state behaviour "
              "cannot refer to scene objects");
}

} // namespace
