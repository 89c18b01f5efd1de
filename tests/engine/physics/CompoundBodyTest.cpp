#include "PhysicsTestTypes.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physicstest;

namespace
{

class CompoundBodyTest : public ::testing::Test
{
  protected:
    CompoundBodyTest() { RegisterPhysicsTypes(); }

    Journal journal;
    World world;
    PhysicsSystem& physics = world.AddSystem<PhysicsSystem>(world);
};

// Built the way characters are: the body on the root next to the controller,
// the solid body collider (with the character's Target) on a child, the
// ranges on other children, some of them one level further down.
struct Character
{
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;  // solid sphere, radius 0.5, a child raised by 0.5
    SceneObject* range = nullptr; // trigger sphere, radius 2, a child
    SceneObject* reach = nullptr; // trigger sphere, radius 1.5, a grandchild (Ranges/Reach)
};

enum class Shape
{
    ChildCollider,      // the body collider is a child of the root
    GrandchildCollider, // the body collider sits below a model object (Model/Body)
    FeetOnRootToo,      // a second solid collider (radius 0.25) on the root, overlapping the child's
};

void PrintTo(Shape shape, std::ostream* out)
{
    *out << (shape == Shape::ChildCollider        ? "ChildCollider"
             : shape == Shape::GrandchildCollider ? "GrandchildCollider"
                                                  : "FeetOnRootToo");
}

Character MakeCharacter(World& world, const std::string& name, glm::vec3 position,
                        Shape shape = Shape::ChildCollider)
{
    Character c;
    c.root = &world.CreateObject(name);
    c.root->GetTransform().SetPosition(position);
    c.root->AddComponent<RigidBody>();
    if (shape == Shape::FeetOnRootToo)
    {
        c.root->AddComponent<SphereCollider>().radius = 0.25f;
    }
    Transform* bodyParent = &c.root->GetTransform();
    if (shape == Shape::GrandchildCollider)
    {
        bodyParent = &world.CreateObject(name + "Model", bodyParent).GetTransform();
    }
    // Raised like a capsule's middle: pushes are in XZ, so the height changes nothing.
    c.body = &world.CreateObject(name + "Body", bodyParent);
    c.body->GetTransform().SetLocalPosition({0, 0.5f, 0});
    c.body->AddComponent<SphereCollider>().radius = 0.5f;

    c.range = &world.CreateObject(name + "Range", &c.root->GetTransform());
    auto& range = c.range->AddComponent<SphereCollider>();
    range.radius = 2.0f;
    range.isTrigger = true;
    SceneObject& ranges = world.CreateObject(name + "Ranges", &c.root->GetTransform());
    c.reach = &world.CreateObject(name + "Reach", &ranges.GetTransform());
    auto& reach = c.reach->AddComponent<SphereCollider>();
    reach.radius = 1.5f;
    reach.isTrigger = true;
    return c;
}

// Walks the root's body along +X each physics step, as the controllers do.
struct Stepper : Component
{
    float step = 0.2f;
    void OnPhysicsStep() override
    {
        Object().GetComponent<RigidBody>()->MoveTo(GetTransform().Position() + glm::vec3(step, 0, 0));
    }
};

class CharacterShapeTest : public CompoundBodyTest, public ::testing::WithParamInterface<Shape>
{
};

TEST_P(CharacterShapeTest, StandsStillWithItsOwnCollidersInsideEachOther)
{
    Character hero = MakeCharacter(world, "Hero", {1, 0, 2}, GetParam());
    for (int i = 0; i < 10; ++i)
    {
        StepOnce(world);
    }
    EXPECT_EQ(hero.root->GetTransform().Position(), glm::vec3(1, 0, 2));
    EXPECT_EQ(hero.body->GetTransform().LocalPosition(), glm::vec3(0, 0.5f, 0)) << "nor do its parts shift";
}

TEST_P(CharacterShapeTest, WalkingIntoAWallStopsWhereItsBodyColliderTouches)
{
    // The wall's near face is the plane x = 4.5; the body collider's radius is 0.5.
    MakeBox(world, "Wall", {5, 0, 0}, glm::vec3(1, 2, 10), false);
    Character hero = MakeCharacter(world, "Hero", {0, 0, 0}, GetParam());
    hero.root->AddComponent<Stepper>();
    for (int i = 0; i < 40; ++i)
    {
        StepOnce(world);
    }
    const glm::vec3 p = hero.root->GetTransform().Position();
    EXPECT_NEAR(p.x, 4.0f, 1e-3f);
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    EXPECT_NEAR(hero.body->GetTransform().Position().x, 4.0f, 1e-3f)
        << "the collider went along with its body";
}

TEST_P(CharacterShapeTest, TwoCharactersShareTheirOverlap)
{
    // Body colliders 0.6 apart: 0.4 of overlap, split between the two roots.
    Character hero = MakeCharacter(world, "Hero", {0, 0, 0}, GetParam());
    Character enemy = MakeCharacter(world, "Enemy", {0.6f, 0, 0}, GetParam());
    const float slack = physics.Settings().separation;
    StepOnce(world);
    EXPECT_NEAR(hero.root->GetTransform().Position().x, -0.2f, slack);
    EXPECT_NEAR(enemy.root->GetTransform().Position().x, 0.8f, slack);

    // One walking into the other pushes it along and is held back by it.
    hero.root->AddComponent<Stepper>().step = 0.1f;
    for (int i = 0; i < 20; ++i)
    {
        StepOnce(world);
    }
    const float heroX = hero.root->GetTransform().Position().x;
    const float enemyX = enemy.root->GetTransform().Position().x;
    EXPECT_GT(enemyX, 1.5f) << "pushed ahead";
    EXPECT_LT(heroX, -0.2f + 2.0f - 0.5f) << "held back: it did not make its full way";
    EXPECT_NEAR(enemyX - heroX, 1.0f, 0.11f) << "touching, at most one step's overlap between them";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CharacterShapeTest,
                         ::testing::Values(Shape::ChildCollider, Shape::GrandchildCollider,
                                           Shape::FeetOnRootToo),
                         ::testing::PrintToStringParamName());

TEST_F(CompoundBodyTest, ChildTriggersReportToTheirOwnObjectsAndNeverMeetTheirOwnBody)
{
    Character hero = MakeCharacter(world, "Hero", {0, 0, 0});
    for (SceneObject* o : {hero.root, hero.body, hero.range, hero.reach})
    {
        Listen(*o, journal);
    }
    StepOnce(world);
    EXPECT_EQ(Take(journal), Journal{}) << "a character's ranges do not see the character itself";

    // An enemy's body collider (a child, raised by 1) comes within reach of
    // the range (radius 2), then of the grandchild reach (radius 1.5).
    SceneObject& enemy = world.CreateObject("Enemy");
    enemy.GetTransform().SetPosition({1.8f, 0, 0});
    enemy.AddComponent<RigidBody>();
    SceneObject& enemyBody = MakeSphere(world, "EnemyBody", {1.8f, 1, 0}, 0.5f, false);
    enemyBody.GetTransform().SetParent(&enemy.GetTransform());
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"HeroRange enter EnemyBody"}));
    enemy.GetTransform().SetPosition({1.2f, 0, 0});
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"HeroRange stay EnemyBody", "HeroReach enter EnemyBody"}))
        << "each range hears on its own object; the root hears nothing";
    EXPECT_EQ(hero.root->GetTransform().Position(), glm::vec3(0.0f));
}

