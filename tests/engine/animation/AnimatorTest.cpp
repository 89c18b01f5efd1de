/*
 * Plays small JSON controllers with exact time steps and checks events, transitions, behaviours
 * and parameters. Receivers and behaviours write to one shared Journal, which most checks read
 * back in order. An event entry reads "label:operation(argument)"; a behaviour entry gives the
 * label, enter or exit, the state, the layer after L, the normalised time after t= and that copy's
 * running call count after #. As the Journal is shared, a test clears it between phases to see one
 * phase alone.
 */
#include "AnimatorTestTypes.h"

#include "engine/animation/AnimatorSystem.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using animtest::Journal;

namespace
{

// One looping clip with events at its start, a quarter and three quarters.
constexpr const char* kWalker = R"({
  "parameters": [{"name": "Speed_f", "kind": "float", "default": 1}],
  "clips": [{"name": "walk", "length": 1, "loop": true, "events": [
      {"time": 0.75, "operation": "Hit", "argument": "b"},
      {"time": 0.25, "operation": "Hit", "argument": "a"},
      {"time": 0, "operation": "Stop"}]}],
  "layers": [{"states": [{"name": "Walk", "clip": "walk", "speedParameter": "Speed_f"}]}]
})";

class AnimatorTest : public ::testing::Test, public animtest::AnimatorFixture
{
  protected:
    size_t CountOf(const std::string& entry) const
    {
        // Compares whole entries, so the label and the argument both have to match.
        return static_cast<size_t>(std::count(Journal().begin(), Journal().end(), entry));
    }
};

// The file lists the events as 0.75, 0.25 and 0, so the expected order also shows that they fire
// by time and not in file order.
TEST_F(AnimatorTest, AFrameSpanningThreeLoopsFiresEveryLoopsEventsInOrder)
{
    WriteController("Walker", kWalker);
    MakeAnimated("Walker");

    world().StepWith(0.1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Stop"})) << "an event at 0 fires as the state starts";
    Journal().clear();

    world().StepWith(3.0); // clip time 0.1 -> 3.1
    // Nine events lie between 0.1 and 3.1: 0.25, 0.75, 1, 1.25, 1.75, 2, 2.25, 2.75 and 3. A Stop
    // at a whole second is the start event of the next loop.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"rx:Hit(a)", "rx:Hit(b)", "rx:Stop", "rx:Hit(a)", "rx:Hit(b)",
                                        "rx:Stop", "rx:Hit(a)", "rx:Hit(b)", "rx:Stop"}));
    Journal().clear();

    world().StepWith(0.2); // 3.1 -> 3.3
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Hit(a)"}));
}

