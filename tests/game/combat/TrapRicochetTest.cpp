#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/TrapRicochet.h"
#include "game/progress/CharacterListData.h"

#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

class TrapRicochetTest : public ::testing::Test
{
  protected:
    // An arrow at the origin carrying its search sphere, about to be shot along +Z.
    TrapRicochet& StageArrow(Stage& stage, std::vector<float> factors)
    {
        engine::SceneObject& arrow = stage.Add("Arrow");
        AddSphere(arrow, 0.3f, true);
        auto& trap = arrow.AddComponent<TrapRicochet>();
        trap.TargetTypes = {TargetType::Enemy, TargetType::Targets};
        trap.ricochetDamages = std::move(factors);
        engine::SceneObject& searchObject = stage.Add("Search", &arrow);
        AddSphere(searchObject, 1.0f, true);
        search = &searchObject.AddComponent<RicochetRange>();
        search->TargetTypes = {TargetType::Enemy, TargetType::Targets};
        trap.ricochetRange = engine::Ref<RicochetRange>(*search);
        return trap;
    }

    // What the hero's controller does when it lets an arrow go.
    void Shoot(TrapRicochet& arrow, int32_t damage, float attackRange)
    {
        arrow.hpDamage = damage;
        arrow.SetRicochetRange(attackRange);
        reports = std::make_shared<std::vector<std::string>>();
        arrow.Object().Own(arrow.attackTarget.Subscribe(
            [list = reports, range = search](const int32_t& dealt, const engine::Ref<Target>& target)
            {
                list->push_back(std::to_string(dealt) + " " + target->Object().Name() + " radius " +
                                std::to_string(static_cast<int>(range->Radius())));
            }));
        world->RunFrames(2); // the search sphere takes its new size and lists what is around
        Launch(arrow, {0, 0, 50}, 5.0f);
    }

    // The controller's flight: straight ahead, and a projectile that reaches its end unspent is removed.
    static void Launch(TrapRicochet& arrow, glm::vec3 end, float seconds)
    {
        engine::Ref<engine::SceneObject> projectile = arrow.Object().Handle();
        engine::TweenHandle flight = engine::Tweens::Move(arrow.Object(), end, seconds, engine::Ease::Linear);
        flight.OnComplete(
            [projectile]
            {
                if (engine::SceneObject* leftover = projectile.Get())
                {
                    leftover->GetWorld().Destroy(*leftover);
                }
            });
        arrow.SetFlight(flight);
    }

    std::unique_ptr<engine::World> world = NewWorld();
    RicochetRange* search = nullptr;
    std::shared_ptr<std::vector<std::string>> reports;
};

// 25, then half of it, then half again, the search sphere halving with each bounce. The nearest
// fresh target is taken, never a dead or destroyed one, and the flight from the second target to
// the third passes back through the first without hitting it again.
TEST_F(TrapRicochetTest, BouncesToTheNearestFreshTargetWithHalvingDamageAndRadius)
{
    Stage stage(*world);
    TrapRicochet& arrow = StageArrow(stage, {0.5f, 0.5f});
    Dummy first = AddDummy(stage, "First", {0, 0, 4}, 100);
    Dummy second = AddDummy(stage, "Second", {2, 0, 4}, 100);
    Dummy third = AddDummy(stage, "Third", {-3, 0, 4}, 100);
    Dummy corpse = AddDummy(stage, "Corpse", {1, 0, 5.5f}, 100);
    corpse.mortal->dontDestroyOnDeath = true;
    corpse.mortal->bodyCollider = {}; // its body stays, so it stays listed
    Dummy gone = AddDummy(stage, "Gone", {-1, 0, 6}, 100);
    stage.Go();
    engine::Ref<engine::SceneObject> flying = arrow.Object().Handle();
    Shoot(arrow, 25, 20.0f);
    ASSERT_EQ(search->targets.size(), 5u);
    corpse.mortal->ApplyDamage(1000);
    world->Destroy(*gone.root);

    world->RunFor(2.0);

    EXPECT_EQ(*reports,
              (std::vector<std::string>{"25 First radius 20", "12 Second radius 10", "6 Third radius 5"}));
    EXPECT_EQ(first.mortal->Health.Value(), 75);
    EXPECT_EQ(second.mortal->Health.Value(), 88);
    EXPECT_EQ(third.mortal->Health.Value(), 94);
    EXPECT_FALSE(flying.IsAlive()) << "no factor left after the third hit";
}