TEST_F(CompoundBodyTest, RangesGoAlongWithAPushInTheSameStep)
{
    // A post pushes the hero 0.4 to -X, which carries its range (radius 1)
    // into the beacon's reach in that same step: unpushed the range reaches
    // x = -1.0, the beacon x = -1.3; pushed, -1.4.
    for (const bool onRoot : {true, false})
    {
        World local;
        local.AddSystem<PhysicsSystem>(local);
        Journal calls;
        SceneObject& hero = MakeSphere(local, "Hero", {0, 0, 0}, 0.5f, false, Solid::Body);
        SceneObject* holder = &hero;
        if (!onRoot)
        {
            SceneObject& ranges = local.CreateObject("Ranges", &hero.GetTransform());
            holder = &local.CreateObject("Range", &ranges.GetTransform());
        }
        auto& range = holder->AddComponent<SphereCollider>();
        range.radius = 1.0f;
        range.isTrigger = true;
        MakeSphere(local, "Post", {0.6f, 0, 0}, 0.5f, false);
        Listen(MakeSphere(local, "Beacon", {-2.3f, 0, 0}, 1.0f, true), calls);
        StepOnce(local);
        EXPECT_NEAR(hero.GetTransform().Position().x, -0.4f, 1e-3f);
        EXPECT_EQ(calls, (Journal{"Beacon enter " + holder->Name()}))
            << (onRoot ? "on the root" : "below it");
    }
}