// Plays the same clip with different frame lengths and counts events, which catches one lost or
// doubled where two frames meet.
TEST_F(AnimatorTest, EveryEventFiresOnceWhateverTheFrameLength)
{
    struct Case
    {
        double frame;
        int frames;
        size_t a, b; // event instants up to the total time, boundaries included
    };
    // In 4.25 s "a" comes at 0.25, 1.25, 2.25, 3.25 and 4.25, five times, and "b" at 0.75 to 3.75,
    // four times. A frame of 0.25 s is exact in binary, so the 17th frame really ends on the
    // event; 1/60 and 0.3 are not exact and add rounding to the sum.
    const Case cases[] = {
        {0.25, 17, 5, 4},      // ends exactly on the event at 4.25: it fires in that frame
        {0.25, 18, 5, 4},      // ...and not again in the next one
        {1.0 / 60, 250, 4, 4}, // 4.1667 s
        {0.3, 14, 4, 4},       // 4.2 s
        {1.7, 3, 5, 5},        // frames longer than the clip: 5.1 s
    };
    WriteController("Walker", kWalker);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.frames << " frames of " << c.frame << " s");
        Journal().clear();
        Animator& animator = MakeAnimated("Walker");
        for (int i = 0; i < c.frames; ++i)
        {
            world().StepWith(c.frame);
        }
        EXPECT_EQ(CountOf("rx:Hit(a)"), c.a);
        EXPECT_EQ(CountOf("rx:Hit(b)"), c.b);
        // a and b strictly alternate, with at most one start-of-loop Stop between them.
        std::vector<std::string> hits;
        // With the Stops taken out, even positions must hold "a" and odd ones "b", so a swap or a
        // repeat shows up even when the totals are right.
        std::copy_if(Journal().begin(), Journal().end(), std::back_inserter(hits),
                     [](const std::string& s) { return s != "rx:Stop"; });
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ(hits[i], i % 2 == 0 ? "rx:Hit(a)" : "rx:Hit(b)") << "at " << i;
        }
        // Otherwise this walker would go on writing into the next case's Journal.
        world().Destroy(animator.Object());
    }
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopFiresItsEventsOnceIncludingOneAtItsEnd)
{
    WriteController("Once", R"({
      "clips": [{"name": "swing", "length": 1, "events": [
          {"time": 0.5, "operation": "Hit", "argument": "mid"},
          {"time": 1.0, "operation": "Hit", "argument": "end"}]}],
      "layers": [{"states": [{"name": "Swing", "clip": "swing"}]}]
    })");
    Animator& animator = MakeAnimated("Once");
    // One frame runs far past the 1 s clip and must still fire both events, the one at exactly the
    // clip's length included. The 30 frames after it show that nothing fires again.
    world().StepWith(5.0);
    world().RunFrames(30);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Hit(mid)", "rx:Hit(end)"}));
    // Leaves open whether the time stops at 1 or keeps growing after the end.
    EXPECT_GE(animator.CurrentState().normalizedTime, 1.0f);
    EXPECT_FALSE(animator.CurrentState().loop);
}

TEST_F(AnimatorTest, TheSpeedParameterScalesClipTimeAndNeverRunsItBackwards)
{
    WriteController("Walker", R"({
      "parameters": [{"name": "Speed_f", "kind": "float", "default": 1}],
      "clips": [{"name": "walk", "length": 0.5, "loop": true}],
      "layers": [{"states": [{"name": "Walk", "clip": "walk", "speed": 2, "speedParameter": "Speed_f"}]}]
    })");
    // For 1.5 the clip moves 1 x 2 x 1.5 = 3 s, which is 6 lengths of 0.5 s. The normalised time
    // therefore counts whole loops and is not wrapped to 0 to 1. A multiplier of -1 gives 0, the
    // same as standing still.
    const std::pair<float, float> cases[] = {{1.5f, 6.0f}, {1.0f, 4.0f}, {0.0f, 0.0f}, {-1.0f, 0.0f}};
    for (auto [multiplier, normalized] : cases)
    {
        SCOPED_TRACE(testing::Message() << "Speed_f = " << multiplier);
        Animator& animator = MakeAnimated("Walker");
        animator.SetFloat("Speed_f", multiplier);
        world().StepWith(1.0); // 1 s x speed 2 x multiplier, over a 0.5 s clip
        EXPECT_NEAR(animator.CurrentState().normalizedTime, normalized, 1e-5);
        EXPECT_FLOAT_EQ(animator.CurrentState().length, 0.5f);
        world().Destroy(animator.Object());
    }
}

TEST_F(AnimatorTest, EventsReachEveryComponentThatTakesThemWithTheirArgument)
{
    WriteController("Walker", kWalker);
    Animator& animator = MakeAnimated("Walker");
    animator.Object().AddComponent<animtest::SecondReceiver>();
    world().StepWith(0.3);
    // The second component takes Hit but not Stop, so Stop appears once. Within one event the
    // receivers answer in the order they were added.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Stop", "rx:Hit(a)", "second:Hit(a)"}));
}

