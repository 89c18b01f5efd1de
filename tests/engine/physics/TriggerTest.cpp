/*
 * Tests how overlapping colliders become enter, stay and exit callbacks, and what ends an overlap
 * without an exit. The usual path is to place spheres and boxes around a trigger, attach listeners
 * that append text such as "Zone enter Target" to a journal, step the world, then compare the text
 * in order. Take returns the entries gathered so far and leaves the journal empty, so a comparison
 * covers the steps since the last one. Creation order matters: colliders get rising serials, and
 * callbacks run pair by pair in serial order. The last tests cover direct sphere queries and
 * colliders loaded from scene files.
 */
#include "PhysicsTestTypes.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace engine;
using namespace physicstest;

namespace
{

class TriggerTest : public ::testing::Test
{
  protected:
    TriggerTest() { RegisterPhysicsTypes(); }

    // Declared before the world and so destroyed after it: listeners are given this journal, and
    // it must still exist while the world is torn down.
    Journal journal;
    World world;
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);
};

// ---------------------------------------------------------------- enter / stay / exit

enum class MoveBy
{
    TransformWrite,
    RigidBodyMove,
};

class PassThroughTest : public TriggerTest, public ::testing::WithParamInterface<MoveBy>
{
};

// Moves its object one half metre along +X each physics step, the way the parameter says.
struct Walker : Component
{
    MoveBy how = MoveBy::TransformWrite;
    void OnPhysicsStep() override
    {
        const glm::vec3 next = GetTransform().Position() + glm::vec3(0.5f, 0, 0);
        if (how == MoveBy::RigidBodyMove)
        {
            Object().GetComponent<RigidBody>()->MoveTo(next);
        }
        else
        {
            GetTransform().SetPosition(next);
        }
    }
};

TEST_P(PassThroughTest, EnterOnceStayWhileInsideExitOnce)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1.0f, true);
    // The zone is made first and so has the lower serial, which is why its line comes first in
    // each expected pair of calls.
    Listen(zone, journal);
    // Starts at -3.5; the walker moves before each step's overlap pass.
    SceneObject& mover = MakeSphere(world, "Mover", {-3.5f, 0, 0}, 0.25f, false,
                                    GetParam() == MoveBy::RigidBodyMove ? Solid::Body : Solid::No);
    Listen(mover, journal);
    mover.AddComponent<Walker>().how = GetParam();

    std::vector<std::string> perStep;
    // Components start at the top of the first frame, so its step already moves the walker.
    for (int step = 0; step < 14; ++step)
    {
        StepOnce(world);
        std::ostringstream line;
        // Multiples of 0.5 are exact in binary floating point, so the position prints as "-2.5"
        // and the text can be compared without rounding.
        line << mover.GetTransform().Position().x << ":";
        for (const std::string& entry : Take(journal))
        {
            line << " [" << entry << "]";
        }
        perStep.push_back(line.str());
    }
    // Overlap while |x| < 1.25: from -1 to 1.
    const std::vector<std::string> expected = {
        "-3:",
        "-2.5:",
        "-2:",
        "-1.5:",
        "-1: [Zone enter Mover] [Mover enter Zone]",
        "-0.5: [Zone stay Mover] [Mover stay Zone]",
        "0: [Zone stay Mover] [Mover stay Zone]",
        "0.5: [Zone stay Mover] [Mover stay Zone]",
        "1: [Zone stay Mover] [Mover stay Zone]",
        "1.5: [Zone exit Mover] [Mover exit Zone]",
        "2:",
        "2.5:",
        "3:",
        "3.5:",
    };
    // Walking 0.5 per step, the mover is first inside at -1 (1 < 1.0 + 0.25) and first outside at
    // 1.5, which leaves four stays between one enter and one exit.
    EXPECT_EQ(perStep, expected);
}

INSTANTIATE_TEST_SUITE_P(Moves, PassThroughTest,
                         ::testing::Values(MoveBy::TransformWrite, MoveBy::RigidBodyMove),
                         [](const auto& info)
                         {
                             return info.param == MoveBy::TransformWrite ? std::string("TransformWrite")
                                                                         : std::string("RigidBodyMove");
                         });

