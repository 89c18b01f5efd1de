/*
 * Runs small worlds frame by frame and checks which component hooks are called, and in what order.
 * Recorders write a note such as "a:update" into one journal shared by the whole process, so it is
 * cleared before each fixture test and again between the phases of a test. Other tests define
 * small components or systems of their own that add, destroy or count from inside a callback. Many
 * expected lists depend on how many frames have already run, because this decides whether a frame
 * contains a physics step.
 */
#include "SceneTestTypes.h"

#include "engine/core/Preferences.h"
#include "engine/routine/RoutineScheduler.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using scenetest::Journal;
using scenetest::Recorder;

namespace
{

class LifecycleTest : public ::testing::Test
{
protected:
    // The journal outlives each test, so notes from the one before would otherwise end up in the
    // first comparison.
    void SetUp() override
    {
        scenetest::RegisterTypes();
        Journal().clear();
    }
    World world;
};

Recorder& AddRecorder(SceneObject& object, const std::string& label)
{
    auto& r = object.AddComponent<Recorder>();
    r.label = label; // set after created ran; created notes use the default label
    return r;
}

TEST_F(LifecycleTest, HooksRunInLifeOrderAndUpdatesWaitForStart)
{
    SceneObject& object = world.CreateObject("A");
    AddRecorder(object, "a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r:created", "r:enabled"}));
    Journal().clear();

    // 1/60 s frames against 0.02 s physics steps: the first frame has no physics step.
    world.RunFrames(2);
    // The second frame brings game time to 2/60 = 0.033 s, past the first step at 0.02 s. Its
    // physics note comes before its update.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:start", "a:update", "a:late", "a:physics", "a:update", "a:late"}));
    Journal().clear();

    // Disabled and destroyed run inside this call, without waiting for another frame.
    world.Destroy(object);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a:disabled", "a:destroyed"}));
}

TEST_F(LifecycleTest, InactiveObjectsWaitForTheirStartAndGetNoUpdates)
{
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
    // Switched off before the recorder is added, so the component is born under an inactive parent
    // and gets created but not enabled.
    parent.SetActive(false);
    Journal().clear();
    AddRecorder(child, "c");
    world.RunFrames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r:created"})) << "no enable, start or update while inactive";
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag is untouched by its parent; hooks follow the combined state, which is
    // false here.
    EXPECT_TRUE(child.ActiveSelf());

    Journal().clear();
    parent.SetActive(true);
    world.RunFrames(1); // the fourth frame has a physics step, which comes after the start
    // After three frames (0.05 s) two steps are done, and the fourth reaches 0.067 s, which adds
    // exactly one more.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c:enabled", "c:start", "c:physics", "c:update", "c:late"}));

    Journal().clear();
    parent.SetActive(false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"c:disabled"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsOnceTheUpdatePassIsOver)
{
    struct Adder : Component
    {
        bool added = false;
        void OnUpdate() override
        {
            if (!added)
            {
                added = true;
                // Created and enabled run inside AddComponent, before the label is set, so they
                // are noted as "r"; start comes later and uses the new label.
                Object().AddComponent<Recorder>().label = "late-comer";
            }
        }
    };
    SceneObject& object = world.CreateObject("A");
    object.AddComponent<Adder>();
    Journal().clear();
    world.RunFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r:created", "r:enabled", "late-comer:start", "late-comer:late"}))
        << "no update in the frame it was added; started before the rest of the frame reaches it";
    Journal().clear();
    world.RunFrames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"late-comer:physics", "late-comer:update", "late-comer:late"}));
}