TEST_F(AnimatorTest, AnEventNoComponentTakesIsLoggedOncePerWorld)
{
    WriteController("Walker", kWalker);
    LogCapture log;
    // Two objects without a receiver miss the same events over and over for 5 s, but the World
    // logs each event of the clip once. The "a" and "b" hits share one line, as the argument is
    // not part of what is counted.
    for (int i = 0; i < 2; ++i)
    {
        world().CreateObject("Mute").AddComponent<Animator>().SetController("Walker");
    }
    world().StepWith(5.0);
    world().RunFrames(10);
    EXPECT_EQ(log.Count("no component takes the event \"Hit\" of clip \"walk\" in animators/Walker.json"),
              1u);
    EXPECT_EQ(log.Count("no component takes the event \"Stop\""), 1u);
    EXPECT_TRUE(log.Contains("Animator on \"Mute\""));
}

TEST_F(AnimatorTest, AReceiverDestroyingTheObjectEndsTheAnimatorQuietly)
{
    WriteController("Stepper", R"({
      "clips": [{"name": "c", "length": 1, "loop": true, "events": [
          {"time": 0.2, "operation": "Step"}, {"time": 0.4, "operation": "Hit", "argument": "late"}]}],
      "layers": [{"states": [{"name": "S", "clip": "c"}]}]
    })");
    Animator& animator = MakeAnimated("Stepper");
    auto* receiver = animator.Object().GetComponent<animtest::Receiver>();
    SceneObject* object = &animator.Object();
    // Destroys the object from inside the animator's own event call, the hardest moment for it:
    // the 3 s frame still has the hit at 0.4 and further loops ahead.
    receiver->onStep = [this, object] { world().Destroy(*object); };
    world().StepWith(3.0);
    world().RunFrames(5);
    // Neither "late" nor a second Step may follow, and the system must have let go of the
    // animator.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Step"}));
    EXPECT_EQ(AnimatorSystem::Of(world()).TrackedCount(), 0u);
}

TEST_F(AnimatorTest, EventsAfterAStateChangeMadeByAnEarlierEventBelongToTheNewState)
{
    WriteController("Switcher", R"({
      "clips": [{"name": "c", "length": 1, "loop": true, "events": [
          {"time": 0.2, "operation": "Step"}, {"time": 0.4, "operation": "Hit", "argument": "old"}]},
        {"name": "d", "length": 1, "loop": true, "events": [{"time": 0.1, "operation": "Hit", "argument": "new"}]}],
      "layers": [{"states": [{"name": "S", "clip": "c"}, {"name": "T", "clip": "d"}]}]
    })");
    Animator& animator = MakeAnimated("Switcher");
    animator.Object().GetComponent<animtest::Receiver>()->onStep = [&animator] { animator.Play("T"); };
    // The frame covers 0 to 0.5. Step at 0.2 plays T, which drops the old clip's hit at 0.4. The
    // 0.3 s left over is not given to T either, or its event at 0.1 would have fired already.
    world().StepWith(0.5);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Step"}))
        << "the rest of the old clip's stretch is dropped";
    EXPECT_EQ(animator.CurrentState().name, "T");
    // T starts from 0 here, so 0.2 s passes its event at 0.1.
    world().StepWith(0.2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Step", "rx:Hit(new)"}));
}

// ------------------------------------------------------------ layers and transitions

