// Whatever makes an object during a frame, its components are created, enabled
// and started before any physics step, trigger callback, animation event or
// frame update reaches them; and an object dropped inside a trigger range is
// reported at the first physics step after its start, not later.
#include "engine/SimulationTypes.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace
{

// What happened to the dropped probe. Only the first call of each hook is
// noted, so the list reads as "what reached it first".
struct ProbeRecord
{
    std::vector<std::string> firstCalls;
    int64_t firstStepAfterStart = -1; // index of the physics step that follows its start
    int64_t rangeSawItAtStep = -1;    // the step in which the range was told it entered
    bool startedWhenRangeSawIt = false;
};

ProbeRecord& Record()
{
    static ProbeRecord record;
    return record;
}

int64_t StepsSoFar(World& world)
{
    return static_cast<int64_t>(world.GetSystem<PhysicsSystem>()->StepCount());
}

class Probe : public Component
{
  public:
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override
    {
        Note("start");
        Record().firstStepAfterStart = StepsSoFar(GetWorld());
    }
    void OnPhysicsStep() override { Note("physics"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnTriggerEnter(Collider&) override { Note("enter"); }
    void Ping() { Note("event"); }

  private:
    static void Note(const std::string& what)
    {
        auto& calls = Record().firstCalls;
        if (std::find(calls.begin(), calls.end(), what) == calls.end())
        {
            calls.push_back(what);
        }
    }
};

// A pick-up range: already running when the probe lands in it.
class Range : public Component
{
  public:
    void OnTriggerEnter(Collider& other) override
    {
        const Probe* probe = other.Object().GetComponent<Probe>();
        if (probe && Record().rangeSawItAtStep < 0)
        {
            Record().rangeSawItAtStep = StepsSoFar(GetWorld());
            Record().startedWhenRangeSawIt = probe->HasStarted();
        }
    }
};

// Drops one probe from the place `site` names, at the first chance it gets there.
class Dropper : public Component
{
  public:
    std::string site;
    TemplateRef<SceneObject> probe;

    void OnStart() override
    {
        Drop("Start");
        if (site == "Routine")
        {
            StartRoutine(DropNextFrame());
        }
    }
    void OnPhysicsStep() override { Drop("PhysicsStep"); }
    void OnTriggerEnter(Collider&) override { Drop("TriggerCallback"); }
    void OnUpdate() override
    {
        Drop("Update");
        Drop("SceneLoad");
        Drop("SceneLoadAsync");
    }
    void OnLateUpdate() override { Drop("LateUpdate"); }
    void Ping() { Drop("AnimationEvent"); }

  private:
    Task<void> DropNextFrame()
    {
        co_await NextFrame(GetWorld().Routines(), DestroyToken());
        Drop("Routine");
    }

    void Drop(const std::string& here)
    {
        if (here != site || dropped_)
        {
            return;
        }
        dropped_ = true;
        if (site == "SceneLoad")
        {
            GetWorld().LoadScene("Dropped");
        }
        else if (site == "SceneLoadAsync")
        {
            GetWorld().LoadSceneAsync("Dropped");
        }
        else
        {
            GetWorld().Instantiate(probe, glm::vec3(0.0f));
        }
    }

    bool dropped_ = false;
};

void RegisterTypes()
{
    RegisterPhysicsTypes();
    RegisterSimulationTypes();
    auto& registry = TypeRegistry::Global();
    registry.Component<Probe>("StartFirstProbe").Operation("Ping", &Probe::Ping);
    registry.Component<Range>("StartFirstRange");
    registry.Component<Dropper>("StartFirstDropper")
        .Field("site", &Dropper::site)
        .Field("probe", &Dropper::probe)
        .Operation("Ping", &Dropper::Ping);
}

// Every object here sits at the origin: the probe lands inside the range and
// the dropper's own trigger. The clip fires "Ping" as it starts.
constexpr const char* kRange = R"({"name": "Range", "components": [
    {"type": "SphereCollider", "radius": 2, "isTrigger": true}, {"type": "StartFirstRange"}]})";