struct StopCase
{
    const char* name;
    TargetType firstKind;
    std::vector<float> factors;
    bool neighbour;
};

TEST_F(TrapRicochetTest, StopsAtATrainingTargetOrWithoutFactorsOrFreshTargets)
{
    const StopCase cases[] = {
        {"training target", TargetType::Targets, {0.5f}, true},
        {"no factors", TargetType::Enemy, {}, true},
        {"nobody else around", TargetType::Enemy, {0.5f}, false},
    };
    for (const StopCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = NewWorld();
        Stage stage(*world);
        TrapRicochet& arrow = StageArrow(stage, c.factors);
        AddDummy(stage, "First", {0, 0, 4}, 100, c.firstKind);
        Dummy neighbour = AddDummy(stage, "Neighbour", {2, 0, c.neighbour ? 4.0f : 60.0f}, 100);
        stage.Go();
        engine::Ref<engine::SceneObject> flying = arrow.Object().Handle();
        Shoot(arrow, 25, 20.0f);

        world->RunFor(1.0);

        ASSERT_EQ(reports->size(), 1u);
        EXPECT_EQ(reports->front(), "25 First radius 20");
        EXPECT_EQ(neighbour.mortal->Health.Value(), 100);
        EXPECT_FALSE(flying.IsAlive());
    }
}

// While the burst plays the arrow still hits what it touches, but a second collider of a target it
// has just hit is not a second hit.
TEST_F(TrapRicochetTest, TargetWithTwoCollidersIsHitOnceWhileTheBurstPlays)
{
    Stage stage(*world);
    TrapRicochet& arrow = StageArrow(stage, {0.5f});
    arrow.particleSystem =
        engine::Ref<engine::ParticleEffect>(AddEffect(stage.Add("Burst", &arrow.Object()), 0.3f));
    Dummy brute = AddDummy(stage, "Brute", {0, 0, 4}, 100);
    AddSphere(*brute.root, 0.7f, false);
    Dummy passer = AddDummy(stage, "Passer", {0, 0, 5.2f}, 100);
    stage.Go();
    Shoot(arrow, 20, 20.0f);

    world->RunFor(1.0);

    EXPECT_EQ(brute.mortal->Health.Value(), 80);
    EXPECT_EQ(passer.mortal->Health.Value(), 80) << "touched during the burst, before the bounce";
}