TEST_F(AnimatorTest, LayersRunAtOnce)
{
    // Arms names no default state and so starts in its first one, Empty. Each layer waits on a
    // parameter of its own, which lets one frame switch both independently.
    WriteController("Archer", R"({
      "parameters": [{"name": "Speed_f", "kind": "float"}, {"name": "Reload_b", "kind": "bool"}],
      "clips": [
        {"name": "idle", "length": 2, "loop": true},
        {"name": "walk", "length": 1, "loop": true, "events": [{"time": 0.5, "operation": "Hit", "argument": "step"}]},
        {"name": "none", "length": 1, "loop": true},
        {"name": "draw", "length": 0.8, "events": [{"time": 0.4, "operation": "Hit", "argument": "loaded"}]}],
      "layers": [
        {"name": "Legs", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
         "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed_f", "op": "greater", "value": 0.1}]}]},
        {"name": "Arms", "states": [{"name": "Empty", "clip": "none"}, {"name": "Draw", "clip": "draw"}],
         "transitions": [{"from": "Empty", "to": "Draw", "conditions": [{"parameter": "Reload_b", "op": "true"}]}]}]
    })");
    Animator& animator = MakeAnimated("Archer");
    ASSERT_EQ(animator.LayerCount(), 2);
    world().StepWith(0.1);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    EXPECT_EQ(animator.CurrentState(1).name, "Empty");

    animator.SetFloat("Speed_f", 1.0f);
    animator.SetBool("Reload_b", true);
    world().StepWith(0.1); // both layers switch at the end of this update
    EXPECT_EQ(animator.CurrentState(0).name, "Walk");
    EXPECT_EQ(animator.CurrentState(1).name, "Draw");

    world().StepWith(0.6);
    // "loaded" lies at 0.4 and "step" at 0.5, yet "step" comes first, because Legs finishes its
    // whole stretch before Arms begins.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Hit(step)", "rx:Hit(loaded)"}))
        << "each layer fires its own clip's events, layer order within a frame";
    // Both states began at 0 when the last update ended, so 0.6 s gives 0.6 of the 1 s walk and
    // 0.6 / 0.8 = 0.75 of the draw.
    EXPECT_NEAR(animator.CurrentState(0).normalizedTime, 0.6f, 1e-5);
    EXPECT_NEAR(animator.CurrentState(1).normalizedTime, 0.75f, 1e-5);
    EXPECT_EQ(animator.CurrentState(2).name, "") << "no such layer";
}

TEST_F(AnimatorTest, EachConditionKindDecidesATransition)
{
    struct Case
    {
        const char* kind;
        const char* op;
        const char* value; // JSON text, empty for bool ops
        std::function<void(Animator&)> set;
        bool switches;
    };
    // These build setters that write P with the kind the case declares, since a write of another
    // kind would be ignored.
    auto f = [](float v) { return [v](Animator& a) { a.SetFloat("P", v); }; };
    auto i = [](int v) { return [v](Animator& a) { a.SetInt("P", v); }; };
    auto b = [](bool v) { return [v](Animator& a) { a.SetBool("P", v); }; };
    // Each operator is tried on both sides of its answer. The comparisons are strict: 0.5 is
    // neither greater nor less than 0.5, and 2 is neither greater nor less than 2.
    const Case cases[] = {
        {"float", "greater", "0.5", f(0.6f), true}, {"float", "greater", "0.5", f(0.5f), false},
        {"float", "less", "0.5", f(0.4f), true},    {"float", "less", "0.5", f(0.5f), false},
        {"int", "equals", "2", i(2), true},         {"int", "equals", "2", i(3), false},
        {"int", "notEquals", "2", i(3), true},      {"int", "notEquals", "2", i(2), false},
        {"int", "greater", "2", i(3), true},        {"int", "greater", "2", i(2), false},
        {"int", "less", "2", i(1), true},           {"int", "less", "2", i(2), false},
        {"bool", "true", "", b(true), true},        {"bool", "true", "", b(false), false},
        {"bool", "false", "", b(false), true},      {"bool", "false", "", b(true), false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << c.kind << " " << c.op << " " << c.value << ", expect switch " << c.switches);
        // Bool conditions must leave the value out, as the reader rejects one that has it.
        const std::string value = *c.value ? std::string(", \"value\": ") + c.value : "";
        // A new file name per case, because the shared world loads a controller file once and
        // would keep the first case's version. The doubled braces in the format string below
        // become single ones in the JSON.
        const std::string name = "Cond" + std::to_string(n++);
        // Bool defaults are the opposite of what the case sets, so the set value decides.
        WriteController(name, fmt::format(R"({{
          "parameters": [{{"name": "P", "kind": "{0}"}}],
          "clips": [{{"name": "c", "length": 1, "loop": true}}],
          "layers": [{{"states": [{{"name": "Idle", "clip": "c"}}, {{"name": "Next", "clip": "c"}}],
            "transitions": [{{"from": "Idle", "to": "Next", "conditions": [{{"parameter": "P", "op": "{1}"{2}}}]}}]}}]
        }})",
                                          c.kind, c.op, value));
        Animator& animator = MakeAnimated(name);
        // Separates a controller that did not load from a condition that decided wrongly.
        ASSERT_TRUE(animator.IsReady());
        c.set(animator);
        world().StepWith(0.1);
        EXPECT_EQ(animator.CurrentState().name, c.switches ? "Next" : "Idle");
        world().Destroy(animator.Object());
    }
}

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold)
{
    WriteController("Both", R"({
      "parameters": [{"name": "Shoot_b", "kind": "bool"}, {"name": "MeleeType_int", "kind": "int"}],
      "clips": [{"name": "c", "length": 1, "loop": true}],
      "layers": [{"states": [{"name": "Idle", "clip": "c"}, {"name": "Slash", "clip": "c"}],
        "transitions": [{"from": "Idle", "to": "Slash", "conditions": [
          {"parameter": "Shoot_b", "op": "true"}, {"parameter": "MeleeType_int", "op": "equals", "value": 1}]}]}]
    })");
    Animator& animator = MakeAnimated("Both");
    animator.SetBool("Shoot_b", true);
    // Shoot_b alone holds here, so the transition must wait until the int parameter matches as
    // well.
    world().StepWith(0.1);
    EXPECT_EQ(animator.CurrentState().name, "Idle");
    animator.SetInt("MeleeType_int", 1);
    world().StepWith(0.1);
    EXPECT_EQ(animator.CurrentState().name, "Slash");
}