class StartComesFirst : public ::testing::TestWithParam<const char*>
{
  protected:
    StartComesFirst()
    {
        RegisterTypes();
        Record() = {};
        dir.Write("scenes/build.json", R"({"scenes": ["Arena", "Dropped"]})");
        dir.Write("animators/Pinger.json", R"({
            "clips": [{"name": "idle", "length": 1, "loop": true, "events": [{"time": 0, "operation": "Ping"}]}],
            "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})");
        dir.Write("templates/Probe.json", R"({"root": {"name": "Probe", "components": [
            {"type": "SphereCollider", "radius": 0.5, "isTrigger": true},
            {"type": "Animator", "controller": "Pinger"}, {"type": "StartFirstProbe"}]}})");
        dir.Write("scenes/Arena.json", fmt::format(R"({{"objects": [{0}, {{"name": "Dropper", "components": [
            {{"type": "SphereCollider", "radius": 0.5, "isTrigger": true}},
            {{"type": "Animator", "controller": "Pinger"}},
            {{"type": "StartFirstDropper", "site": "{1}", "probe": {{"template": "Probe"}}}}]}}]}})",
                                                   kRange, GetParam()));
        dir.Write("scenes/Dropped.json",
                  fmt::format(R"({{"objects": [{0}, {{"template": "Probe"}}]}})", kRange));
    }

    testsupport::TempDir dir;
    // Two physics steps in every frame, so "between steps" happens each frame.
    World world{WorldSettings{.assetDir = dir.Path(), .fixedStep = 0.02, .frameDuration = 0.04}};
};

TEST_P(StartComesFirst, DroppedObjectStartsBeforeAnythingReachesItAndIsSeenAtTheNextStep)
{
    world.AddSystem<PhysicsSystem>(world);
    const LoadResult loaded = world.LoadScene("Arena");
    ASSERT_TRUE(loaded) << loaded.error;
    world.RunFrames(5);

    const ProbeRecord& record = Record();
    ASSERT_GE(record.firstCalls.size(), 3u) << "the probe was never dropped or never started";
    EXPECT_EQ(std::vector<std::string>(record.firstCalls.begin(), record.firstCalls.begin() + 3),
              (std::vector<std::string>{"created", "enabled", "start"}))
        << "everything it got, in order: " << fmt::format("{}", fmt::join(record.firstCalls, ", "));
    for (const char* later : {"physics", "enter", "event", "update", "late"})
    {
        EXPECT_NE(std::find(record.firstCalls.begin(), record.firstCalls.end(), later),
                  record.firstCalls.end())
            << later << " never reached the probe";
    }
    EXPECT_TRUE(record.startedWhenRangeSawIt);
    EXPECT_EQ(record.rangeSawItAtStep, record.firstStepAfterStart)
        << "the range is told at the first physics step after the probe's start";
}

INSTANTIATE_TEST_SUITE_P(FromEveryPhase, StartComesFirst,
                         ::testing::Values("Start", "PhysicsStep", "TriggerCallback", "Update", "Routine",
                                           "AnimationEvent", "LateUpdate", "SceneLoad", "SceneLoadAsync"),
                         [](const auto& info) { return std::string(info.param); });

// Enabled by a sibling's trigger callback in the middle of a dispatch: the rest
// of that dispatch must not reach it before its start.
TEST(StartComesFirstMidDispatch, ComponentEnabledByATriggerCallbackWaitsForItsStart)
{
    struct Listener : Component
    {
        std::vector<std::string> calls;
        void OnStart() override { calls.push_back("start"); }
        void OnTriggerEnter(Collider&) override { calls.push_back("enter"); }
        void OnTriggerStay(Collider&) override { calls.push_back("stay"); }
    };
    struct Enabler : Component
    {
        Listener* listener = nullptr;
        void OnTriggerEnter(Collider&) override { listener->SetEnabled(true); }
    };
    World world;
    world.AddSystem<PhysicsSystem>(world);
    world.CreateObject("Zone").AddComponent<SphereCollider>().isTrigger = true;
    SceneObject& walker = world.CreateObject("Walker");
    walker.GetTransform().SetPosition(glm::vec3(5, 0, 0));
    walker.AddComponent<SphereCollider>();
    Enabler& enabler = walker.AddComponent<Enabler>();
    Listener& listener = walker.AddComponent<Listener>();
    listener.SetEnabled(false);
    enabler.listener = &listener;
    world.StepWith(0.02);

    walker.GetTransform().SetPosition(glm::vec3(0.0f));
    world.StepWith(0.04); // the enter, then a second step with the walker still inside
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"start", "stay"}));
}

} // namespace
