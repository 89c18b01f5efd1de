#include "PhysicsTestTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;
using namespace physicstest;

namespace
{

class SolidBodyTest : public ::testing::Test
{
  protected:
    SolidBodyTest() { RegisterPhysicsTypes(); }

    Journal journal;
    World world;
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);
};

// Walks its body along a fixed direction each physics step, as the game's movement does.
struct Pusher : Component
{
    glm::vec3 step{0.2f, 0, 0};
    float furthest = -1e9f; // the furthest X seen after any step
    void OnPhysicsStep() override
    {
        furthest = std::max(furthest, GetTransform().Position().x);
        Object().GetComponent<RigidBody>()->MoveTo(GetTransform().Position() + step);
    }
};

struct WallCase
{
    const char* name;
    bool boxBody;
    float wallTurnDegrees;
};

void PrintTo(const WallCase& c, std::ostream* out)
{
    *out << c.name;
}

class WallTest : public SolidBodyTest, public ::testing::WithParamInterface<WallCase>
{
};

TEST_P(WallTest, BodyWalkingIntoAWallStopsAtItsFace)
{
    // A wall whose near face is the plane x = 4.5, 10 m long in Z. Turned 180
    // degrees it is the same wall, through the other branch of the box code.
    SceneObject& wall = MakeBox(world, "Wall", {5, 0, 0}, glm::vec3(1, 2, 10), false);
    wall.GetTransform().SetRotation(
        glm::angleAxis(glm::radians(GetParam().wallTurnDegrees), glm::vec3(0, 1, 0)));
    SceneObject& hero = GetParam().boxBody
                            ? MakeBox(world, "Hero", {0, 0, 0.3f}, glm::vec3(1.0f), false, Solid::Body)
                            : MakeSphere(world, "Hero", {0, 0, 0.3f}, 0.5f, false, Solid::Body);
    Pusher& pusher = hero.AddComponent<Pusher>();
    for (int i = 0; i < 60; ++i)
    {
        StepOnce(world);
    }
    const glm::vec3 p = hero.GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f, 1e-3f) << "resting against the face";
    EXPECT_LE(pusher.furthest, 4.0f + 1e-4f) << "never seen inside the wall after a step";
    EXPECT_NEAR(p.z, 0.3f, 1e-4f) << "a head-on push does not slide it sideways";
    EXPECT_EQ(p.y, 0.0f);
    EXPECT_NEAR(wall.GetTransform().Position().x, 5.0f, 0.0f) << "statics never move";
}