TEST_F(AnimatorTest, ExitTimeHoldsATransitionBackUntilTheStateHasPlayedThatFar)
{
    // The first transition has an exit time and no conditions, so time alone triggers it. The
    // second needs both its exit time and Go_b, and its exit time of 2.5 is counted in loops of
    // the clip.
    WriteController("Exit", R"({
      "parameters": [{"name": "Go_b", "kind": "bool", "default": true}],
      "clips": [{"name": "once", "length": 1}, {"name": "loop", "length": 0.5, "loop": true}],
      "layers": [{"states": [{"name": "Attack", "clip": "once"}, {"name": "Spin", "clip": "loop"},
                             {"name": "Rest", "clip": "loop"}],
        "transitions": [
          {"from": "Attack", "to": "Spin", "exitTime": 0.5, "duration": 0.1},
          {"from": "Spin", "to": "Rest", "exitTime": 2.5, "conditions": [{"parameter": "Go_b", "op": "true"}]}]}]
    })");
    Animator& animator = MakeAnimated("Exit");
    world().StepWith(0.4);
    EXPECT_EQ(animator.CurrentState().name, "Attack");
    world().StepWith(0.1); // normalised 0.5: leaves at once (the duration is ignored)
    EXPECT_EQ(animator.CurrentState().name, "Spin");
    EXPECT_EQ(animator.CurrentState().normalizedTime, 0.0f);

    // Go_b is true by default and has to be off before 2.5 loops are reached, so that the
    // condition alone holds the state back.
    animator.SetBool("Go_b", false);
    world().StepWith(1.0); // two loops of 0.5 s
    world().StepWith(0.3); // 2.6 loops, but the condition fails
    EXPECT_EQ(animator.CurrentState().name, "Spin");
    animator.SetBool("Go_b", true);
    // 1.31 s is 2.62 loops, already past 2.5. The exit time is a lower bound that stays met, not a
    // moment that can be missed.
    world().StepWith(0.01);
    EXPECT_EQ(animator.CurrentState().name, "Rest");
}

