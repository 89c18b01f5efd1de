#include "SceneTestTypes.h"

#include "engine/core/ObservableValue.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace
{

struct IDamageable
{
    virtual ~IDamageable() = default;
    virtual int Armor() const = 0;
};

struct Shield : Component, IDamageable
{
    int armor = 3;
    int Armor() const override { return armor; }
};

struct Marker : Component
{
    int id = 0;
};

bool Near(glm::vec3 a, glm::vec3 b)
{
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST(Handles, EmptyOnceTheTargetIsDestroyedEvenBeforeMemoryIsReclaimed)
{
    World world;
    SceneObject& object = world.CreateObject("A");
    auto& shield = object.AddComponent<Shield>();
    Ref<SceneObject> objectRef = object.Handle();
    Ref<Shield> shieldRef(shield);
    Ref<IDamageable> viaInterface = shieldRef.As<IDamageable>();
    Ref<Transform> transformRef(object.GetTransform());
    ASSERT_TRUE(viaInterface);
    EXPECT_EQ(viaInterface->Armor(), 3);
    EXPECT_TRUE(shieldRef == Ref<Shield>(shield));

    world.Destroy(object);
    for (bool alive : {objectRef.IsAlive(), shieldRef.IsAlive(), viaInterface.IsAlive(), transformRef.IsAlive()})
    {
        EXPECT_FALSE(alive);
    }
    EXPECT_TRUE(shieldRef == nullptr);
    world.RunFrames(1); // memory reclaimed here; the handles must still read as empty
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(viaInterface.Get(), nullptr);
}

TEST(Lookups, ChildrenDepthFirstInChildOrderAndSceneWideFirstLive)
{
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& a = world.CreateObject("A", &root.GetTransform());
    SceneObject& a1 = world.CreateObject("A1", &a.GetTransform());
    SceneObject& b = world.CreateObject("B", &root.GetTransform());
    a1.AddComponent<Marker>().id = 11;
    b.AddComponent<Marker>().id = 2;
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 11) << "depth-first: A's child before B";
    b.GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->id, 2) << "child order decides";
    EXPECT_EQ(root.FindChild("A/A1"), &a1);

    root.AddComponent<Shield>();
    EXPECT_NE(root.GetComponent<IDamageable>(), nullptr) << "lookup by interface";
    EXPECT_EQ(a1.GetComponentInParent<Shield>(), root.GetComponent<Shield>());

    EXPECT_EQ(world.FindFirst<Marker>()->id, 2);
    world.Destroy(*b.GetComponent<Marker>());
    EXPECT_EQ(world.FindFirst<Marker>()->id, 11) << "a destroyed component is never found";
    a.SetActive(false);
    EXPECT_EQ(world.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(world.FindFirst<Marker>(true)->id, 11);
}

TEST(Lookups, ActiveObjectsWithATagInCreationOrder)
{
    World world;
    SceneObject& parent = world.CreateObject("Holder");
    std::vector<SceneObject*> chests;
    for (int i = 0; i < 4; ++i)
    {
        SceneObject& chest = world.CreateObject("Chest" + std::to_string(i), i % 2 ? &parent.GetTransform() : nullptr);
        chest.SetTag("Chest");
        chests.push_back(&chest);
    }
    chests[2]->SetActive(false);
    EXPECT_EQ(world.FindActiveWithTag("Chest"), (std::vector<SceneObject*>{chests[0], chests[1], chests[3]}));
    parent.SetActive(false);
    EXPECT_EQ(world.FindActiveWithTag("Chest"), (std::vector<SceneObject*>{chests[0]}));
}

TEST(Transforms, WorldValuesComposeThroughParents)
{
    World world;
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
    Transform& p = parent.GetTransform();
    Transform& c = child.GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    // +Z of a parent turned 90 degrees about +Y points along +X; scale 2 doubles the offset.
    EXPECT_TRUE(Near(c.Position(), {12, 0, 0}));
    EXPECT_TRUE(Near(c.Forward(), {1, 0, 0}));

    c.SetPosition({10, 0, -4});
    EXPECT_TRUE(Near(c.LocalPosition(), {2, 0, 0}));

    // Reparenting keeps the world pose.
    c.SetParent(nullptr);
    EXPECT_TRUE(Near(c.Position(), {10, 0, -4}));
    EXPECT_TRUE(Near(c.Forward(), {1, 0, 0}));
    EXPECT_EQ(c.Parent(), nullptr);
    EXPECT_EQ(world.ActiveScene()->Roots().back(), &child);
}

TEST(Transforms, LookAlongAndSiblingMoves)
{
    World world;
    SceneObject& hero = world.CreateObject("Hero");
    hero.GetTransform().LookAlong({0, 0, -3});
    EXPECT_TRUE(Near(hero.GetTransform().Forward(), {0, 0, -1}));
    hero.GetTransform().LookAlong({1, 0, 1});
    EXPECT_TRUE(Near(hero.GetTransform().Forward(), glm::normalize(glm::vec3(1, 0, 1))));
    EXPECT_TRUE(Near(hero.GetTransform().Up(), {0, 1, 0}));
    const glm::quat before = hero.GetTransform().Rotation();
    hero.GetTransform().LookAlong({0, 0, 0});
    EXPECT_EQ(hero.GetTransform().Rotation(), before) << "a zero direction leaves the rotation alone";

    SceneObject& list = world.CreateObject("List");
    std::vector<SceneObject*> rows;
    for (const char* name : {"a", "b", "c"})
    {
        rows.push_back(&world.CreateObject(name, &list.GetTransform()));
    }
    rows[0]->GetTransform().SetAsLastSibling();
    rows[2]->GetTransform().SetSiblingIndex(0);
    std::string order;
    for (Transform* t : list.GetTransform().Children())
    {
        order += t->Object().Name();
    }
    EXPECT_EQ(order, "cba");
    EXPECT_EQ(rows[1]->GetTransform().SiblingIndex(), 1u);
}

TEST(Destruction, FromInsideANotificationStopsTheOtherSubscribers)
{
    // A value's subscriber destroys the object whose component holds the next
    // subscription: that subscriber must not be called, and nothing may crash.
    struct Listener : Component
    {
        int* calls = nullptr;
        void Listen(ObservableValue<int>& value)
        {
            Own(value.Subscribe([this](int) { ++*calls; }));
        }
    };
    World world;
    ObservableValue<int> health(10);
    int calls = 0;
    SceneObject& victim = world.CreateObject("Victim");
    Subscription killer = health.Subscribe([&](int v) {
        if (v <= 0)
        {
            world.Destroy(victim);
        }
    });
    auto& listener = victim.AddComponent<Listener>();
    listener.calls = &calls;
    listener.Listen(health);
    EXPECT_EQ(calls, 1) << "the current value on subscribe";
    health.Set(5);
    EXPECT_EQ(calls, 2);
    health.Set(0);
    EXPECT_EQ(calls, 2) << "destroyed during the notification: its subscription ended at once";
    world.RunFrames(1);
    health.Set(3);
    EXPECT_EQ(calls, 2);
}

} // namespace