TEST_F(CompoundBodyTest, MembershipFollowsTheTree)
{
    // A root without a body yet: its collider is a plain static, as is the crate.
    SceneObject& hero = world.CreateObject("Hero");
    SceneObject& part = world.CreateObject("Part", &hero.GetTransform());
    part.AddComponent<SphereCollider>().radius = 0.5f;
    SceneObject& crate = MakeSphere(world, "Crate", {0.6f, 0, 0}, 0.5f, false);
    StepOnce(world);
    EXPECT_EQ(hero.GetTransform().Position(), glm::vec3(0.0f));

    // A body added later takes the child's collider in: the crate pushes it all the way out.
    hero.AddComponent<RigidBody>();
    StepOnce(world);
    EXPECT_NEAR(hero.GetTransform().Position().x, -0.4f, 1e-3f);

    // The crate hung below the hero becomes part of it: no push against its own body.
    crate.GetTransform().SetParent(&hero.GetTransform());
    crate.GetTransform().SetPosition({0.0f, 0, 0});
    StepOnce(world);
    EXPECT_NEAR(hero.GetTransform().Position().x, -0.4f, 1e-3f);
    EXPECT_NEAR(crate.GetTransform().Position().x, 0.0f, 1e-5f);

    // Let go again, the crate is a static of its own and pushes the hero out.
    crate.GetTransform().SetParent(nullptr);
    StepOnce(world);
    EXPECT_NEAR(hero.GetTransform().Position().x, -1.0f, 1e-3f);
    EXPECT_EQ(part.GetComponent<Collider>()->AttachedBody(), hero.GetComponent<RigidBody>());
    EXPECT_EQ(crate.GetComponent<Collider>()->AttachedBody(), nullptr);
}

} // namespace

namespace
{

// Colliders keep their placed shape while their transforms and fields read
// the same; what moves a collider without touching its own transform must
// still move it.
TEST_F(CompoundBodyTest, ACollidersPlaceFollowsEverythingAboveIt)
{
    SceneObject& zone = MakeSphere(world, "Zone", {10, 0, 0}, 1.0f, true);
    Listen(zone, journal);
    SceneObject& far = world.CreateObject("Far");
    far.GetTransform().SetPosition({-10, 0, 0});
    SceneObject& top = world.CreateObject("Top");
    SceneObject& middle = world.CreateObject("Middle", &top.GetTransform());
    SceneObject& probe = MakeSphere(world, "Probe", {}, 0.5f, false);
    probe.GetTransform().SetParent(&middle.GetTransform(), false);
    StepOnce(world);
    EXPECT_TRUE(Take(journal).empty());

    // Only the top of the chain moves: the probe comes into the zone.
    top.GetTransform().SetPosition({10, 0, 0});
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Probe"}));

    // Hung under another parent with the same local values: a new place.
    probe.GetTransform().SetParent(&far.GetTransform(), false);
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone exit Probe"}));

    // Back in, then its own radius shrinks until it no longer reaches.
    probe.GetTransform().SetParent(&middle.GetTransform(), false);
    probe.GetTransform().SetLocalPosition({-1.4f, 0, 0});
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Probe"}));
    probe.GetComponent<SphereCollider>()->radius = 0.3f;
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone exit Probe"}));

    // A four-level chain: its top moves it.
    SceneObject& root = world.CreateObject("Root");
    top.GetTransform().SetParent(&root.GetTransform(), false);
    probe.GetTransform().SetLocalPosition({});
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Probe"}));
    root.GetTransform().SetPosition({5, 0, 0});
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone exit Probe"}));

    // Moved back and read by someone else (the camera, the game) before the
    // step: the place worked out in between is still a change to physics.
    root.GetTransform().SetPosition({});
    (void)probe.GetTransform().Position();
    (void)probe.GetTransform().LocalToWorld();
    StepOnce(world);
    EXPECT_EQ(Take(journal), (Journal{"Zone enter Probe"}));
}

} // namespace