TEST_F(AnimatorTest, AnyStateTransitionsLeaveEveryStateButNeverRestartTheirTarget)
{
    WriteController("Mortal", R"({
      "parameters": [{"name": "Death_b", "kind": "bool"}, {"name": "Speed_f", "kind": "float"}],
      "clips": [{"name": "c", "length": 1, "loop": true},
                {"name": "die", "length": 1, "events": [{"time": 0, "operation": "Hit", "argument": "fall"}]}],
      "layers": [{"states": [{"name": "Idle", "clip": "c"}, {"name": "Walk", "clip": "c"}, {"name": "Die", "clip": "die"}],
        "transitions": [
          {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed_f", "op": "greater", "value": 0}]},
          {"from": "AnyState", "to": "Die", "conditions": [{"parameter": "Death_b", "op": "true"}]}]}]
    })");
    // Dies once from the default state and once from Walk, so the AnyState transition is shown to
    // leave both.
    for (const bool walking : {false, true})
    {
        SCOPED_TRACE(walking ? "from Walk" : "from Idle");
        Journal().clear();
        Animator& animator = MakeAnimated("Mortal");
        animator.SetFloat("Speed_f", walking ? 1.0f : 0.0f);
        world().StepWith(0.1);
        EXPECT_EQ(animator.CurrentState().name, walking ? "Walk" : "Idle");
        animator.SetBool("Death_b", true);
        // Die is entered at the end of this update with its time at 0; its event at 0 fires in the
        // next one.
        world().StepWith(0.1);
        EXPECT_EQ(animator.CurrentState().name, "Die");
        // Death_b stays true during both halves. A restart would set the time back below 1 and
        // write a second "fall" to the Journal.
        world().StepWith(0.5);
        world().StepWith(0.5);
        EXPECT_EQ(animator.CurrentState().name, "Die");
        EXPECT_NEAR(animator.CurrentState().normalizedTime, 1.0f, 1e-5)
            << "not restarted while Death_b holds";
        EXPECT_EQ(Journal(), (std::vector<std::string>{"rx:Hit(fall)"}));
        world().Destroy(animator.Object());
    }
}

TEST_F(AnimatorTest, PlayJumpsToAStateOnTheLayerThatHasIt)
{
    WriteController("Lobby", R"({
      "clips": [{"name": "c", "length": 1, "loop": true}],
      "layers": [{"states": [{"name": "Idle", "clip": "c"}]},
                 {"states": [{"name": "Empty", "clip": "c"}, {"name": "Idle_CrossedArms", "clip": "c"}]}]
    })");
    Animator& animator = MakeAnimated("Lobby");
    LogCapture log;
    // No layer is given, so the state is looked for on all of them and found on layer 1. The
    // request has to survive the start of the layers, which would otherwise leave that layer in
    // Empty.
    animator.Play("Idle_CrossedArms"); // before the first update
    world().StepWith(0.25);
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    EXPECT_EQ(animator.CurrentState(1).name, "Idle_CrossedArms");
    EXPECT_NEAR(animator.CurrentState(1).normalizedTime, 0.25f, 1e-6);

    animator.Play("Idle_CrossedArms", 1); // restarts
    // Playing the state that is already current sets its time to 0 at once, without a step.
    EXPECT_EQ(animator.CurrentState(1).normalizedTime, 0.0f);
    // A given layer is the only one searched, so this changes nothing although layer 1 has the
    // state.
    animator.Play("Idle_CrossedArms", 0); // not on layer 0
    animator.Play("Idle_SittingOnGround");
    animator.Play("Idle_SittingOnGround");
    EXPECT_EQ(animator.CurrentState(0).name, "Idle");
    // The second of the two equal calls above adds no line.
    EXPECT_EQ(log.Count("has no state \"Idle_SittingOnGround\" on any layer"), 1u);
    EXPECT_EQ(log.Count("has no state \"Idle_CrossedArms\" on layer 0"), 1u);
}

// ------------------------------------------------------------ behaviours

