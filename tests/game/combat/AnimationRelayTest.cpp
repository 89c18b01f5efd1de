/*
 * Drives the animation-side components inside a running World and checks what comes out at the far
 * end: calls recorded by a RecordingController on the parent object, an Animator parameter, or
 * whether a ParticleEffect is playing. Except where a scene file is loaded, objects are built on a
 * Stage, their fields are filled in while still staged, and Go() puts them into the world
 * together. At least one frame then has to run before events are sent, because the relays look up
 * their controller when they start. Game time is moved on deliberately, by one exact step or by
 * frames, since the shot throttle depends on it.
 */
#include "CombatTestSupport.h"

#include "game/combat/AnimationStateSwitcherController.h"
#include "game/combat/AttackAnimationHandler.h"
#include "game/combat/RangeAttackAnimationHandler.h"
#include "game/combat/SlashEffectController.h"
#include "game/combat/WeaponTypeSetter.h"

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace game;
using combattest::RecordingController;
using combattest::Stage;

namespace
{

// Matches the whole string and leaves the log as it is, unlike Take(), so counts taken later in a
// test include everything recorded before.
int Count(const RecordingController& controller, const std::string& call)
{
    return static_cast<int>(std::count(controller.calls.begin(), controller.calls.end(), call));
}

class AnimationRelayTest : public ::testing::Test
{
  protected:
    // The members are built before this body runs, so the world already exists here. GoogleTest
    // makes a new fixture for each test, so clock, objects and log start afresh.
    AnimationRelayTest() { game::InstallGame(world); }

    // A character: the controller on the root, the relays on its model below.
    void MakeCharacter(const std::string& animatorController = {})
    {
        // The stage may go out of scope at the end of this method: Go() has handed its objects to
        // the world by then, which keeps the pointers stored below usable.
        Stage stage(world);
        engine::SceneObject& root = stage.Add("Archer");
        controller = &root.AddComponent<RecordingController>();
        model = &stage.Add("Model", &root);
        // Without a controller name there is no Animator, so no clip fires events and the test
        // calls the relay methods directly.
        if (!animatorController.empty())
        {
            model->AddComponent<engine::Animator>().controller = animatorController;
        }
        ranged = &model->AddComponent<RangeAttackAnimationHandler>();
        // The handle names the root object, not the controller component; the relay finds the
        // component on it at start, so the field has to be set before Go().
        ranged->characterController = root.Handle();
        melee = &model->AddComponent<AttackAnimationHandler>();
        melee->characterController = root.Handle();
        stage.Go();
        world.RunFrames(1); // the relays find the controller when they start
    }

    // Moves game time on to exactly `at`.
    void At(double at) { world.StepWith(at - world.Time().Now()); }