TEST_F(LifecycleTest, DestroyingDuringCallbacksIsSafeAndReadsAsGoneAtOnce)
{
    // Each killer destroys the next object (and itself) from inside its update;
    // the victim's handle must be empty right away and its update must not run.
    struct Killer : Component
    {
        Ref<SceneObject> victim;
        bool victimGoneAtOnce = false;
        int updates = 0;
        void OnUpdate() override
        {
            ++updates;
            // Empty once the target has been destroyed, so a killer whose victim is already gone
            // does nothing.
            if (SceneObject* v = victim.Get())
            {
                GetWorld().Destroy(*v);
                victimGoneAtOnce = !victim.IsAlive();
                // Destroys the object whose update is still running. The call returns normally, so
                // the component's memory has to last at least until then.
                GetWorld().Destroy(Object());
            }
        }
    };
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    SceneObject& bChild = world.CreateObject("BChild", &b.GetTransform());
    auto& killer = a.AddComponent<Killer>();
    auto& victimKiller = b.AddComponent<Killer>();
    AddRecorder(bChild, "child");
    // The two killers point at each other, so whichever updates first takes both objects down, and
    // the child goes along with B.
    killer.victim = b.Handle();
    victimKiller.victim = a.Handle();
    Ref<Killer> killerRef(killer);
    Ref<SceneObject> childRef = bChild.Handle();

    world.RunFrames(1);
    EXPECT_FALSE(killerRef.IsAlive());
    EXPECT_FALSE(childRef.IsAlive()) << "children go with their parent";
    EXPECT_EQ(world.LiveObjectCount(), 0u);
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "child:destroyed"), Journal().end());
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "child:update"), 0)
        << "a destroyed child gets no more updates";
    world.RunFrames(2); // reclaimed memory must not be touched again (ASan)
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsItsObject)
{
    SceneObject& object = world.CreateObject("A");
    auto& first = AddRecorder(object, "first");
    AddRecorder(object, "second");
    world.RunFrames(1);
    Journal().clear();
    Ref<Recorder> firstRef(first);
    // Destroying by component runs the hooks of that one only; the second recorder of the same
    // type stays and becomes the one GetComponent finds.
    world.Destroy(first);
    EXPECT_FALSE(firstRef.IsAlive());
    ASSERT_NE(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(object.GetComponent<Recorder>()->label, "second");
    world.RunFrames(1);
    // The second frame contains a physics step that has no bearing here, so its note is removed
    // before comparing.
    std::erase(Journal(), "second:physics");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first:disabled", "first:destroyed", "second:update", "second:late"}));
}

TEST_F(LifecycleTest, DestroyTokenCancelsRoutinesOwnedByTheComponent)
{
    struct Waiter : Component
    {
        int* ticks = nullptr;
        void OnStart() override { StartRoutine(Loop()); }
        Task<void> Loop()
        {
            // The loop has no exit of its own, so the routine can end only by being cancelled when
            // its component is destroyed.
            while (true)
            {
                co_await NextFrame(GetWorld().Routines());
                ++*ticks;
            }
        }
    };
    int ticks = 0;
    SceneObject& object = world.CreateObject("A");
    object.AddComponent<Waiter>().ticks = &ticks;
    world.RunFrames(3);
    const int before = ticks;
    // Makes sure the routine really ran; otherwise the later check for equal counts would pass
    // with zero on both sides.
    EXPECT_GE(before, 1);
    world.Destroy(object);
    world.RunFrames(3);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST(FrameLoop, FixedStepsFollowAccumulatedGameTime)
{
    struct Counter : WorldSystem
    {
        int steps = 0;
        void FixedStep() override { ++steps; }
    };
    struct Case
    {
        double timeScale;
        double seconds;
        int steps;
    };
    // Steps come every 0.02 s of scaled time: 1 s at scale 0.5 is 0.5 s of game time and so 25
    // steps, while 0.5 s at scale 2 is 1 s and so 50.
    for (const Case& c : {Case{1.0, 1.0, 50}, Case{0.5, 1.0, 25}, Case{2.0, 0.5, 50}})
    {
        // A new world for each case, so that clock and leftover step time start from zero.
        World world;
        world.SetTimeScale(c.timeScale);
        auto& counter = world.AddSystem<Counter>();
        world.RunFor(c.seconds);
        EXPECT_EQ(counter.steps, c.steps) << "time scale " << c.timeScale;
        EXPECT_NEAR(world.Time().Now(), c.seconds * c.timeScale, 1e-9);
    }
}

} // namespace
