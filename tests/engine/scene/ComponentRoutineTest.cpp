// Routines started by components: what happens to them when their component goes away from each
// phase of the frame, and routines started detached from their component that end with the scene.
// Run under the asan preset: a routine or handler touching reclaimed memory shows up there.
#include "engine/animation/AnimatorTestTypes.h"

#include "engine/input/UiDriver.h"
#include "engine/physics/PhysicsTestTypes.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace
{

// Waits a long time in a loop, the way an attack loop does. Everything it notes goes through
// `this`, so a note made after the component's memory is gone is a use after free.
class Sentry : public Component
{
  public:
    // Borrowed, and used by Note without a null check, so it must be set before the first frame
    // runs OnStart and may not be freed while the routine can still write.
    std::vector<std::string>* journal = nullptr;
    // Chooses the token for each wait. With false the wait gets an empty token, so its
    // cancellation has to come from the component owning the routine. The expected journal is the
    // same either way.
    bool cancellable = true;

    void OnStart() override { StartRoutine(Watch()); }

  private:
    // A local of the coroutine, so its destructor marks the moment the coroutine frame is freed.
    // It writes through the component, which means the frame has to go before the component's
    // memory does.
    struct Farewell
    {
        Sentry* sentry;
        ~Farewell() { sentry->Note("unwound"); }
    };

    Task<> Watch()
    {
        Farewell farewell{this};
        // Catching the cancellation does not leave the loop, so the routine goes straight on to
        // another wait. That is deliberate: a routine that ignores its cancellation must still be
        // ended, and a second resume would add another note. The 100 second delay is far longer
        // than the tests run, so "woke" should not appear.
        for (int round = 0; round < 3; ++round)
        {
            try
            {
                auto wait = Delay(GetWorld().Routines(), 100.0, cancellable ? DestroyToken() : CancellationToken{});
                co_await wait;
                Note("woke");
            }
            catch (const OperationCancelled&)
            {
                Note(IsDestroyed() ? "cancelled, destroyed" : "cancelled, alive");
            }
        }
    }

    void Note(const std::string& what) { journal->push_back(what); }
};

// Destroys its target in its late update once armed.
class LateDestroyer : public Component
{
  public:
    Ref<SceneObject> target;
    void OnLateUpdate() override
    {
        // Get gives null once the target is gone, so the later frames do nothing.
        if (SceneObject* o = target.Get())
        {
            GetWorld().Destroy(*o);
        }
    }
};

class RoutineOwnerTest : public ::testing::Test
{
  public:
    RoutineOwnerTest()
    {
        animtest::RegisterTypes();
        RegisterPhysicsTypes();
        RegisterUiTypes();
        AddUiSystems(world);
        world.AddSystem<PhysicsSystem>(world);
        dir.Write("scenes/build.json", R"({"scenes": ["First", "Second"]})");
        dir.Write("scenes/First.json", R"({"objects": []})");
        dir.Write("scenes/Second.json", R"({"objects": []})");
        // The event sits at 0.01 of a one second clip so that it comes up within the few frames
        // the destroy test steps through.
        dir.Write("animators/Signal.json", R"({
          "clips": [{"name": "c", "length": 1, "loop": false, "events": [{"time": 0.01, "operation": "Step"}]}],
          "layers": [{"states": [{"name": "S", "clip": "c"}]}]
        })");
        EXPECT_TRUE(world.LoadScene("First"));
    }

    // Leaves a sentry suspended in its first wait. The journal and the flag are set before the two
    // frames run because Watch reads them as soon as OnStart starts it. Callers get a Ref since
    // the object is about to die.
    Ref<SceneObject> MakeSentry(bool cancellable)
    {
        SceneObject& object = world.CreateObject("Sentry");
        auto& sentry = object.AddComponent<Sentry>();
        sentry.journal = &journal;
        sentry.cancellable = cancellable;
        world.RunFrames(2);
        EXPECT_EQ(world.Routines().ActiveCount(), 1u) << "the sentry is waiting";
        return object.Handle();
    }

    // The order of these members matters. The world is built from the path of dir, so dir comes
    // first, and members are destroyed in reverse, so the world goes while the journals that
    // components write to still exist.
    testsupport::TempDir dir;
    std::vector<std::string> journal;
    physicstest::Journal triggers;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

// How each phase gets to destroy the sentry on the next frame (or, for a click, at once, between
// frames, the way the front end delivers one).
using Arrange = std::function<void(RoutineOwnerTest& test, World& world, Ref<SceneObject> sentry)>;

struct DestroyPhase
{
    // Becomes part of the generated test name, so keep it unique and to letters and digits.
    const char* name;
    Arrange arrange;
};

void FromLateUpdate(RoutineOwnerTest&, World& world, Ref<SceneObject> sentry)
{
    world.CreateObject("Destroyer").AddComponent<LateDestroyer>().target = sentry;
}

void FromUiClick(RoutineOwnerTest&, World& world, Ref<SceneObject> sentry)
{
    SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>();
    SceneObject& button = world.CreateObject("Quit", &canvas.GetTransform());
    button.AddComponent<RectTransform>().PinTo(glm::vec2(0.0f), glm::vec2(200, 100), glm::vec2(10, 10));
    button.AddComponent<Image>();
    auto& quit = button.AddComponent<Button>();
    quit.Own(quit.OnClick().Subscribe(
        [&world, sentry]
        {
            if (SceneObject* o = sentry.Get())
            {
                world.Destroy(*o);
            }
        }));
    // One frame passes with the button in place before it is clicked; the sentry is still alive
    // and waiting during it.
    world.RunFrames(1);
    // A failed ASSERT returns from this helper only. The test carries on and then fails at its own
    // check that the sentry died.
    ASSERT_TRUE(UiDriver(world).Click("Canvas/Quit"));
}

void FromAnimationEvent(RoutineOwnerTest&, World& world, Ref<SceneObject> sentry)
{
    SceneObject& stage = world.CreateObject("Stage");
    stage.AddComponent<animtest::Receiver>().onStep = [&world, sentry]
    {
        if (SceneObject* o = sentry.Get())
        {
            world.Destroy(*o);
        }
    };
    stage.AddComponent<Animator>().SetController("Signal");
}

// The intruder reaches from 0.25 to 0.75 along x, well inside the zone's radius of 1, so the two
// overlap from the start. The handler is attached before the intruder exists so that the enter
// call cannot be missed.
void FromTriggerCallback(RoutineOwnerTest& test, World& world, Ref<SceneObject> sentry)
{
    SceneObject& zone = physicstest::MakeSphere(world, "Zone", {0, 0, 0}, 1.0f, true);
    auto& log = physicstest::Listen(zone, test.triggers);
    log.onEnter = [&world, sentry](Collider&)
    {
        if (SceneObject* o = sentry.Get())
        {
            world.Destroy(*o);
        }
    };
    physicstest::MakeSphere(world, "Intruder", {0.5f, 0, 0}, 0.25f, false, physicstest::Solid::Body);
}

// Takes no handle to the sentry because the sentry goes with the scene it was created in.
void FromSceneSwitchAtEndOfFrame(RoutineOwnerTest&, World& world, Ref<SceneObject>)
{
    world.LoadSceneAsync("Second");
}

class RoutineOwnerDestroyedTest : public RoutineOwnerTest,
                                  public ::testing::WithParamInterface<std::tuple<DestroyPhase, bool>>
{
};

TEST_P(RoutineOwnerDestroyedTest, ItsRoutineEndsBeforeItsMemoryIsReclaimed)
{
    const auto& [phase, cancellable] = GetParam();
    Ref<SceneObject> sentry = MakeSentry(cancellable);
    phase.arrange(*this, world, sentry);

    // Must be read before the loop. If the sentry died during a step, that step has already ended
    // its frame; if it died in arrange, the loop runs no frame at all and one is still owed.
    const bool goneBetweenFrames = !sentry.IsAlive();
    for (int frame = 0; frame < 5 && sentry.IsAlive(); ++frame)
    {
        world.Step();
    }
    ASSERT_FALSE(sentry.IsAlive()) << "the phase never destroyed the sentry";
    if (goneBetweenFrames)
    {
        world.Step(); // the first frame that ends after the destroy
    }
    // The handler saw the cancellation once, with the component already gone but its memory still
    // there; the wait after it was never resumed, and the frame was freed in the same frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled, destroyed", "unwound"}));
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);

    // Further frames would show a routine that was left scheduled and woke or unwound late.
    world.RunFrames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled, destroyed", "unwound"}));
}