TEST_F(TriggerTest, PairsNeedATriggerAndTriggersMeetEachOther)
{
    struct Case
    {
        bool firstTrigger;
        bool secondTrigger;
        bool expectCalls;
    };
    // All four combinations of the two flags; only the row without a trigger expects silence. With
    // a single trigger both sides are still called, so the plain collider's object hears of the
    // pair too.
    const Case cases[] = {
        {true, true, true}, {true, false, true}, {false, true, true}, {false, false, false}};
    for (const Case& c : cases)
    {
        World local;
        local.AddSystem<PhysicsSystem>(local);
        Journal calls;
        Listen(MakeSphere(local, "A", {0, 0, 0}, 1.0f, c.firstTrigger), calls);
        // The box is 1 wide around x = 1.2, so its near face is at 0.7, well inside the sphere's
        // radius of 1.
        Listen(MakeBox(local, "B", {1.2f, 0, 0}, glm::vec3(1.0f), c.secondTrigger), calls);
        StepOnce(local);
        const Journal expected = c.expectCalls ? Journal{"A enter B", "B enter A"} : Journal{};
        EXPECT_EQ(calls, expected) << "A trigger " << c.firstTrigger << ", B trigger " << c.secondTrigger;
    }
}

TEST_F(TriggerTest, CollidersOfOneObjectNeverMeet)
{
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    // A second collider on the same object: a trigger of radius 3 around the solid 0.5 sphere, so
    // by geometry alone the two would overlap.
    auto& range = hero.AddComponent<SphereCollider>();
    range.radius = 3.0f;
    range.isTrigger = true;
    Listen(hero, journal);
    StepOnce(world);
    StepOnce(world);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(0.0f))
        << "its own colliders do not push the body either";
}

// ---------------------------------------------------------------- leaving without an exit

enum class Ending
{
    DisableTarget,
    DeactivateTarget,
    DeactivateTargetParent,
    DisableZone,
    DestroyTarget,
    DestroyTargetCollider,
};

struct EndingCase
{
    const char* name;
    Ending ending;
    // False where the ending destroys something: there is nothing left to switch on again, so the
    // test stops after the silent part.
    bool canComeBack;
};