    // Has to stay above the world: members are initialised in this order, and the world's settings
    // read the path. Destruction runs the other way, so the directory also outlives the world.
    testsupport::TempDir assets;
    engine::World world{engine::WorldSettings{.assetDir = assets.Path()}};
    // These pointers do not own anything and stay null until MakeCharacter() runs; tests that
    // build their own objects leave them null.
    RecordingController* controller = nullptr;
    engine::SceneObject* model = nullptr;
    RangeAttackAnimationHandler* ranged = nullptr;
    AttackAnimationHandler* melee = nullptr;
};

struct ShotCase
{
    const char* name;
    // Times are absolute and must rise within a case, because each one is reached by stepping over
    // the difference from the current time.
    std::vector<std::pair<double, const char*>> events; // game time, event
    // Expected number of "Shoot" calls. A cast reaches the controller as "Shoot" too, so casts are
    // part of this number.
    int shots;
};

TEST_F(AnimationRelayTest, ShootEventsAreThrottledToOneInEveryThreeTenthsOfASecond)
{
    // In the burst case the shot at 1.0 passes, 1.1 and 1.2 are dropped, and 1.35 passes because
    // it is 0.35 after the last shot let through. A dropped shot does not restart the wait;
    // otherwise 1.35 would be only 0.15 after 1.2 and the result would be 1.
    const ShotCase cases[] = {
        {"0.29 apart", {{1.0, "shoot"}, {1.29, "shoot"}}, 1},
        {"0.3 apart", {{1.0, "shoot"}, {1.3, "shoot"}}, 2},
        // 1.1 and 1.4 do not survive being held as floats: the gap must still count as 0.3.
        {"0.3 apart on awkward times", {{1.1, "shoot"}, {1.4, "shoot"}, {1.7, "shoot"}}, 3},
        {"a burst, then the next burst",
         {{1.0, "shoot"}, {1.1, "shoot"}, {1.2, "shoot"}, {1.35, "shoot"}},
         2},
        {"a cast holds off the next shot", {{1.0, "cast"}, {1.2, "shoot"}}, 1},
        {"casts are never held off", {{1.0, "cast"}, {1.05, "cast"}, {1.1, "shoot"}, {1.15, "cast"}}, 3},
        {"a shot does not hold off a cast", {{1.0, "shoot"}, {1.1, "cast"}}, 2},
    };
    for (const ShotCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each case sets the clock back and leaves no throttle state from the case
        // before; sharing the fixture's world would ask for steps back in time.
        engine::World local{engine::WorldSettings{.assetDir = assets.Path()}};
        game::InstallGame(local);
        Stage stage(local);
        engine::SceneObject& root = stage.Add("Archer");
        auto& counter = root.AddComponent<RecordingController>();
        auto& relay = stage.Add("Model", &root).AddComponent<RangeAttackAnimationHandler>();
        relay.characterController = root.Handle();
        stage.Go();
        local.RunFrames(1);
        for (const auto& [time, event] : c.events)
        {
            // One step of exactly the missing time puts the event on its listed moment. Running
            // whole frames could land beside it and blur the difference between 0.29 and 0.3.
            local.StepWith(time - local.Time().Now());
            // The conversion to std::string makes this compare text; two const char* would compare
            // addresses.
            std::string(event) == "shoot" ? relay.ShootEvent() : relay.CastEvent();
        }
        EXPECT_EQ(Count(counter, "Shoot"), c.shots);
    }
}

// The clips call the relays by name; a release clip with a burst of three shoot events gives one
// arrow per loop.
TEST_F(AnimationRelayTest, ClipEventsReachTheControllerThroughTheRelays)
{
    // Written before the character is made, since its Animator asks for this file by its bare
    // name, "Relay".
    assets.Write("animators/Relay.json", R"({
      "clips": [
        { "name": "release", "length": 1.0, "loop": true, "events": [
            { "time": 0.1, "operation": "ShootEvent" }, { "time": 0.15, "operation": "ShootEvent" },
            { "time": 0.2, "operation": "ShootEvent" }, { "time": 0.5, "operation": "BowLoadedEvent" },
            { "time": 0.6, "operation": "ApplyDamageEvent" }, { "time": 0.7, "operation": "StartMovementEvent" } ] }
      ],
      "layers": [ { "states": [ { "name": "Release", "clip": "release" } ] } ]
    })");
    At(1.0); // past the first 0.3 seconds of the game, which the throttle counts from
    MakeCharacter("Relay");
    // Ends after the third loop's last event at 2.7 and before the fourth loop's first at 3.1,
    // which leaves room for the frame MakeCharacter() has already run.
    world.RunFor(2.95); // three loops of the clip, frame by frame

    // In each loop the event at 0.1 passes, while those at 0.15 and 0.2 fall within 0.3 seconds of
    // it and are dropped. The next loop's first event comes a full second later and passes again.
    EXPECT_EQ(Count(*controller, "Shoot"), 3);
    EXPECT_EQ(Count(*controller, "Loaded"), 3);
    EXPECT_EQ(Count(*controller, "ApplyDamage"), 3);
    EXPECT_EQ(Count(*controller, "StartMovement"), 6); // both relays take the movement event
}

TEST_F(AnimationRelayTest, RelaysStopPassingEventsOnceTheControllerIsDestroyed)
{
    MakeCharacter();
    At(1.0);
    // Shows that the relay is connected, so the silence further down can be put down to the
    // destroyed controller.
    ranged->ShootEvent();
    ASSERT_EQ(Count(*controller, "Shoot"), 1);

    // The controller's memory lasts until the end of the frame, so its counters can still be read.
    // Still in the same frame: casts are never throttled, so only the missing controller holds them back.
    world.Destroy(*controller);
    ranged->CastEvent();
    ranged->BowLoadedEvent();
    melee->ApplyDamageEvent();
    melee->StartMovementEvent();
    EXPECT_EQ(Count(*controller, "Shoot"), 1);
    // The size covers the other kinds of call as well: a single "Loaded", "ApplyDamage" or
    // "StartMovement" would raise it to 2.
    EXPECT_EQ(controller->calls.size(), 1u);
}

TEST_F(AnimationRelayTest, WeaponTypeReachesTheAnimatorAsItsNumber)
{
    const std::pair<const char*, int> cases[] = {{"BareHand", 0}, {"Bow", 11}, {"Melee", 12}, {"Staff", 13}};
    for (const auto& [name, number] : cases)
    {
        SCOPED_TRACE(name);
        // Goes through a scene file, so the weapon type is given by name and has to be turned into
        // its number on the way to the Animator.
        assets.Write(std::string("scenes/Weapon") + name + ".json",
                     std::string(R"({"objects": [{
            "name": "Model", "components": [
              { "type": "Animator" },
              { "type": "WeaponTypeSetter", "weaponType": ")") +
                         name + R"(", "animator": { "object": "Model" } } ]
        }]})");
        ASSERT_TRUE(world.LoadScene(std::string("Weapon") + name)) << name;
        world.RunFrames(1);
        // All four scenes call their object "Model", so this has to find the one just loaded; an
        // object left from an earlier round would carry another number and fail the check.
        engine::SceneObject* loaded = world.FindByPath("Model");
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetComponent<engine::Animator>()->GetInt("WeaponType_int"), number);
    }
}