// Five phases times two flag values give ten tests, with names such as LateUpdateCancellable and
// UiClickNotCancellable.
INSTANTIATE_TEST_SUITE_P(EveryPhase, RoutineOwnerDestroyedTest,
                         ::testing::Combine(::testing::Values(DestroyPhase{"LateUpdate", FromLateUpdate},
                                                              DestroyPhase{"UiClick", FromUiClick},
                                                              DestroyPhase{"AnimationEvent", FromAnimationEvent},
                                                              DestroyPhase{"TriggerCallback", FromTriggerCallback},
                                                              DestroyPhase{"SceneSwitch",
                                                                           FromSceneSwitchAtEndOfFrame}),
                                            ::testing::Bool()),
                         [](const auto& info)
                         {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Cancellable" : "NotCancellable");
                         });

// --- Routines detached from their component ---------------------------------------------------

// Drops an orb half a second after it is told to, whatever happens to it meanwhile.
class Dropper : public Component
{
  public:
    int count = 3;
    // The position and count are read now, while the component exists; the world parameter of Drop
    // is not passed here.
    void DropLater() { StartSceneRoutine(&Dropper::Drop, GetTransform().Position(), count); }

    // Static and with its values taken by copy, so the coroutine frame holds what it needs and
    // nothing reaches back to the Dropper after the wait.
    static Task<void> Drop(World& world, glm::vec3 at, int count)
    {
        auto settle = Delay(world.Routines(), 0.5);
        co_await settle;
        world.CreateObject("Orb " + std::to_string(count)).GetTransform().SetPosition(at + glm::vec3(0, 1.5f, 0));
    }
};