void PrintTo(const EndingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SilentEndTest : public TriggerTest, public ::testing::WithParamInterface<EndingCase>
{
  protected:
    // Takes one side out of the overlap in the way the parameter says, without moving anything.
    // The places still overlap afterwards, so a missing stay can come only from the changed state.
    void End(SceneObject& holder, SceneObject& target, SceneObject& zone)
    {
        switch (GetParam().ending)
        {
        case Ending::DisableTarget:
            target.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Ending::DeactivateTarget:
            target.SetActive(false);
            break;
        case Ending::DeactivateTargetParent:
            holder.SetActive(false);
            break;
        case Ending::DisableZone:
            zone.GetComponent<Collider>()->SetEnabled(false);
            break;
        case Ending::DestroyTarget:
            world.Destroy(target);
            break;
        case Ending::DestroyTargetCollider:
            world.Destroy(*target.GetComponent<Collider>());
            break;
        }
    }
    // Undoes End for the four reversible endings. The test calls it only when canComeBack is set,
    // so the destroying endings do not get as far as the default branch.
    void Restore(SceneObject& holder, SceneObject& target, SceneObject& zone)
    {
        switch (GetParam().ending)
        {
        case Ending::DisableTarget:
            target.GetComponent<Collider>()->SetEnabled(true);
            break;
        case Ending::DeactivateTarget:
            target.SetActive(true);
            break;
        case Ending::DeactivateTargetParent:
            holder.SetActive(true);
            break;
        case Ending::DisableZone:
            zone.GetComponent<Collider>()->SetEnabled(true);
            break;
        default:
            break;
        }
    }
};

TEST_P(SilentEndTest, OverlapEndsWithoutExitAndComesBackAsEnter)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    Listen(zone, journal);
    SceneObject& holder = world.CreateObject("Holder");
    SceneObject& target = MakeSphere(world, "Target", {1, 0, 0}, 0.5f, false);
    target.GetTransform().SetParent(&holder.GetTransform());
    Listen(target, journal);

    // Centres are 1 apart and the radii add up to 2.5, so the first step enters and the second
    // stays. This proves a live pair existed before End breaks it.
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target", "Target enter Zone"}));
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone stay Target", "Target stay Zone"}));

    End(holder, target, zone);
    StepOnce(world);
    StepOnce(world);
    EXPECT_TRUE(journal.empty()) << "no exit and no stay once it stopped taking part";
    // The pair is dropped from the system's own count, not just muted, and that is what makes a
    // later return count as new.
    EXPECT_EQ(physics.TriggerPairCount(), 0u);

    if (GetParam().canComeBack)
    {
        Restore(holder, target, zone);
        StepOnce(world);
        EXPECT_EQ(Take(journal), (Journal{"Zone enter Target", "Target enter Zone"}));
        StepOnce(world);
        EXPECT_EQ(Take(journal), (Journal{"Zone stay Target", "Target stay Zone"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SilentEndTest,
    ::testing::Values(EndingCase{"DisableTarget", Ending::DisableTarget, true},
                      EndingCase{"DeactivateTarget", Ending::DeactivateTarget, true},
                      EndingCase{"DeactivateParent", Ending::DeactivateTargetParent, true},
                      EndingCase{"DisableZone", Ending::DisableZone, true},
                      EndingCase{"DestroyTarget", Ending::DestroyTarget, false},
                      EndingCase{"DestroyCollider", Ending::DestroyTargetCollider, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerTest, DisableAndEnableBetweenTwoStepsIsAFreshEnter)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    Listen(zone, journal);
    SceneObject& target = MakeSphere(world, "Target", {1, 0, 0}, 0.5f, false);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target"}));

    // No step sees it disabled, yet the old overlap ended: a stay would be wrong.
    target.GetComponent<Collider>()->SetEnabled(false);
    target.GetComponent<Collider>()->SetEnabled(true);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target"}));

    target.SetActive(false);
    target.SetActive(true);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target"}));
}

TEST_F(TriggerTest, OnlyActiveEnabledListenersOfTheCollidersOwnObjectAreCalled)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    TriggerLog& first = Listen(zone, journal);
    // Both listeners write the same text, so the number of lines is what tells how many of them
    // were called.
    TriggerLog& second = Listen(zone, journal);
    // The child has a listener but no collider of its own, which checks that calls are not passed
    // down to children of the collider's object.
    SceneObject& child = world.CreateObject("ZoneChild", &zone.GetTransform());
    Listen(child, journal);
    MakeSphere(world, "Target", {0, 0, 0}, 0.5f, false);

    second.SetEnabled(false);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target"}))
        << "the disabled listener and the child get nothing";

    // Swapping the listeners between steps gives second a stay although it heard no enter: the
    // pair remembers the overlap, not the listener.
    first.SetEnabled(false);
    second.SetEnabled(true);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone stay Target"}))
        << "a listener's own state does not end the overlap";
}

// ---------------------------------------------------------------- changes made during a step

TEST_F(TriggerTest, ColliderMadeInACallbackJoinsAtTheNextStep)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    Listen(zone, journal).onEnter = [this](Collider& other)
    {
        // Spark enters the zone as well in the next step; without this check that would make yet
        // another Spark.
        if (other.Object().Name() == "Target")
        {
            Listen(MakeSphere(world, "Spark", {0, 0, 0}, 0.5f, true), journal);
            journal.push_back("made Spark");
        }
    };
    MakeSphere(world, "Target", {1, 0, 0}, 0.5f, false);

    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target", "made Spark"}));
    // Serial order: Zone(1) < Target(2) < Spark(3); pairs by (lower, higher).
    StepOnce(world);
    // Spark at 0 and Target at 1 have radii of 0.5 each, so they only touch (distance 1, sum 1).
    // No call between them is expected: touching does not count as overlapping.
    EXPECT_EQ(Take(journal), (Journal{"Zone stay Target", "Zone enter Spark", "Spark enter Zone"}));
}

TEST_F(TriggerTest, ColliderMadeInOnPhysicsStepJoinsAtTheNextStep)
{
    struct Spawner : Component
    {
        Journal* journal = nullptr;
        bool done = false;
        void OnPhysicsStep() override
        {
            if (!done)
            {
                done = true;
                Listen(MakeSphere(GetWorld(), "Spark", {0, 0, 0}, 0.5f, false), *journal);
            }
        }
    };
    Listen(MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true), journal);
    world.CreateObject("Spawner").AddComponent<Spawner>().journal = &journal;
    StepOnce(world); // starts, then spawns in OnPhysicsStep
    // The spawned sphere lies fully inside the zone, so only the rule that new colliders join at
    // the next step keeps this empty.
    EXPECT_TRUE(journal.empty());
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Spark", "Spark enter Zone"}));
}

TEST_F(TriggerTest, RadiusAndSizeChangesTakeEffectAtTheNextStep)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 1.0f, true);
    Listen(zone, journal);
    SceneObject& crate = MakeBox(world, "Crate", {0, 0, 3}, glm::vec3(1.0f), false);
    auto& sphere = *zone.GetComponent<SphereCollider>();
    StepOnce(world);
    EXPECT_TRUE(journal.empty());

    sphere.radius = 2.4f; // reaches z = 2.4 < 2.5: still short of the crate's face
    StepOnce(world);
    EXPECT_TRUE(journal.empty());
    // 2.6 passes the crate's face at 2.5. Assigning the field calls nobody by itself; the new
    // value counts from the next step.
    sphere.radius = 2.6f;
    EXPECT_TRUE(journal.empty()) << "nothing happens before a step";
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Crate"}));

    sphere.radius = 1.0f;
    // Half of 4.1 is 2.05, and 3 - 2.05 = 0.95 lies inside the radius of 1. Both sizes change
    // between two steps, so the overlap is judged only on the result and goes on as a stay.
    crate.GetComponent<BoxCollider>()->size = glm::vec3(1, 1, 4.1f); // face now at z = 0.95
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone stay Crate"}));
    // Half of 3.9 is 1.95, which moves the face back to z = 1.05, just outside the radius of 1.
    crate.GetComponent<BoxCollider>()->size = glm::vec3(1, 1, 3.9f);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone exit Crate"}));
}

