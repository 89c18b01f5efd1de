/*
 * Checks how a character takes hits, dies, is removed, is healed and comes back to life, using a
 * dummy in a world made fresh for every test or table case. The tests set the dummy's fields
 * first, then call stage.Go() and usually run one frame before they strike. A blow goes either
 * through the target, which plays the hit effect and passes the damage on, or straight to the
 * mortal character. From there dodge and armour settle the loss, Health drops, IsDead follows, and
 * the death sequence runs on in world time. The tests advance that time with RunFrames and RunFor,
 * and read the outcome from the observable values, the captured log and handles that outlive the
 * body.
 */
#include "CombatTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Subscription.h"
#include "engine/routine/RoutineScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using combattest::AddDummy;
using combattest::AddEffect;
using combattest::Dummy;
using combattest::Stage;

struct HitCase
{
    const char* name;
    float dodge;
    int armor;
    int damage;
    // The random number scripted for the dodge roll. The hit is dodged only when it is strictly
    // below the dodge probability, so 0.49 dodges at 0.5 and 0.5 does not.
    float draw;
    int expectedHealth;
    const char* expectedLine;
};

TEST(MortalCharacterTest, DodgeAndArmourDecideWhatAHitTakes)
{
    // The rows sit on the edges of both rules. Armour is subtracted from the hit and the result
    // stops at 0: 10 against armour 3 takes 7 and leaves 93, while 10 against armour 15 would be
    // -5 but takes 0, so health stays at 100.
    const std::vector<HitCase> cases = {
        {"dodge 0 never dodges, even a draw of 0", 0.0f, 0, 10, 0.0f, 90,
         "Dummy received 10 points of damage."},
        {"dodge 1 dodges a draw just below 1", 1.0f, 0, 10, 0.99999994f, 100, "Dummy dodged all damage."},
        {"dodge 1 lets a draw of exactly 1 through", 1.0f, 0, 10, 1.0f, 90,
         "Dummy received 10 points of damage."},
        {"a draw equal to the probability is a hit", 0.5f, 0, 10, 0.5f, 90,
         "Dummy received 10 points of damage."},
        {"a draw below the probability dodges", 0.5f, 0, 10, 0.49f, 100, "Dummy dodged all damage."},
        {"armour takes its share of the hit", 0.0f, 3, 10, 0.5f, 93, "Dummy received 7 points of damage."},
        {"armour equal to the hit takes it all", 0.0f, 10, 10, 0.5f, 100,
         "Dummy received 0 points of damage."},
        {"armour above the hit never heals", 0.0f, 15, 10, 0.5f, 100, "Dummy received 0 points of damage."},
    };
    for (const HitCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world per case keeps health, effects and scripted draws of one row from reaching
        // the next.
        auto world = combattest::NewWorld();
        Stage stage(*world);
        Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 100);
        dummy.mortal->DodgeProbability = c.dodge;
        dummy.mortal->Armor = c.armor;
        stage.Go();
        world->RunFrames(1);

        // Scripted only after the first frame, so that the hit, not the start-up, is what uses the
        // draw.
        world->GetRandom().ScriptFloats({c.draw});
        // Capturing starts after the start-up as well, because the log is compared as a whole
        // below: a dodged hit must write its own line and no damage line with it.
        engine::LogCapture log;
        dummy.target->ApplyDamage(c.damage);

        EXPECT_EQ(dummy.mortal->Health.Value(), c.expectedHealth);
        EXPECT_EQ(log.Lines(), std::vector<std::string>{c.expectedLine});
        EXPECT_EQ(world->GetRandom().ScriptedFloatsLeft(), 0u) << "one draw per hit";
        EXPECT_TRUE(dummy.damageEffect->IsPlaying()) << "the hit effect plays, dodged or not";
    }
}