// Exists only to be refused by the static_assert below; it is not run.
Task<void> DropOnto(World&, SceneObject*)
{
    co_return;
}

// Turns a call that would not compile into false, so that refused arguments can be checked without
// breaking the build.
template <auto Routine, class... Args>
concept StartsInScene = requires(Dropper& dropper, Args&&... args) {
    dropper.StartSceneRoutine(Routine, std::forward<Args>(args)...);
};
static_assert(StartsInScene<&Dropper::Drop, glm::vec3, int>);
static_assert(!StartsInScene<&Dropper::Drop, glm::vec3>, "every parameter needs its argument");
static_assert(!StartsInScene<&DropOnto, SceneObject*>, "a raw pointer could dangle; a Ref<T> cannot");

TEST_F(RoutineOwnerTest, ASceneRoutineOutlivesTheComponentThatStartedIt)
{
    SceneObject& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({4, 0, 2});
    enemy.AddComponent<Dropper>().DropLater();
    world.Destroy(enemy); // removed in the same frame it died
    world.RunFor(0.4);
    EXPECT_EQ(world.FindByPath("Orb 3"), nullptr) << "still settling";
    // Brings the total to 0.6 seconds, past the 0.5 second delay that 0.4 had not reached.
    world.RunFor(0.2);
    SceneObject* orb = world.FindByPath("Orb 3");
    ASSERT_NE(orb, nullptr);
    // The enemy's place (4, 0, 2) raised by 1.5, though the enemy itself is long gone.
    EXPECT_EQ(orb->GetTransform().Position(), glm::vec3(4, 1.5f, 2));
    EXPECT_EQ(world.Routines().ActiveCount(), 0u);
}

TEST_F(RoutineOwnerTest, ASceneRoutineEndsWithItsScene)
{
    struct Case
    {
        const char* name;
        std::function<void(World&)> unload;
    };
    // The cases share one world and run in order: the first leaves Second loaded, so the next
    // switches back to First.
    const std::vector<Case> cases = {
        {"at once", [](World& w) { ASSERT_TRUE(w.LoadScene("Second")); }},
        {"at the end of the frame", [](World& w) { w.LoadSceneAsync("First"); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world.CreateObject("Enemy").AddComponent<Dropper>().DropLater();
        world.RunFor(0.2);
        c.unload(world);
        // With the 0.2 before the unload this makes 1.2 seconds, so a routine that had survived
        // would have dropped its orb by now.
        world.RunFor(1.0);
        EXPECT_EQ(world.FindByPath("Orb 3"), nullptr);
        EXPECT_EQ(world.Routines().ActiveCount(), 0u);
    }
}

TEST_F(RoutineOwnerTest, ASceneRoutineOfAnObjectKeptAcrossLoadsSurvivesTheLoad)
{
    SceneObject& keeper = world.CreateObject("Keeper");
    // Marked before the load, which would otherwise end the routine along with the scene, as the
    // test above shows.
    world.KeepAcrossSceneLoads(keeper);
    keeper.AddComponent<Dropper>().DropLater();
    ASSERT_TRUE(world.LoadScene("Second"));
    world.RunFor(0.6);
    EXPECT_NE(world.FindByPath("Orb 3"), nullptr);
}

} // namespace