INSTANTIATE_TEST_SUITE_P(Walls, WallTest,
                         ::testing::Values(WallCase{"Sphere", false, 0.0f}, WallCase{"Box", true, 0.0f},
                                           WallCase{"SphereTurnedWall", false, 180.0f},
                                           WallCase{"BoxTurnedWall", true, 180.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidBodyTest, BodyAgainstADiagonalWallSlidesAlongIt)
{
    // A wall turned 45 degrees: pushing straight +X into it slides the body along its face.
    SceneObject& wall = MakeBox(world, "Wall", {3, 0, 0}, glm::vec3(1, 2, 20), false);
    wall.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    hero.AddComponent<Pusher>();
    for (int i = 0; i < 40; ++i)
    {
        StepOnce(world);
    }
    // The face nearest the hero is the plane n . p = n . c - 0.5, n = (-1, 0, 1) / sqrt 2 pointing to the
    // hero.
    const glm::vec3 n = glm::normalize(glm::vec3(-1, 0, 1));
    const glm::vec3 p = hero.GetTransform().Position();
    EXPECT_NEAR(glm::dot(p - glm::vec3(3, 0, 0), n), 0.5f + 0.5f, 1e-3f) << "touching the face";
    EXPECT_GT(p.z, 2.0f) << "slid along the wall";
}

enum class Other
{
    Body,
    Static,
    GhostBody,
    Trigger,
    DisabledBody,
};

struct PushCase
{
    const char* name;
    Other other;
    float heroMoves;  // how far the hero is pushed along -X
    float otherMoves; // how far the other is pushed along +X
};

void PrintTo(const PushCase& c, std::ostream* out)
{
    *out << c.name;
}

class PushApartTest : public SolidBodyTest, public ::testing::WithParamInterface<PushCase>
{
};

TEST_P(PushApartTest, OverlapIsSharedBetweenBodiesAndStaticsHoldFirm)
{
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    const Other kind = GetParam().other;
    SceneObject& other =
        MakeSphere(world, "Other", {0.6f, 0, 0}, 0.5f, kind == Other::Trigger,
                   kind == Other::Static || kind == Other::Trigger ? Solid::No : Solid::Body);
    if (kind == Other::GhostBody)
    {
        other.GetComponent<RigidBody>()->solid = false;
    }
    if (kind == Other::DisabledBody)
    {
        other.GetComponent<RigidBody>()->SetEnabled(false);
    }
    StepOnce(world);
    // 0.4 m of overlap, plus the small separation the solver leaves.
    const float slack = physics.Settings().separation;
    EXPECT_NEAR(hero.GetTransform().Position().x, -GetParam().heroMoves, slack);
    EXPECT_NEAR(other.GetTransform().Position().x, 0.6f + GetParam().otherMoves, slack);
    EXPECT_EQ(hero.GetTransform().Position().z, 0.0f);
    EXPECT_EQ(other.GetTransform().Position().z, 0.0f);

    StepOnce(world);
    EXPECT_NEAR(hero.GetTransform().Position().x, -GetParam().heroMoves, slack) << "at rest once apart";
}

INSTANTIATE_TEST_SUITE_P(Pairs, PushApartTest,
                         ::testing::Values(PushCase{"TwoBodiesSplit", Other::Body, 0.2f, 0.2f},
                                           PushCase{"StaticTakesNothing", Other::Static, 0.4f, 0.0f},
                                           PushCase{"DisabledBodyIsStatic", Other::DisabledBody, 0.4f, 0.0f},
                                           PushCase{"GhostIsIgnored", Other::GhostBody, 0.0f, 0.0f},
                                           PushCase{"TriggerIsIgnored", Other::Trigger, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SolidBodyTest, PushesStayOnTheGroundPlane)
{
    // The hero floats 0.6 above a post: the spheres still overlap, and the way
    // out is sideways, never up. Centres level in XZ push along +X, the fixed choice.
    SceneObject& post = MakeSphere(world, "Post", {0, 0, 0}, 0.5f, false);
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0.6f, 0}, 0.5f, false, Solid::Body);
    StepOnce(world);
    const glm::vec3 p = hero.GetTransform().Position();
    EXPECT_EQ(p.y, 0.6f);
    EXPECT_EQ(p.z, 0.0f);
    // Clear when the XZ distance reaches sqrt(1 - 0.36) = 0.8.
    EXPECT_NEAR(std::abs(p.x), 0.8f, 1e-3f);
    EXPECT_EQ(post.GetTransform().Position(), glm::vec3(0.0f));
}

// The physics step keeps its list of colliders while the tree stands still;
// plain fields written between steps must still change who pushes whom.
TEST(KeptPartsTest, RolesFollowPlainFieldsAndSwitchesBetweenSteps)
{
    RegisterPhysicsTypes();
    struct Case
    {
        const char* what;
        std::function<void(SceneObject& other)> change;
        bool firstMoves;
        bool otherMoves;
    };
    const Case cases[] = {
        {"nothing changed", [](SceneObject&) {}, true, true},
        {"its body no longer solid", [](SceneObject& o) { o.GetComponent<RigidBody>()->solid = false; }, false,
         false},
        {"its body switched off", [](SceneObject& o) { o.GetComponent<RigidBody>()->SetEnabled(false); }, true,
         false},
        {"its collider made a trigger", [](SceneObject& o) { o.GetComponent<SphereCollider>()->isTrigger = true; },
         false, false},
        {"its collider switched off and on",
         [](SceneObject& o)
         {
             o.GetComponent<SphereCollider>()->SetEnabled(false);
             o.GetComponent<SphereCollider>()->SetEnabled(true);
         },
         true, true},
    };
    for (const Case& c : cases)
    {
        World world;
        world.AddSystem<PhysicsSystem>(world);
        SceneObject& first = MakeSphere(world, "First", {0, 0, 0}, 0.5f, false, Solid::Body);
        SceneObject& other = MakeSphere(world, "Other", {3, 0, 0}, 0.5f, false, Solid::Body);
        for (int step = 0; step < 3; ++step)
        {
            StepOnce(world);
        }
        c.change(other);
        other.GetTransform().SetPosition({0.6f, 0, 0});
        StepOnce(world);
        EXPECT_EQ(first.GetTransform().Position().x != 0.0f, c.firstMoves) << c.what;
        EXPECT_EQ(other.GetTransform().Position().x != 0.6f, c.otherMoves) << c.what;
    }
}

TEST_F(SolidBodyTest, TweenedObjectsWithoutBodyArePushedOutOfButDoNotPush)
{
    // A door moved by a transform write each step (as a tween would): the body
    // it slides into is pushed out, and the door keeps its own course.
    SceneObject& door = MakeBox(world, "Door", {-2, 0, 0}, glm::vec3(1, 2, 4), false);
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    for (int i = 1; i <= 10; ++i)
    {
        door.GetTransform().SetPosition({-2.0f + 0.2f * static_cast<float>(i), 0, 0});
        StepOnce(world);
        EXPECT_NEAR(door.GetTransform().Position().x, -2.0f + 0.2f * static_cast<float>(i), 1e-6f);
    }
    // Door face at x = 0.5, hero radius 0.5.
    EXPECT_NEAR(hero.GetTransform().Position().x, 1.0f, 1e-3f);
}

TEST_F(SolidBodyTest, CrowdSettlesWithoutOverlapInsideWalls)
{
    // Thirty bodies dropped into one spot inside a pen: after a second they
    // stand apart (within a centimetre) and none got through a wall.
    MakeBox(world, "North", {0, 0, 5.5f}, glm::vec3(12, 2, 1), false);
    MakeBox(world, "South", {0, 0, -5.5f}, glm::vec3(12, 2, 1), false);
    MakeBox(world, "East", {5.5f, 0, 0}, glm::vec3(1, 2, 12), false);
    MakeBox(world, "West", {-5.5f, 0, 0}, glm::vec3(1, 2, 12), false);
    std::vector<SceneObject*> crowd;
    for (int i = 0; i < 30; ++i)
    {
        const float a = static_cast<float>(i) * 2.399f; // golden angle spiral, all within 0.3 m
        const float r = 0.3f * std::sqrt(static_cast<float>(i) / 30.0f);
        crowd.push_back(&MakeSphere(world, "B" + std::to_string(i), {r * std::cos(a), 0, r * std::sin(a)},
                                    0.5f, false, Solid::Body));
    }
    for (int i = 0; i < 50; ++i)
    {
        StepOnce(world);
    }
    float closest = 1e9f;
    for (size_t i = 0; i < crowd.size(); ++i)
    {
        const glm::vec3 p = crowd[i]->GetTransform().Position();
        EXPECT_LE(std::abs(p.x), 4.5f + 1e-3f) << crowd[i]->Name();
        EXPECT_LE(std::abs(p.z), 4.5f + 1e-3f) << crowd[i]->Name();
        EXPECT_EQ(p.y, 0.0f);
        for (size_t j = i + 1; j < crowd.size(); ++j)
        {
            closest = std::min(closest, glm::distance(p, crowd[j]->GetTransform().Position()));
        }
    }
    EXPECT_GT(closest, 1.0f - 0.01f);
}

TEST_F(SolidBodyTest, MovesRequestedInAPhysicsStepApplyInThatStep)
{
    struct Dasher : Component
    {
        void OnPhysicsStep() override
        {
            auto* body = Object().GetComponent<RigidBody>();
            body->MoveTo({5, 0, 0});
            body->RotateTo(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        }
    };
    Listen(MakeSphere(world, "Zone", {5, 0, 0}, 1.0f, true), journal);
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    StepOnce(world);
    hero.AddComponent<Dasher>();
    StepOnce(world); // the dasher starts at the top of this frame, so its step runs in it
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(5, 0, 0));
    EXPECT_NEAR(glm::dot(hero.GetTransform().Forward(), glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Hero"}))
        << "the overlap pass of the same step saw the move";
}

TEST_F(SolidBodyTest, MovesRequestedOutsideAStepWaitForTheNextAndDisabledBodiesDropThem)
{
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    auto& body = *hero.GetComponent<RigidBody>();
    body.MoveTo({1, 0, 0});
    body.MoveTo({2, 0, 0}); // the last request wins
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_TRUE(body.HasPendingMove());
    StepOnce(world);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(2, 0, 0));
    EXPECT_FALSE(body.HasPendingMove());

    body.MoveTo({3, 0, 0});
    body.SetEnabled(false);
    StepOnce(world);
    body.SetEnabled(true);
    StepOnce(world);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(2, 0, 0)) << "dropped, not replayed later";
}

TEST_F(SolidBodyTest, MovesRequestedBeforeTheSystemExistsAreKept)
{
    World local;
    SceneObject& hero = MakeSphere(local, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    hero.GetComponent<RigidBody>()->MoveTo({4, 0, 0});
    local.AddSystem<PhysicsSystem>(local);
    StepOnce(local);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(4, 0, 0));
}

TEST_F(SolidBodyTest, ChildRangeOfAPushedBodyIsPlacedAfterThePush)
{
    // The hero's range is a child object. The post pushes the hero 0.4 m to
    // -X, which carries the range into the beacon's reach in this same step:
    // unpushed the range reaches x = -1.0, the beacon x = -1.3; pushed, -1.4.
    SceneObject& hero = MakeSphere(world, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
    SceneObject& range = MakeSphere(world, "Range", {0, 0, 0}, 1.0f, true);
    range.GetTransform().SetParent(&hero.GetTransform());
    MakeSphere(world, "Post", {0.6f, 0, 0}, 0.5f, false);
    Listen(MakeSphere(world, "Beacon", {-2.3f, 0, 0}, 1.0f, true), journal);
    StepOnce(world);
    EXPECT_NEAR(hero.GetTransform().Position().x, -0.4f, 1e-3f);
    EXPECT_EQ(Take(journal), (Journal{"Beacon enter Range"}));
}

TEST_F(SolidBodyTest, TriggerReachedOnlyThroughAPushIsFoundInThatStep)
{
    // A push small enough for the step's one grid walk, and one far larger
    // (a body put down deep inside a wall), both carrying the body into a
    // beacon it did not touch before the push.
    struct Case
    {
        const char* name;
        float startX;  // where MoveTo puts the hero before the step
        float beaconX; // beacon radius 0.5
        float endX;    // where the push leaves the hero
    };
    const Case cases[] = {
        // A post at 0.9 (radius 0.5) pushes the hero 0.1 to -X; the beacon
        // reaches -0.55, the hero's edge goes from -0.5 to -0.6.
        {"small push", 0.0f, -1.05f, -0.1f},
        // Put inside the wall (x from 10 to 14) at 13.5, the hero leaves by the
        // nearest face, x = 14: 1.0 m of push, to a beacon reaching 14.6.
        {"push beyond the margin", 13.5f, 15.1f, 14.5f},
    };
    for (const Case& c : cases)
    {
        World local;
        local.AddSystem<PhysicsSystem>(local);
        Journal calls;
        MakeSphere(local, "Post", {0.9f, 0, 0}, 0.5f, false);
        MakeBox(local, "Wall", {12, 0, 0}, glm::vec3(4, 2, 4), false);
        SceneObject& hero = MakeSphere(local, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
        Listen(MakeSphere(local, "Beacon", {c.beaconX, 0, 0}, 0.5f, true), calls);
        if (c.startX != 0.0f)
        {
            hero.GetComponent<RigidBody>()->MoveTo({c.startX, 0, 0});
        }
        StepOnce(local);
        EXPECT_NEAR(hero.GetTransform().Position().x, c.endX, 1e-3f) << c.name;
        EXPECT_EQ(calls, (Journal{"Beacon enter Hero"})) << c.name;
    }
}

} // namespace

namespace
{

// Small crowds are found by a sweep, large ones by the grid's walk; contacts
// sharing a body are resolved in the walk's order either way. A crowd packed
// into one spot, walls, a range on a child of a walking body and a zone: the
// two must agree on every place, bit for bit, and on every trigger call.
TEST(BroadphaseChoiceTest, SweepAndGridWalkGiveTheSameSteps)
{
    RegisterPhysicsTypes();
    struct Run
    {
        World world;
        Journal journal;
        std::vector<SceneObject*> objects;
    };
    auto build = [](Run& run, size_t sweepUpTo)
    {
        PhysicsSettings settings;
        settings.sweepUpTo = sweepUpTo;
        run.world.AddSystem<PhysicsSystem>(run.world, settings);
        World& world = run.world;
        MakeBox(world, "North", {0, 0, 5.5f}, glm::vec3(12, 2, 1), false);
        MakeBox(world, "East", {5.5f, 0, 0}, glm::vec3(1, 2, 12), false);
        MakeBox(world, "Slant", {-3, 0, -3}, glm::vec3(6, 2, 1), false)
            .GetTransform()
            .SetRotation(glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0)));
        Listen(MakeSphere(world, "Zone", {2, 0, 2}, 1.5f, true), run.journal);
        for (int i = 0; i < 24; ++i)
        {
            const float a = static_cast<float>(i) * 2.399f;
            const float r = 0.4f * std::sqrt(static_cast<float>(i) / 24.0f);
            SceneObject& body = i % 4 == 0 ? MakeBox(world, "B" + std::to_string(i), {r * std::cos(a), 0, r * std::sin(a)},
                                                     glm::vec3(0.8f), false, Solid::Body)
                                           : MakeSphere(world, "B" + std::to_string(i),
                                                        {r * std::cos(a), 0, r * std::sin(a)}, 0.5f, false, Solid::Body);
            run.objects.push_back(&body);
        }
        SceneObject& walker = MakeSphere(world, "Walker", {-4, 0, 3}, 0.5f, false, Solid::Body);
        walker.AddComponent<Pusher>().step = {0.15f, 0, -0.05f};
        SceneObject& range = MakeSphere(world, "Range", {}, 1.2f, true);
        range.GetTransform().SetParent(&walker.GetTransform(), false);
        Listen(range, run.journal);
        run.objects.push_back(&walker);
        run.objects.push_back(&range);
    };
    Run swept;
    Run walked;
    build(swept, PhysicsSettings{}.sweepUpTo);
    build(walked, 0);
    for (int step = 0; step < 60; ++step)
    {
        StepOnce(swept.world);
        StepOnce(walked.world);
        for (size_t i = 0; i < swept.objects.size(); ++i)
        {
            const glm::vec3 a = swept.objects[i]->GetTransform().Position();
            const glm::vec3 b = walked.objects[i]->GetTransform().Position();
            ASSERT_TRUE(a.x == b.x && a.z == b.z)
                << swept.objects[i]->Name() << " at step " << step << ": " << a.x << ", " << a.z << " against "
                << b.x << ", " << b.z;
        }
        ASSERT_EQ(Take(swept.journal), Take(walked.journal)) << "step " << step;
    }
}

} // namespace