// A state carrying a switcher turns on every active controller of its key below the animator while
// the state lasts; other keys, inactive objects, disabled controllers and missing effects stay out.
TEST_F(AnimationRelayTest, StateSwitcherTurnsMatchingEffectsOnAndOff)
{
    // One bool drives both transitions, and only Cast carries the switcher, so setting and
    // clearing Shoot_b enters and leaves the state that controls the effects.
    assets.Write("animators/Switch.json", R"({
      "parameters": [ { "name": "Shoot_b", "kind": "bool" } ],
      "clips": [ { "name": "idle", "length": 1.0, "loop": true }, { "name": "cast", "length": 1.0, "loop": true } ],
      "layers": [ {
        "states": [ { "name": "Idle", "clip": "idle" },
                    { "name": "Cast", "clip": "cast",
                      "behaviours": [ { "type": "AnimationStateSwitcher", "key": "spell" } ] } ],
        "transitions": [
          { "from": "Idle", "to": "Cast", "conditions": [ { "parameter": "Shoot_b", "op": "true" } ] },
          { "from": "Cast", "to": "Idle", "conditions": [ { "parameter": "Shoot_b", "op": "false" } ] } ] } ]
    })");
    Stage stage(world);
    engine::SceneObject& root = stage.Add("Caster");
    auto& animator = root.AddComponent<engine::Animator>();
    animator.controller = "Switch";
    struct Switched
    {
        const char* name;
        const char* key;
        bool activeObject;
        bool enabledController;
        bool shouldPlay;
        // Filled in when the objects are built below, which is why the table is not const; the
        // default lets the rows leave it out.
        engine::ParticleEffect* effect = nullptr;
    };
    // Each of the last three rows breaks exactly one condition: the key, the active object, the
    // enabled controller. "Staff/Tip" sits two levels below the animator, so looking at direct
    // children alone would miss it.
    std::vector<Switched> switched = {
        {"Hand", "spell", true, true, true},       {"Staff/Tip", "spell", true, true, true},
        {"Aura", "other", true, true, false},      {"Sleeping", "spell", false, true, false},
        {"Disabled", "spell", true, false, false},
    };
    engine::SceneObject& staff = stage.Add("Staff", &root);
    for (Switched& s : switched)
    {
        const std::string path = s.name;
        // Dropping the six characters of "Staff/" leaves "Tip" as the object's name, placed under
        // the staff added before the loop.
        engine::SceneObject& holder =
            path.starts_with("Staff/") ? stage.Add(path.substr(6), &staff) : stage.Add(path, &root);
        holder.SetActive(s.activeObject);
        s.effect = &holder.AddComponent<engine::ParticleEffect>();
        // With this off and looping on, an effect neither starts nor runs out by itself, so both
        // checks below see the switcher's work alone.
        s.effect->playOnStart = false;
        s.effect->looping = true;
        auto& control = holder.AddComponent<AnimationStateSwitcherController>();
        control.key = s.key;
        control.effect = engine::Ref<engine::ParticleEffect>(*s.effect);
        control.SetEnabled(s.enabledController);
    }
    // A controller of the key without an effect takes the calls and does nothing.
    stage.Add("Empty", &root).AddComponent<AnimationStateSwitcherController>().key = "spell";
    stage.Go();
    world.RunFrames(2);

    animator.SetBool("Shoot_b", true);
    world.RunFrames(2);
    // Stops the test if the transition was not taken, as the effect checks would otherwise fail
    // for a misleading reason.
    ASSERT_EQ(animator.CurrentState().name, "Cast");
    for (const Switched& s : switched)
    {
        EXPECT_EQ(s.effect->IsPlaying(), s.shouldPlay) << s.name << " while casting";
    }

    animator.SetBool("Shoot_b", false);
    world.RunFrames(2);
    ASSERT_EQ(animator.CurrentState().name, "Idle");
    for (const Switched& s : switched)
    {
        EXPECT_FALSE(s.effect->IsPlaying()) << s.name << " after casting";
    }
}

TEST_F(AnimationRelayTest, SlashEffectPlaysOnItsEventAndAnEmptyOneIsIgnored)
{
    Stage stage(world);
    engine::SceneObject& model = stage.Add("Model");
    auto& slash = model.AddComponent<engine::ParticleEffect>();
    slash.playOnStart = false;
    auto& withEffect = model.AddComponent<SlashEffectController>();
    withEffect.effect = engine::Ref<engine::ParticleEffect>(slash);
    auto& withoutEffect = stage.Add("Bare").AddComponent<SlashEffectController>();
    stage.Go();
    world.RunFrames(1);

    // Called first, while the slash is still quiet, to show that a controller with no effect
    // neither fails nor starts another object's effect.
    withoutEffect.SlashEffect();
    EXPECT_FALSE(slash.IsPlaying());
    withEffect.SlashEffect();
    EXPECT_TRUE(slash.IsPlaying());
}

} // namespace