TEST_F(TriggerTest, RadiusShrunkInsideACallbackShowsAtTheNextStep)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    auto& sphere = *zone.GetComponent<SphereCollider>();
    // Runs during the first of the two calls. With a radius of 0.1 the reach is 0.1 + 0.5 = 0.6,
    // less than the distance of 1, so both pairs would be gone if they were tested again now.
    Listen(zone, journal).onEnter = [&sphere](Collider&) { sphere.radius = 0.1f; };
    MakeSphere(world, "A", {1, 0, 0}, 0.5f, false);
    MakeSphere(world, "B", {-1, 0, 0}, 0.5f, false);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter A", "Zone enter B"}))
        << "this step's pairs were already found";
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone exit A", "Zone exit B"}));
}

// ---------------------------------------------------------------- destruction inside callbacks

TEST_F(TriggerTest, DestroyingTheOtherObjectOnEnterIsSafeAndSilent)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    Listen(zone, journal).onEnter = [this](Collider& other) { world.Destroy(other.Object()); };
    Listen(zone, journal); // hears nothing of a pair whose other side the first listener destroyed
    SceneObject& target = MakeSphere(world, "Target", {1, 0, 0}, 0.5f, false);
    Listen(target, journal);
    // Taken before the step, because the target reference must not be used once the object is
    // destroyed; the handle can still be asked.
    const Ref<SceneObject> targetHandle = target.Handle();
    MakeSphere(world, "Bystander", {-1, 0, 0}, 0.5f, false);

    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Target", "Zone enter Bystander"}))
        << "after the destroy nobody hears of the dead pair, and later pairs still run";
    EXPECT_FALSE(targetHandle.IsAlive());
    for (int i = 0; i < 3; ++i)
    {
        StepOnce(world);
    }
    EXPECT_TRUE(journal.empty()) << "no exit for the destroyed target; the bystander is gone too";
    EXPECT_EQ(world.LiveObjectCount(), 1u);
}

TEST_F(TriggerTest, DestroyingItselfInACallbackStopsTheRestOfItsCalls)
{
    SceneObject& zone = MakeSphere(world, "Zone", {0, 0, 0}, 2.0f, true);
    // A's pair comes first, by serial. Destroying the zone there silences the zone's second
    // listener, A's own listener and the whole pair with B, so one line is left.
    Listen(zone, journal).onEnter = [this, &zone](Collider&) { world.Destroy(zone); };
    Listen(zone, journal);
    Listen(MakeSphere(world, "A", {1, 0, 0}, 0.5f, false), journal);
    Listen(MakeSphere(world, "B", {-1, 0, 0}, 0.5f, false), journal);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter A"}));
    StepOnce(world);
    EXPECT_TRUE(journal.empty());
}