TEST(MortalCharacterTest, EveryHitIsPublishedAfterHealthAndDeathWatchersRan)
{
    // The reactions to a hit subscribe to it: they must hear what it took, whether it was dodged and
    // who struck, and see health and death already settled by it.
    struct Case
    {
        const char* name;
        float draw; // below 0.5 dodges
        int armor;
        bool attacker; // the blow names who struck
        // The damage after dodge and armour, not the size of the blow: 10 against armour 3 is
        // reported as 7.
        int taken;
        bool dodged;
        int healthSeen;
        bool deadSeen;
    };
    const Case cases[] = {
        {"a hit through armour, by someone", 0.9f, 3, true, 7, false, 3, false},
        {"a dodged hit takes nothing", 0.1f, 3, true, 0, true, 10, false},
        {"a hit that kills, from nowhere known", 0.9f, 0, false, 10, false, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto world = combattest::NewWorld();
        Stage stage(*world);
        Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10);
        dummy.mortal->DodgeProbability = 0.5f;
        dummy.mortal->Armor = c.armor;
        engine::SceneObject& striker = stage.Add("Striker");
        stage.Go();
        world->RunFrames(1);

        // A snapshot taken inside the callback. Reading health and death after ApplyDamage
        // returned would show the same final values whatever the order of notifications, and so
        // would not prove it.
        struct Heard
        {
            int taken;
            bool dodged;
            engine::SceneObject* attacker;
            int health;
            bool dead;
        };
        std::vector<Heard> heard;
        engine::Subscription watch = dummy.mortal->Hit.Subscribe(
            [&](const int32_t& taken, const bool& dodged, const engine::Ref<engine::SceneObject>& attacker)
            {
                heard.push_back({taken, dodged, attacker.Get(), dummy.mortal->Health.Value(),
                                 dummy.mortal->IsDead.Value()});
            });
        world->GetRandom().ScriptFloats({c.draw});
        // An empty reference stands for an unknown attacker and must reach the subscribers as
        // null.
        dummy.target->ApplyDamage(10, c.attacker ? striker.Handle() : engine::Ref<engine::SceneObject>());

        // Stops the test here when nothing was heard, since the checks below read the first
        // element. It also rules out a second notification for the same hit.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0].taken, c.taken);
        EXPECT_EQ(heard[0].dodged, c.dodged);
        EXPECT_EQ(heard[0].attacker, c.attacker ? &striker : nullptr);
        EXPECT_EQ(heard[0].health, c.healthSeen);
        EXPECT_EQ(heard[0].dead, c.deadSeen);
    }
}

TEST(MortalCharacterTest, ATargetWithoutAMortalCharacterOnlyShowsTheEffect)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 100);
    // Only the target's link is cleared. The component stays on the dummy, so its untouched health
    // can still be read below.
    dummy.target->mortalCharacter = {};
    stage.Go();
    world->RunFrames(1);

    engine::LogCapture log;
    dummy.target->ApplyDamage(40);
    EXPECT_TRUE(dummy.damageEffect->IsPlaying());
    EXPECT_EQ(dummy.mortal->Health.Value(), 100);
    EXPECT_TRUE(log.Lines().empty());
    // With no mortal character to ask, a target counts as not dead.
    EXPECT_FALSE(dummy.target->IsDead());
}

TEST(MortalCharacterTest, AKillingHitRunsTheDeathSequence)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 30);
    auto& animator = dummy.root->AddComponent<engine::Animator>();
    dummy.mortal->animator = engine::Ref<engine::Animator>(animator);
    dummy.mortal->effectsToStopOnDeath = {engine::Ref<engine::ParticleEffect>(*dummy.aura)};
    stage.Go();
    world->RunFrames(1);
    // The handle is taken before the blow because the death removes the aura; afterwards it can
    // still tell that the effect is gone, which the plain pointer could not.
    engine::Ref<engine::ParticleEffect> aura(*dummy.aura);

    engine::LogCapture log;
    // No frame runs between this blow and the checks, so everything expected below has to happen
    // within the call itself, with the damage logged before the death.
    dummy.mortal->ApplyDamage(30);

    EXPECT_TRUE(dummy.mortal->IsDead.Value());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Dummy received 30 points of damage.", "Dummy died."}));
    EXPECT_TRUE(animator.GetBool("Death_b"));
    EXPECT_FALSE(dummy.body->Enabled());
    EXPECT_FALSE(dummy.mesh->Enabled());
    EXPECT_TRUE(dummy.deathEffect->IsPlaying());
    EXPECT_FALSE(aura.IsAlive()) << "effects to stop are removed at once";
}

struct DelayCase
{
    const char* name;
    bool withAnimator;
    float deathSeconds;
    float childSeconds; // an effect below the death effect; 0 for none
    // Seconds from the killing hit to the removal of the body. Without an animator it is the
    // longer of the two effect times, so 0.3 and 1.2 give 1.2; with one it is 0.5 even when the
    // effects last 2 and 3.
    double expectedDelay;
};

