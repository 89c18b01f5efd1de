// A hook that throws ends only that call: the log names the object and the
// hook, the thrower keeps getting its other calls, the rest of the scene keeps
// running, and a destroy that meets a throwing hook still completes.
#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorBehaviour.h"
#include "engine/animation/AnimatorBehaviourRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/ObservableValue.h"
#include "engine/input/UiDriver.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace
{

// The hook the thrower fails in; read from its very first hook on.
std::string& FailIn()
{
    // The function-local static is built on first call and lives for the whole run, so the name
    // set by one test stays until the next test overwrites it.
    static std::string hook;
    return hook;
}

// The match is on the exact string and is never reset, so a hook that runs once a frame throws on
// each of those frames, not just the first. The "boom" text comes back at the end of the expected
// log lines.
void FailIfAsked(const std::string& hook)
{
    if (hook == FailIn())
    {
        throw std::runtime_error("boom");
    }
}

// The rest of the scene: counts its frames and publishes the count.
class Bystander : public Component
{
  public:
    int updates = 0;
    // Each frame publishes a new number (1, 2, 3 and so on), so no update is dropped as an
    // unchanged value and subscribers can be checked for gaps.
    ObservableValue<int> frames{0};
    void OnUpdate() override { frames.Set(++updates); }
};

class Thrower : public Component
{
  public:
    Ref<Bystander> bystander;
    Ref<Button> button;
    int updates = 0;
    int lateUpdates = 0;

    void OnCreated() override { FailIfAsked("OnCreated"); }
    void OnEnabled() override { FailIfAsked("OnEnabled"); }
    void OnStart() override
    {
        // Both subscriptions are made before OnStart's own chance to throw. In the "OnStart" case
        // they are therefore already in place, ahead of the ones the test adds later.
        Own(bystander->frames.Subscribe(
            [](int frame)
            {
                // Subscribing hands over the current value at once, which is 0 during the first
                // start. Throwing on it would fail inside the thrower's own start, whereas the
                // expected log line names the bystander's OnUpdate.
                if (frame > 0) // not while subscribing
                {
                    FailIfAsked("value subscriber");
                }
            }));
        Own(button->OnClick().Subscribe([] { FailIfAsked("click subscriber"); }));
        FailIfAsked("OnStart");
    }
    void OnUpdate() override
    {
        // Counted before the possible throw, so a call that fails still counts and the total is
        // the same in all cases.
        ++updates;
        FailIfAsked("OnUpdate");
    }
    void OnLateUpdate() override
    {
        ++lateUpdates;
        FailIfAsked("OnLateUpdate");
    }
    void OnPhysicsStep() override { FailIfAsked("OnPhysicsStep"); }
    void OnTriggerEnter(Collider&) override { FailIfAsked("OnTriggerEnter"); }
    void OnTriggerStay(Collider&) override { FailIfAsked("OnTriggerStay"); }
    void OnTriggerExit(Collider&) override { FailIfAsked("OnTriggerExit"); }
    void OnDisabled() override { FailIfAsked("OnDisabled"); }
    void OnDestroyed() override { FailIfAsked("OnDestroyed"); }
    // Not an engine hook: it is reached by its registered operation name, from the event at time 0
    // of the looping clip in Pinger.json.
    void Ping() { FailIfAsked("Ping"); }
};

// Sits after the thrower on its object: its hooks must still come.
class Witness : public Component
{
  public:
    // Points at a counter owned by the test, because the component itself is gone when the count
    // is read. It must be set before the object is destroyed, since OnDestroyed writes through it
    // unchecked.
    int* destroyedCalls = nullptr;
    void OnDestroyed() override { ++*destroyedCalls; }
};

// Attached through the controller file by its registered name rather than added to the object,
// which is why its failure is logged under the Animator and not under a type of its own.
class FailingBehaviour : public AnimatorBehaviour
{
  public:
    void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { FailIfAsked("OnStateEnter"); }
};

// Runs for each test of the fixture. The names given here are the ones the expected log lines show
// in brackets, and "Ping" has to be registered as an operation for the animation event to find it.
void RegisterTypes()
{
    RegisterPhysicsTypes();
    RegisterSimulationTypes();
    RegisterUiTypes();
    auto& registry = TypeRegistry::Global();
    registry.Component<Bystander>("HookFailBystander");
    registry.Component<Thrower>("HookFailThrower").Operation("Ping", &Thrower::Ping);
    registry.Component<Witness>("HookFailWitness");
    AnimatorBehaviourRegistry::Register<FailingBehaviour>("HookFailBehaviour");
}

struct Case
{
    // Compared with the names passed to FailIfAsked, and also used to build the test's name.
    const char* failIn;
    const char* logLine; // the whole line, exactly
};

class HookFailure : public ::testing::TestWithParam<Case>
{
  protected:
    // The members are already built when this body runs, so the world exists before its controller
    // file does. That is enough, because the file is first asked for in SetController.
    HookFailure()
    {
        RegisterTypes();
        dir.Write("animators/Pinger.json", R"({
            "clips": [{"name": "idle", "length": 1, "loop": true, "events": [{"time": 0, "operation": "Ping"}]}],
            "layers": [{"states": [{"name": "Idle", "clip": "idle", "behaviours": [{"type": "HookFailBehaviour"}]}]}]})");
        world.AddSystem<PhysicsSystem>(world);
        AddUiSystems(world);
    }

    // Declared before the world because members are built in this order: the world takes its asset
    // folder from the directory, and is torn down before it.
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

TEST_P(HookFailure, IsLoggedAndEndsOnlyThatCall)
{
    // Has to come before the thrower is added, because OnCreated and OnEnabled run inside
    // AddComponent.
    FailIn() = GetParam().failIn;
    LogCapture log;

    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    SceneObject& press = world.CreateObject("Press", &canvas.GetTransform());
    press.AddComponent<RectTransform>().PinTo(glm::vec2(0.0f), glm::vec2(200, 100), glm::vec2(100, 100));
    Button& button = press.AddComponent<Button>();

    Bystander& bystander = world.CreateObject("Bystander").AddComponent<Bystander>();

    // Neither this sphere nor the thrower's is given a position, so the two triggers overlap from
    // the start and enter and stay are raised once physics steps run.
    world.CreateObject("Zone").AddComponent<SphereCollider>().isTrigger = true;
    SceneObject& object = world.CreateObject("Thrower");
    object.AddComponent<SphereCollider>().isTrigger = true;
    object.AddComponent<Animator>().SetController("Pinger");
    Thrower& thrower = object.AddComponent<Thrower>();
    // Set after created and enabled have run, which is early enough: the references are first read
    // in OnStart, during the first frame.
    thrower.bystander = Ref<Bystander>(bystander);
    thrower.button = Ref<Button>(button);
    int witnessDestroyed = 0;
    // Added after the thrower, so a throw in the thrower's OnDestroyed would show here if it cut
    // the destroy short.
    object.AddComponent<Witness>().destroyedCalls = &witnessDestroyed;

    // Every hook of the thrower gets its turn: frames inside the zone, a click,
    // frames outside it, then the destroy. The test's own subscribers come after
    // the thrower's, which subscribed in its start.
    world.RunFrames(1);
    // Subscribing after one frame delivers the current value 1 at once. The 3 + 4 + 2 frames that
    // follow bring 2 to 10, which gives the full list checked at the end.
    std::vector<int> seenByLaterSubscriber;
    auto later = bystander.frames.Subscribe([&](int v) { seenByLaterSubscriber.push_back(v); });
    int clicksSeenLater = 0;
    auto laterClick = button.OnClick().Subscribe([&] { ++clicksSeenLater; });
    world.RunFrames(3);
    UiDriver driver(world);
    EXPECT_TRUE(driver.Click("Canvas/Press"));
    // The test's click subscriber comes after the thrower's, so a count of 1 shows that a throw in
    // the earlier one did not stop the later one.
    EXPECT_EQ(clicksSeenLater, 1);
    // Ten units away the spheres no longer touch, so a physics step within the next frames raises
    // OnTriggerExit.
    object.GetTransform().SetPosition(glm::vec3(10, 0, 0));
    world.RunFrames(4);
    // 1 + 3 + 4 frames make 8; the click adds none. The counts are read here because the thrower
    // may not be touched after the destroy.
    EXPECT_EQ(thrower.updates, 8) << "the thrower's other calls keep coming";
    EXPECT_EQ(thrower.lateUpdates, 8);
    // Taken before the destroy, since afterwards the handle is the only valid way to ask about the
    // object.
    Ref<SceneObject> handle = object.Handle();
    world.Destroy(object);
    EXPECT_FALSE(handle) << "a destroy that meets a throwing hook still completes";
    EXPECT_EQ(witnessDestroyed, 1);
    world.RunFrames(2);

    EXPECT_EQ(bystander.updates, 10) << "the rest of the scene keeps running";
    EXPECT_EQ(seenByLaterSubscriber, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
        << "subscribers after a failing one are still told";
    // At least one, not exactly one: a hook such as OnCreated runs once, while OnUpdate throws on
    // each of its eight calls.
    EXPECT_GE(log.Count(GetParam().logLine), 1u) << "the log says which object and which hook";
    for (const std::string& line : log.Lines())
    {
        // Lines without the word "failed" pass. This catches a second failure set off by the
        // first, for example a later hook that breaks because an earlier one was cut short.
        EXPECT_TRUE(line.find("failed") == std::string::npos || line == GetParam().logLine)
            << "only the asked-for failure is reported: " << line;
    }
}

// A failing subscriber is reported under the object and hook that published the value, not under
// the thrower that subscribed. A failing operation also says what called it.
INSTANTIATE_TEST_SUITE_P(
    EveryHook, HookFailure,
    ::testing::Values(Case{"OnCreated", R"(OnCreated failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnEnabled", R"(OnEnabled failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnStart", R"(OnStart failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnUpdate", R"(OnUpdate failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnLateUpdate", R"(OnLateUpdate failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnPhysicsStep", R"(OnPhysicsStep failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnTriggerEnter", R"(OnTriggerEnter failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnTriggerStay", R"(OnTriggerStay failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnTriggerExit", R"(OnTriggerExit failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnDisabled", R"(OnDisabled failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"OnDestroyed", R"(OnDestroyed failed on "Thrower" (HookFailThrower): boom)"},
                      Case{"Ping",
                           R"(Ping failed on "Thrower" (HookFailThrower) from an animation event: boom)"},
                      Case{"OnStateEnter", R"(OnStateEnter failed on "Thrower" (Animator): boom)"},
                      Case{"value subscriber",
                           R"(A subscriber failed in OnUpdate on "Bystander" (HookFailBystander): boom)"},
                      Case{"click subscriber",
                           R"(A subscriber failed in OnPointerClick on "Canvas/Press" (Button): boom)"}),
    [](const auto& info)
    {
        std::string name = info.param.failIn;
        // Test names may not contain spaces, so "value subscriber" becomes "valuesubscriber".
        std::erase(name, ' ');
        return name;
    });

} // namespace