// ---------------------------------------------------------------- order and determinism

// A crowd of walkers and ranges, every listener writing into one journal.
Journal RunCrowd(uint64_t seed, std::vector<std::vector<std::pair<uint64_t, uint64_t>>>* pairKeys)
{
    Journal calls;
    World world(WorldSettings{.seed = seed});
    world.AddSystem<PhysicsSystem>(world);
    // Places, rotations and speeds are drawn from the world's own generator, so the seed alone
    // decides what the crowd looks like.
    Random& random = world.GetRandom();
    struct Drifter : Component
    {
        glm::vec3 velocity{0.0f};
        void OnPhysicsStep() override
        {
            glm::vec3 p = GetTransform().Position() + velocity * GetWorld().Time().DeltaTime();
            // The sign is flipped after p was computed, so this step still goes over the edge and
            // the drifter turns back in the next one.
            if (std::abs(p.x) > 10.0f)
            {
                velocity.x = -velocity.x;
            }
            if (std::abs(p.z) > 10.0f)
            {
                velocity.z = -velocity.z;
            }
            if (auto* body = Object().GetComponent<RigidBody>())
            {
                body->MoveTo(p);
            }
            else
            {
                GetTransform().SetPosition(p);
            }
        }
    };
    struct KeyLog : Component
    {
        std::vector<std::pair<uint64_t, uint64_t>>* keys = nullptr;
        void OnTriggerEnter(Collider& other) override { Note(other); }
        void OnTriggerStay(Collider& other) override { Note(other); }
        void OnTriggerExit(Collider& other) override { Note(other); }
        void Note(Collider& other)
        {
            const uint64_t mine = Object().GetComponent<Collider>()->Serial();
            // Stored as (lower, higher), so both sides of a pair note the same key no matter which
            // of them is called.
            keys->push_back({std::min(mine, other.Serial()), std::max(mine, other.Serial())});
        }
    };
    std::vector<std::pair<uint64_t, uint64_t>> stepKeys;
    for (int i = 0; i < 60; ++i)
    {
        const bool trigger = i % 4 == 0;
        const glm::vec3 at(random.Range(-10.0f, 10.0f), 0, random.Range(-10.0f, 10.0f));
        // Boxes turn up at i = 3, 10, 17 and so on. Some are triggers (24 and 52 are also
        // divisible by 4), so both shapes appear in both roles.
        SceneObject& o = i % 7 == 3 ? MakeBox(world, "O" + std::to_string(i), at, glm::vec3(1.5f, 1, 0.7f),
                                              trigger, trigger ? Solid::No : Solid::Body)
                                    : MakeSphere(world, "O" + std::to_string(i), at, trigger ? 2.0f : 0.5f,
                                                 trigger, trigger ? Solid::No : Solid::Body);
        o.GetTransform().SetRotation(glm::angleAxis(random.Range(0.0f, 6.28f), glm::vec3(0, 1, 0)));
        o.AddComponent<Drifter>().velocity =
            glm::vec3(random.Range(-3.0f, 3.0f), 0, random.Range(-3.0f, 3.0f));
        Listen(o, calls);
        o.AddComponent<KeyLog>().keys = &stepKeys;
    }
    for (int frame = 0; frame < 200; ++frame)
    {
        world.StepWith(0.02);
        if (pairKeys)
        {
            pairKeys->push_back(stepKeys);
        }
        stepKeys.clear();
    }
    return calls;
}

TEST(TriggerOrderTest, TwoRunsWriteTheSameJournalInPairSerialOrder)
{
    RegisterPhysicsTypes();
    std::vector<std::vector<std::pair<uint64_t, uint64_t>>> keys;
    const Journal first = RunCrowd(7, &keys);
    const Journal second = RunCrowd(7, nullptr);
    ASSERT_GT(first.size(), 500u) << "the crowd must actually meet";
    EXPECT_EQ(first, second);
    EXPECT_NE(first, RunCrowd(8, nullptr)) << "a different seed is a different crowd";

    size_t checked = 0;
    for (const auto& step : keys)
    {
        for (size_t i = 1; i < step.size(); ++i)
        {
            // Equal neighbours are allowed because both sides of a pair listen and note the same
            // key. Pairs compare by first, then by second: (3, 9) comes before (4, 5).
            ASSERT_LE(step[i - 1], step[i])
                << "callbacks of a step run in order of (lower serial, higher serial)";
            ++checked;
        }
    }
    EXPECT_GT(checked, 100u);
}