constexpr const char* kBehaved = R"({
  "parameters": [{"name": "Speed_f", "kind": "float"}],
  "clips": [{"name": "c", "length": 1, "loop": true}],
  "layers": [
    {"states": [
       {"name": "Idle", "clip": "c", "behaviours": [{"type": "JournalBehaviour", "label": "b1"},
                                                    {"type": "JournalBehaviour", "label": "b2"}]},
       {"name": "Walk", "clip": "c", "behaviours": [{"type": "JournalBehaviour", "label": "w", "playOnEnter": "Run"}]},
       {"name": "Run", "clip": "c", "behaviours": [{"type": "JournalBehaviour", "label": "r"}]}],
     "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Speed_f", "op": "greater", "value": 0.1}]}]},
    {"states": [{"name": "Upper", "clip": "c", "behaviours": [{"type": "JournalBehaviour", "label": "u"}]}]}]
})";

TEST_F(AnimatorTest, BehavioursHearExitsBeforeEntersInFileOrder)
{
    WriteController("Behaved", kBehaved);
    Animator& animator = MakeAnimated("Behaved");
    EXPECT_TRUE(Journal().empty()) << "nothing is entered before the first update";
    world().StepWith(0.1);
    // The default states are entered before time moves, so t is 0.00 although the frame lasted 0.1
    // s. Layer 0 comes before layer 1, and b1 before b2 as in the file.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b1:enter Idle L0 t=0.00 #1", "b2:enter Idle L0 t=0.00 #1",
                                                   "u:enter Upper L1 t=0.00 #1"}));
    Journal().clear();

    // Idle has played 0.1 + 0.4 = 0.5 when the condition is tested at the end of the update, hence
    // t=0.50 on its exits. They carry #2 because each copy has had its enter call before. Layer 1
    // does not change and stays silent.
    animator.SetFloat("Speed_f", 1.0f);
    world().StepWith(0.4);
    // Walk's behaviour plays Run from its enter call: that switch follows right after.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b1:exit Idle L0 t=0.50 #2", "b2:exit Idle L0 t=0.50 #2",
                                                   "w:enter Walk L0 t=0.00 #1", "w:exit Walk L0 t=0.00 #2",
                                                   "r:enter Run L0 t=0.00 #1"}));
    EXPECT_EQ(animator.CurrentState(0).name, "Run");
}

TEST_F(AnimatorTest, EachAnimatorHasItsOwnBehaviours)
{
    WriteController("Behaved", kBehaved);
    Animator& first = MakeAnimated("Behaved", "First");
    world().StepWith(0.1);
    // Leaves Idle and comes back, which brings the first animator's b1 and b2 to three calls each.
    // Copies shared between animators would make the second one start at #4.
    first.Play("Run");
    first.Play("Idle");
    Journal().clear();
    MakeAnimated("Behaved", "Second");
    // The first animator changes no state in this frame, so the entries below come from the second
    // alone.
    world().StepWith(0.1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"b1:enter Idle L0 t=0.00 #1", "b2:enter Idle L0 t=0.00 #1",
                                                   "u:enter Upper L1 t=0.00 #1"}))
        << "the second animator's copies start counting from scratch";
}

// ------------------------------------------------------------ parameters and loading

TEST_F(AnimatorTest, ParametersStartAtTheirDefaultsAndKeepTheirKind)
{
    WriteController("Params", R"({
      "parameters": [{"name": "AttackSpeed_f", "kind": "float", "default": 1.5},
                     {"name": "WeaponType_int", "kind": "int", "default": 11},
                     {"name": "Shoot_b", "kind": "bool", "default": true}],
      "clips": [{"name": "c", "length": 1}],
      "layers": [{"states": [{"name": "S", "clip": "c"}]}]
    })");
    Animator& animator = MakeAnimated("Params");
    // Read before any frame has run: the defaults are there as soon as the controller is set.
    EXPECT_EQ(animator.GetFloat("AttackSpeed_f"), 1.5f);
    EXPECT_EQ(animator.GetInt("WeaponType_int"), 11);
    EXPECT_TRUE(animator.GetBool("Shoot_b"));

    LogCapture log;
    animator.SetInt("AttackSpeed_f", 3);
    animator.SetInt("AttackSpeed_f", 4);
    EXPECT_EQ(animator.GetFloat("AttackSpeed_f"), 1.5f) << "a write of the wrong kind is ignored";
    // Reading with the wrong kind gives 0 and not the float rounded to 1. The two wrong writes
    // above are logged once.
    EXPECT_EQ(animator.GetInt("AttackSpeed_f"), 0);
    EXPECT_EQ(log.Count("parameter \"AttackSpeed_f\" of animators/Params.json is float, not int"), 1u);

    // Unlike a write of the wrong kind, a write to an undeclared name is stored; it too is logged
    // once however often it is repeated.
    animator.SetBool("Death_b", true);
    animator.SetBool("Death_b", true);
    EXPECT_TRUE(animator.GetBool("Death_b")) << "an undeclared parameter is still kept";
    EXPECT_EQ(log.Count("animators/Params.json declares no parameter \"Death_b\""), 1u);
}