TEST(MortalCharacterTest, TheBodyIsRemovedAfterTheDelayItsLooksAskFor)
{
    const std::vector<DelayCase> cases = {
        {"an animator fixes the delay, whatever the effects last", true, 2.0f, 3.0f, 0.5},
        {"without an animator the longest effect below the death effect counts", false, 0.3f, 1.2f, 1.2},
        {"without an animator the death effect alone counts", false, 0.8f, 0.0f, 0.8},
    };
    for (const DelayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto world = combattest::NewWorld();
        Stage stage(*world);
        Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10, game::TargetType::Enemy, c.deathSeconds);
        if (c.childSeconds > 0.0f)
        {
            // The extra effect hangs below the death effect's own object, since that is the
            // subtree whose longest effect sets the delay.
            AddEffect(stage.Add("Sparks", &dummy.deathEffect->Object()), c.childSeconds);
        }
        if (c.withAnimator)
        {
            dummy.mortal->animator =
                engine::Ref<engine::Animator>(dummy.root->AddComponent<engine::Animator>());
        }
        stage.Go();
        world->RunFrames(1);
        const engine::Ref<engine::SceneObject> body = dummy.root->Handle();

        dummy.mortal->ApplyDamage(10);
        // The two runs bracket the delay by 0.05 seconds on each side. For 1.2 the body must still
        // be there at 1.15 and be gone by 1.25.
        world->RunFor(c.expectedDelay - 0.05);
        EXPECT_TRUE(body.IsAlive()) << "removed too early";
        world->RunFor(0.1);
        EXPECT_FALSE(body.IsAlive()) << "not removed after its delay";
    }
}

TEST(MortalCharacterTest, ADeathWithoutItsDeathEffectStillCompletes)
{
    for (bool withAnimator : {false, true})
    {
        SCOPED_TRACE(withAnimator ? "with an animator" : "without an animator");
        auto world = combattest::NewWorld();
        Stage stage(*world);
        Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10);
        // With the effect missing there is no duration to wait for. An animator still holds the
        // body for its 0.5 seconds, so it is there at 0.45 and gone by 0.55; without one the body
        // goes within two frames.
        dummy.mortal->deathEffect = {};
        if (withAnimator)
        {
            dummy.mortal->animator =
                engine::Ref<engine::Animator>(dummy.root->AddComponent<engine::Animator>());
        }
        stage.Go();
        world->RunFrames(1);
        const engine::Ref<engine::SceneObject> body = dummy.root->Handle();

        engine::LogCapture log;
        dummy.mortal->ApplyDamage(10);
        if (withAnimator)
        {
            world->RunFor(0.45);
            EXPECT_TRUE(body.IsAlive());
            world->RunFor(0.1);
        }
        else
        {
            world->RunFrames(2);
        }
        EXPECT_FALSE(body.IsAlive());
        EXPECT_EQ(log.Count("Dummy died."), 1u);
        // The missing effect is reported once per death and does not stop the removal.
        EXPECT_EQ(log.Count("no death effect"), 1u);
    }
}

TEST(MortalCharacterTest, DontDestroyOnDeathKeepsTheHiddenBodyReadable)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Hero", glm::vec3(0.0f), 10, game::TargetType::Player, 0.5f);
    dummy.mortal->dontDestroyOnDeath = true;
    stage.Go();
    world->RunFrames(1);
    const engine::Ref<game::MortalCharacter> hero(*dummy.mortal);

    dummy.mortal->ApplyDamage(25);
    // Far longer than the 0.5 second death effect, so a removal that was merely delayed would have
    // happened by now.
    world->RunFor(3.0);

    ASSERT_TRUE(hero.IsAlive());
    // Health is not held at 0: 10 minus 25 leaves -15.
    EXPECT_EQ(hero->Health.Value(), -15);
    EXPECT_TRUE(hero->IsDead.Value());
    EXPECT_FALSE(dummy.mesh->Enabled());
    EXPECT_FALSE(dummy.body->Enabled());
}

TEST(MortalCharacterTest, HitsOnACorpseLowerHealthButDoNotKillItAgain)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10);
    // Keeps the body in the world, so that its component can still be read after the two seconds
    // below.
    dummy.mortal->dontDestroyOnDeath = true;
    stage.Go();
    world->RunFrames(1);

    engine::LogCapture log;
    dummy.mortal->ApplyDamage(10);
    // A corpse still takes and logs damage, going from 0 to -4, but IsDead is already true and
    // does not change, so no second death follows.
    dummy.mortal->ApplyDamage(4);
    world->RunFor(2.0);

    EXPECT_EQ(dummy.mortal->Health.Value(), -4);
    EXPECT_TRUE(dummy.mortal->IsDead.Value());
    EXPECT_EQ(log.Count("Dummy received 4 points of damage."), 1u);
    EXPECT_EQ(log.Count("Dummy died."), 1u);
}