// ---------------------------------------------------------------- queries and files

TEST_F(TriggerTest, OverlapSphereSeesCurrentPlacesInSerialOrder)
{
    MakeSphere(world, "Far", {10, 0, 0}, 0.5f, false);
    SceneObject& near = MakeSphere(world, "Near", {1.2f, 0, 0}, 0.5f, false);
    MakeBox(world, "Range", {0, 0, -1}, glm::vec3(1.0f), true);
    SceneObject& off = MakeSphere(world, "Off", {0, 0, 0}, 0.5f, false);
    off.SetActive(false);

    auto names = [](const std::vector<Collider*>& found)
    {
        std::vector<std::string> out;
        for (Collider* c : found)
        {
            out.push_back(c->Object().Name());
        }
        return out;
    };
    // No step has been run yet in this test, so the query works from the colliders as they stand.
    // Near counts because 1.2 < 1 + 0.5, and Range because its face is at z = -0.5; Far was made
    // first but is out of reach.
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Near", "Range"}));
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 1.0f, TriggerQuery::Ignore)),
              (std::vector<std::string>{"Near"}));
    near.GetTransform().SetPosition({5, 0, 0}); // no step in between
    EXPECT_EQ(names(physics.OverlapSphere({0, 0, 0}, 1.0f)), (std::vector<std::string>{"Range"}));
    // With radius 0 only the collider's own size counts: 0.4 from Far's centre is within its 0.5.
    EXPECT_EQ(names(physics.OverlapSphere({10, 0, 0.4f}, 0.0f)), (std::vector<std::string>{"Far"}))
        << "a point query";
}

TEST(PhysicsFilesTest, CollidersAndBodiesLoadFromSceneFilesAndSystemAddedLaterFindsThem)
{
    RegisterPhysicsTypes();
    testsupport::TempDir dir;
    dir.Write("scenes/build.json", R"({"scenes": ["Yard"]})");
    dir.Write("scenes/Yard.json", R"({"objects": [
        {"name": "Well", "position": [0, 0, 0],
         "components": [{"type": "SphereCollider", "radius": 2, "center": [0, 0, 1], "isTrigger": true}]},
        {"name": "Crate", "position": [0, 0, 2.5],
         "components": [{"type": "RigidBody", "solid": false}, {"type": "BoxCollider", "size": [1, 2, 1]}]},
        {"name": "Bad", "position": [20, 0, 0], "components": [{"type": "SphereCollider", "radius": -1}]}
    ]})");
    World world(WorldSettings{.assetDir = dir.Path()});
    LogCapture log;
    ASSERT_TRUE(world.LoadScene("Yard"));
    EXPECT_TRUE(log.Contains("SphereCollider on \"Bad\": radius -1")) << "bad sizes name the object";

    SceneObject* well = world.FindByPath("Well");
    auto* sphere = well->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->radius, 2.0f);
    EXPECT_EQ(sphere->center, glm::vec3(0, 0, 1));
    EXPECT_TRUE(sphere->isTrigger);
    SceneObject* crate = world.FindByPath("Crate");
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->size, glm::vec3(1, 2, 1));
    EXPECT_FALSE(crate->GetComponent<RigidBody>()->solid);
    EXPECT_EQ(crate->GetComponent<Collider>()->AttachedBody(), crate->GetComponent<RigidBody>());

    Journal calls;
    Listen(*well, calls);
    // Added after the scene was loaded, so it has to pick up colliders that already exist. The
    // count of 3 includes the one on Bad, whose radius was reported.
    auto& physics = world.AddSystem<PhysicsSystem>(world);
    EXPECT_EQ(physics.ColliderCount(), 3u);
    StepOnce(world);
    // The centre offset puts the well's sphere at z = 1, reaching z = 3: the crate's face at z = 2 is inside.
    EXPECT_EQ(calls, (Journal{"Well enter Crate"}));
}

} // namespace