TEST_F(AnimatorTest, ValuesSetBeforeAControllerIsAssignedCarryOver)
{
    WriteController("Mortal", R"({
      "parameters": [{"name": "Death_b", "kind": "bool"}],
      "clips": [{"name": "c", "length": 1, "loop": true}],
      "layers": [{"states": [{"name": "Idle", "clip": "c"}, {"name": "Die", "clip": "c"}],
        "transitions": [{"from": "AnyState", "to": "Die", "conditions": [{"parameter": "Death_b", "op": "true"}]}]}]
    })");
    Animator& animator = world().CreateObject("Late").AddComponent<Animator>();
    // There is no controller yet to declare the parameter, so the value is held by the animator
    // itself.
    animator.SetBool("Death_b", true);
    world().StepWith(0.1);
    EXPECT_FALSE(animator.IsReady());
    EXPECT_TRUE(animator.GetBool("Death_b"));
    animator.SetController("Mortal");
    // Death_b must outlive the assignment, not fall back to the new controller's default, for one
    // step to be enough to reach Die.
    world().StepWith(0.1);
    EXPECT_EQ(animator.CurrentState().name, "Die");
}

TEST_F(AnimatorTest, AnimatorsFromSceneFilesAndTheirCopiesPlay)
{
    WriteController("Walker", kWalker);
    // The type names here are the registered ones, and the controller is named as text, so this
    // covers loading an Animator through the scene reader and not through AddComponent.
    dir().Write("scenes/Field.json", R"({"objects": [
      {"name": "Hero", "components": [
        {"type": "AnimTestReceiver", "label": "hero"},
        {"type": "Animator", "controller": "Walker"}]}]})");
    ASSERT_TRUE(world().LoadScene("Field"));
    SceneObject* hero = world().FindByPath("Hero");
    ASSERT_NE(hero, nullptr);
    // The copy has to bring its controller along and play from its own start. Its label is changed
    // next so that its entries can be told from the hero's.
    SceneObject& copy = world().Instantiate(*hero);
    copy.GetComponent<animtest::Receiver>()->label = "copy";
    world().StepWith(0.3);
    // The hero's whole frame comes before the copy's; the events of two animators are not merged
    // by time.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"hero:Stop", "hero:Hit(a)", "copy:Stop", "copy:Hit(a)"}));
    EXPECT_EQ(copy.GetComponent<Animator>()->CurrentState().name, "Walk");
}

TEST_F(AnimatorTest, DisabledAnimatorsHoldStillAndResumeWhenEnabled)
{
    WriteController("Walker", kWalker);
    Animator& animator = MakeAnimated("Walker");
    world().StepWith(0.1);
    animator.SetEnabled(false);
    // The second spent disabled is not made up later: the time stays at 0.1, and the next 0.2 s
    // brings it to 0.3 rather than 1.3.
    world().StepWith(1.0);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.1f, 1e-6);
    animator.SetEnabled(true);
    world().StepWith(0.2);
    EXPECT_NEAR(animator.CurrentState().normalizedTime, 0.3f, 1e-6);
    // Enabling again must not enter the animator into the system a second time, which would
    // advance it twice per frame.
    EXPECT_EQ(AnimatorSystem::Of(world()).TrackedCount(), 1u);
}

} // namespace