TEST(MortalCharacterTest, HealingLeavesTheDeadAloneAndNeverPassesTheMaximum)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 50);
    dummy.mortal->dontDestroyOnDeath = true;
    stage.Go();
    world->RunFrames(1);
    game::MortalCharacter& mortal = *dummy.mortal;

    mortal.ApplyDamage(20);
    // Heal returns what was really gained, not what was asked for. From 30, healing 5 gives 5 and
    // reaches 35; healing 100 then gives only the 15 missing to the maximum of 50. A negative
    // amount gives 0 and takes nothing away.
    EXPECT_EQ(mortal.Heal(5), 5);
    EXPECT_EQ(mortal.Health.Value(), 35);
    EXPECT_EQ(mortal.Heal(100), 15);
    EXPECT_EQ(mortal.Health.Value(), 50);
    EXPECT_EQ(mortal.Heal(-10), 0);
    EXPECT_EQ(mortal.Health.Value(), 50);

    // 50 minus 60 leaves -10, and from here on Heal has to refuse: it returns 0 and changes
    // neither health nor death.
    mortal.ApplyDamage(60);
    ASSERT_TRUE(mortal.IsDead.Value());
    EXPECT_EQ(mortal.Heal(100), 0);
    EXPECT_EQ(mortal.Health.Value(), -10);
    EXPECT_TRUE(mortal.IsDead.Value());
}

TEST(MortalCharacterTest, HealthRaisedAfterDeathMakesTheCharacterAliveAgain)
{
    // Healing paths go through Heal; a direct write is what the death rule itself answers to.
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10, game::TargetType::Enemy, 0.2f);
    dummy.mortal->dontDestroyOnDeath = true;
    stage.Go();
    world->RunFrames(1);
    game::MortalCharacter& mortal = *dummy.mortal;
    std::vector<bool> seen;
    // Subscribing delivers the current value at once, which is the first false in the expected
    // list.
    auto watch = mortal.IsDead.Subscribe([&seen](bool dead) { seen.push_back(dead); });

    engine::LogCapture log;
    mortal.ApplyDamage(10);
    // Lets the first death sequence, set by a 0.2 second effect, run out before the character is
    // revived.
    world->RunFor(0.5);
    // Raising health above 0 turns IsDead back to false, so the next blow of 5 is a new death with
    // its own log line.
    mortal.Health.Set(5);
    mortal.ApplyDamage(5);
    world->RunFor(0.5);

    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(log.Count("Dummy died."), 2u);
}

TEST(MortalCharacterTest, ACharacterMadeWithoutHealthDiesAsItStarts)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 0, game::TargetType::Enemy, 0.2f);
    stage.Go();
    const engine::Ref<engine::SceneObject> body = dummy.root->Handle();
    // Zero health already counts as dead once the stage has started, before any frame has run and
    // without a hit.
    EXPECT_TRUE(dummy.mortal->IsDead.Value());

    engine::LogCapture log;
    // The death itself is logged in the first frame, which is why the capture can start after
    // stage.Go() and still see it.
    world->RunFrames(1);
    EXPECT_EQ(log.Count("Dummy died."), 1u);
    world->RunFor(0.3);
    EXPECT_FALSE(body.IsAlive());
}

TEST(MortalCharacterTest, DestroyingTheBodyEndsAWaitingDeathSequence)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    Dummy dummy = AddDummy(stage, "Dummy", glm::vec3(0.0f), 10, game::TargetType::Enemy, 1.0f);
    stage.Go();
    world->RunFrames(1);
    // Compared as a difference, so routines that the world runs for other reasons do not matter.
    const size_t routinesBefore = world->Routines().ActiveCount();

    dummy.mortal->ApplyDamage(10);
    // The wait before the removal is one routine, started within the killing hit.
    EXPECT_EQ(world->Routines().ActiveCount(), routinesBefore + 1);
    world->Destroy(*dummy.root);
    // Runs past the 1 second delay, the time at which a sequence still waiting would wake with its
    // body already destroyed.
    world->RunFor(2.0);
    EXPECT_EQ(world->Routines().ActiveCount(), routinesBefore);
}

} // namespace