// A bounce replaces the flight it interrupts: the end of the launch flight no longer removes the
// projectile, and a bounce that reaches nobody removes it at its own end.
TEST_F(TrapRicochetTest, BounceTakesOverTheFlight)
{
    for (bool farStepsAway : {false, true})
    {
        SCOPED_TRACE(farStepsAway ? "the next target steps away" : "the next target stays");
        world = NewWorld();
        Stage stage(*world);
        TrapRicochet& arrow = StageArrow(stage, {0.5f, 0.5f});
        Dummy first = AddDummy(stage, "First", {0, 0, 4.5f}, 100);
        Dummy far = AddDummy(stage, "Far", {8, 0, 3.7f}, 100);
        stage.Go();
        engine::Ref<engine::SceneObject> flying = arrow.Object().Handle();
        arrow.hpDamage = 20;
        arrow.SetRicochetRange(20.0f);
        world->RunFrames(2);
        const double launched = world->Time().Now();
        Launch(arrow, {0, 0, 5}, 0.5f); // would end before the bounce reaches Far

        while (first.mortal->Health.Value() == 100 && world->Time().Now() < launched + 1.0)
        {
            world->Step();
        }
        ASSERT_EQ(first.mortal->Health.Value(), 80);
        const double bounced = world->Time().Now();
        if (farStepsAway)
        {
            far.root->GetTransform().SetPosition({8, 0, 30});
        }
        world->RunFor(launched + 0.7 - world->Time().Now());
        EXPECT_EQ(far.mortal->Health.Value(), farStepsAway ? 100 : 90);
        if (farStepsAway)
        {
            EXPECT_TRUE(flying.IsAlive()) << "still on its bounce, which lasts 20 / 50 seconds";
            EXPECT_GT(flying->GetTransform().Position().x, 4.0f) << "on the bounce's line, not the launch's";
            world->RunFor(bounced + 0.45 - world->Time().Now());
            EXPECT_FALSE(flying.IsAlive());
        }
    }
}

// The shipped caster and its shipped spell against three shipped sparring dummies in a row across
// its line of fire, the first it sees at the left end. A bounce (attack radius / 50 s) is shorter than the spell's hit burst, so a
// bounce ends while the second hit's burst still plays: the spell must wait for the burst and go
// on to the third dummy rather than vanish at the end of that bounce.
TEST(ShippedRicochetTest, TheCastersSpellReachesItsThirdTarget)
{
    std::unique_ptr<engine::World> world = NewWorld();
    auto list = world->Assets().DataOf<CharacterListData>("CharacterList");
    ASSERT_TRUE(list);
    const CharacterData* caster = list->Find("caster");
    ASSERT_NE(caster, nullptr);
    engine::Ref<engine::SceneObject> dummyModel = world->Assets().Template("SparringDummy");
    ASSERT_TRUE(dummyModel);
    // The spell's burst outlasts a bounce of the caster's reach: the case this test is about.
    engine::Ref<engine::SceneObject> spell = world->Assets().Template("RicochetSpell");
    ASSERT_TRUE(spell);
    const auto* burst = spell->GetComponent<TrapRicochet>()->particleSystem.Get();
    ASSERT_NE(burst, nullptr);

    engine::SceneObject& hero = world->Instantiate(*caster->Template.Root(), glm::vec3(0.0f));
    PlayerController& controller = *hero.GetComponent<PlayerController>();
    controller.CriticalProbability = -1.0f; // every spell deals AttackPower
    const float reach = hero.GetComponentInChildren<AttackRange>()->Radius.Value();
    ASSERT_GT(burst->duration, reach / 50.0f);

    auto hits = std::make_shared<std::vector<std::string>>();
    std::vector<engine::Subscription> watches;
    const char* names[] = {"Left", "Middle", "Right"};
    for (int i = 0; i < 3; ++i)
    {
        engine::SceneObject& dummy =
            world->Instantiate(*dummyModel, glm::vec3(1.5f * static_cast<float>(i - 1), 0.0f, 3.0f));
        auto* mortal = dummy.GetComponent<MortalCharacter>();
        watches.push_back(mortal->Health.Subscribe(
            [hits, name = std::string(names[i]), last = mortal->Health.Value()](const int32_t& now) mutable
            {
                if (now < last)
                {
                    hits->push_back(std::to_string(last - now) + " " + name);
                }
                last = now;
            }));
    }

    // One spell: the first cast comes at once, the next 2 / attack speed seconds later.
    // One spell: the first leaves after 0.6 s, the next 2 / attack speed seconds later.
    world->RunFor(1.5);

    EXPECT_EQ(*hits, (std::vector<std::string>{"30 Left", "15 Middle", "7 Right"}));
    EXPECT_TRUE(world->FindAll<TrapRicochet>().empty()) << "no factor left after the third hit";
}

} // namespace
