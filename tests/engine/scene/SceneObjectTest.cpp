/*
 * Checks the behaviour of objects, components and transforms in a world built by code, without
 * scene files. Handles are compared before and after their targets are destroyed, and lookups are
 * repeated while the tree is changed. Transforms are read, then moved through their parents and
 * read again. Destruction has two steps that the tests keep apart: Destroy takes effect for
 * handles, lookups and subscriptions at once, and the memory is reclaimed when a frame is run.
 * Several tests use tables of cases, some of which hold results computed while the table is built,
 * so the place of a table among the other statements matters.
 */
#include "SceneTestTypes.h"

#include "engine/core/ObservableList.h"
#include "engine/core/ObservableValue.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;

namespace
{

// An interface with no tie to Component, so a lookup by it has to go through the concrete
// component's type.
struct IDamageable
{
    virtual ~IDamageable() = default;
    virtual int Armor() const = 0;
};

// The interface is the second base, so a pointer to it need not equal the pointer to the
// component.
struct Shield : Component, IDamageable
{
    int armor = 3;
    int Armor() const override { return armor; }
};

struct Marker : Component
{
    int id = 0;
};

// True when each coordinate differs by less than 0.0001. Rotations leave small rounding errors, so
// exact comparison would fail; the tolerance is absolute and suits the small coordinates used
// here.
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
    // The transform belongs to the object, so its handle must go empty together with the object's.
    Ref<Transform> transformRef(object.GetTransform());
    ASSERT_TRUE(viaInterface);
    EXPECT_EQ(viaInterface->Armor(), 3);
    EXPECT_TRUE(shieldRef == Ref<Shield>(shield));

    world.Destroy(object);
    // Runs before any frame, so it proves that the handles go empty through Destroy itself and not
    // through the memory being freed.
    for (bool alive : {objectRef.IsAlive(), shieldRef.IsAlive(), viaInterface.IsAlive(), transformRef.IsAlive()})
    {
        EXPECT_FALSE(alive);
    }
    EXPECT_TRUE(shieldRef == nullptr);
    world.RunFrames(1); // memory reclaimed here; the handles must still read as empty
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(viaInterface.Get(), nullptr);
}

TEST(Handles, EqualWhenTheyNameOneTargetAlsoOnceDestroyed)
{
    World world;
    SceneObject& a = world.CreateObject("A");
    SceneObject& b = world.CreateObject("B");
    Ref<Shield> refA(a.AddComponent<Shield>());
    Ref<Shield> againA = refA;
    Ref<IDamageable> viaInterface = refA.As<IDamageable>();
    Ref<Shield> refB(b.AddComponent<Shield>());
    // The field equal holds the outcome of a comparison made when the row was built, not when it
    // is checked. The live rows must therefore be built before the objects are destroyed and the
    // others after.
    struct Case
    {
        const char* name;
        bool equal;
        bool expected;
    };
    std::vector<Case> cases = {
        {"live, one target", refA == againA, true},
        {"live, one target through an interface", refA == viaInterface, true},
        {"live, two targets", refA == refB, false},
    };
    world.Destroy(a);
    world.Destroy(b);
    world.RunFrames(1); // memory reclaimed: equality must not depend on it
    // Null and handle comparisons differ on purpose of identity: a destroyed handle equals
    // nullptr, yet it does not equal an empty handle or a handle to another destroyed target. Two
    // reads as null thus do not imply that two handles are equal.
    cases.insert(cases.end(), {
                                  {"destroyed, one target", refA == againA, true},
                                  {"destroyed, one target through an interface", viaInterface == refA, true},
                                  {"destroyed, two targets", refA == refB, false},
                                  {"destroyed against an empty handle", refA == Ref<Shield>(), false},
                                  {"destroyed reads as null", refA == nullptr, true},
                                  {"empty against empty", Ref<Shield>() == Ref<Shield>(nullptr), true},
                              });
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.equal, c.expected) << c.name;
    }
}

// The list holds the markers 1, 2, 3, 2, and both 1 and 2 are destroyed before anything is
// removed.
TEST(Handles, RemovingADestroyedEntryRemovesThatEntry)
{
    // Dead targets stay listed; taking one of them out must not take out
    // another dead entry that merely reads as empty too.
    World world;
    std::vector<Ref<Marker>> handles;
    for (int id : {1, 2, 3})
    {
        SceneObject& o = world.CreateObject("M" + std::to_string(id));
        auto& marker = o.AddComponent<Marker>();
        marker.id = id;
        handles.emplace_back(marker);
    }
    const Ref<Marker> first = handles[0];
    const Ref<Marker> second = handles[1];
    ObservableList<Ref<Marker>> targets;
    for (const Ref<Marker>& h : {handles[0], handles[1], handles[2], handles[1]})
    {
        targets.Add(h);
    }
    std::vector<size_t> removedAt;
    Subscription removed = targets.SubscribeRemoved(
        [&](const Ref<Marker>& item, size_t index)
        {
            EXPECT_TRUE(item == second);
            removedAt.push_back(index);
        });
    // The object is reached through the handle, which works only while its target is alive, so
    // each handle is used before its own target is destroyed.
    world.Destroy(first->Object());
    world.Destroy(second->Object());
    world.RunFrames(1);

    // Marker 1 is dead as well and comes first. If dead handles were all equal, the search would
    // stop at index 0.
    EXPECT_EQ(std::find(handles.begin(), handles.end(), second) - handles.begin(), 1);
    EXPECT_TRUE(targets.Remove(second));
    EXPECT_TRUE(targets.Remove(second));
    EXPECT_FALSE(targets.Remove(second)) << "both occurrences gone";
    // Remove takes one occurrence per call, the first it finds. From 1, 2, 3, 2 it takes index 1,
    // which leaves 1, 3, 2, so the other occurrence is by then at index 2.
    EXPECT_EQ(removedAt, (std::vector<size_t>{1, 2}));
    ASSERT_EQ(targets.Count(), 2u);
    // Marker 1 is dead but was not asked for, so it stays listed in front of the live marker 3.
    EXPECT_TRUE(targets[0] == first);
    EXPECT_TRUE(targets[1] == handles[2]);
    EXPECT_EQ(targets[1]->id, 3);
}

TEST(Lookups, SearchesBelowAnObjectSkipInactiveObjectsUnlessAsked)
{
    // Root
    //   Off (inactive): 1      the object's own components
    //     UnderOff: 2          active itself, inactive through its parent
    //   On: 3, 4 (disabled)
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& off = world.CreateObject("Off", &root.GetTransform());
    SceneObject& underOff = world.CreateObject("UnderOff", &off.GetTransform());
    SceneObject& on = world.CreateObject("On", &root.GetTransform());
    off.AddComponent<Marker>().id = 1;
    underOff.AddComponent<Marker>().id = 2;
    on.AddComponent<Marker>().id = 3;
    auto& disabled = on.AddComponent<Marker>();
    disabled.id = 4;
    disabled.SetEnabled(false);
    // Done after the components are in place; UnderOff keeps its own active flag and is inactive
    // only through this parent.
    off.SetActive(false);

    auto ids = [](const std::vector<Marker*>& found)
    {
        std::vector<int> out;
        for (const Marker* m : found)
        {
            out.push_back(m->id);
        }
        return out;
    };
    // Holds the results of one search, computed when the table is built, so the tree must be
    // complete by then. Marker ids start at 1, which leaves 0 free to mean that nothing was found.
    struct Case
    {
        const char* name;
        std::vector<int> all;
        Marker* first;
        std::vector<int> expectedAll;
        int expectedFirst; // 0: none
    };
    // By default a search skips inactive objects but still returns disabled components, so 4 is
    // found and 1 and 2 are not. The last case starts at Off, which is inactive itself, and gets
    // nothing.
    const Case cases[] = {
        {"by default", ids(root.GetComponentsInChildren<Marker>()), root.GetComponentInChildren<Marker>(), {3, 4}, 3},
        {"inactive included on request", ids(root.GetComponentsInChildren<Marker>(Search::IncludeInactive)),
         root.GetComponentInChildren<Marker>(Search::IncludeInactive), {1, 2, 3, 4}, 1},
        {"enabled only", ids(root.GetComponentsInChildren<Marker>(Search::ActiveAndEnabled)),
         root.GetComponentInChildren<Marker>(Search::ActiveAndEnabled), {3}, 3},
        {"from an inactive object", ids(off.GetComponentsInChildren<Marker>()), off.GetComponentInChildren<Marker>(),
         {}, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.all, c.expectedAll) << c.name;
        EXPECT_EQ(c.first ? c.first->id : 0, c.expectedFirst) << c.name;
    }

    // Disabled components are told apart also when searched for by interface.
    auto& shield = on.AddComponent<Shield>();
    // The Shield pointer is converted to IDamageable before the comparison, so the two addresses
    // agree although the interface is not the first base.
    EXPECT_EQ(root.GetComponentInChildren<IDamageable>(Search::ActiveAndEnabled), &shield);
    shield.SetEnabled(false);
    EXPECT_EQ(root.GetComponentInChildren<IDamageable>(Search::ActiveAndEnabled), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<IDamageable>(), &shield);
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
    // The path is relative to root and leaves out root's own name.
    EXPECT_EQ(root.FindChild("A/A1"), &a1);

    root.AddComponent<Shield>();
    EXPECT_NE(root.GetComponent<IDamageable>(), nullptr) << "lookup by interface";
    // The search climbs past A, which has no Shield, up to Root.
    EXPECT_EQ(a1.GetComponentInParent<Shield>(), root.GetComponent<Shield>());

    EXPECT_EQ(world.FindFirst<Marker>()->id, 2);
    // Only the component is destroyed. B stays in the tree as the first child, and the lookup must
    // pass over it without a frame being run.
    world.Destroy(*b.GetComponent<Marker>());
    EXPECT_EQ(world.FindFirst<Marker>()->id, 11) << "a destroyed component is never found";
    // A1 is not switched off itself; it drops out because its parent is inactive.
    a.SetActive(false);
    EXPECT_EQ(world.FindFirst<Marker>(), nullptr);
    EXPECT_EQ(world.FindFirst<Marker>(true)->id, 11);
}

// Scene-wide answers are kept between changes of the tree: after each kind of change the next
// lookup must see it, in scene order, depth-first.
TEST(Lookups, SceneWideAnswersFollowEveryChangeOfTheTree)
{
    World world;
    SceneObject& root = world.CreateObject("Root");
    SceneObject& a = world.CreateObject("A", &root.GetTransform());
    SceneObject& a1 = world.CreateObject("A1", &a.GetTransform());
    SceneObject& b = world.CreateObject("B", &root.GetTransform());
    a.AddComponent<Marker>().id = 1;
    a1.AddComponent<Marker>().id = 11;
    b.AddComponent<Marker>().id = 2;
    // Asks for all markers and for the first one and requires the two answers to agree. Using -1
    // for none works because no marker here has that id.
    auto ids = [&world](bool includeInactive) {
        std::vector<int> found;
        for (const Marker* m : world.FindAll<Marker>(includeInactive))
        {
            found.push_back(m->id);
        }
        const Marker* first = world.FindFirst<Marker>(includeInactive);
        EXPECT_EQ(first ? first->id : -1, found.empty() ? -1 : found.front()) << "the first is the front of all";
        return found;
    };
    struct Change
    {
        const char* what;
        std::function<void()> change;
        std::vector<int> active;
        std::vector<int> all;
    };
    // The changes build on each other, so the rows cannot be reordered: each starts from the tree
    // the one before left. For example, A1 has moved under B by the time A is deactivated, so 11
    // stays active, and it later disappears when B is destroyed. No row uses b after that.
    const Change changes[] = {
        {"moved among its siblings", [&] { b.GetTransform().SetSiblingIndex(0); }, {2, 1, 11}, {2, 1, 11}},
        {"reparented", [&] { a1.GetTransform().SetParent(&b.GetTransform()); }, {2, 11, 1}, {2, 11, 1}},
        {"deactivated", [&] { a.SetActive(false); }, {2, 11}, {2, 11, 1}},
        {"activated again", [&] { a.SetActive(true); }, {2, 11, 1}, {2, 11, 1}},
        {"a component destroyed", [&] { world.Destroy(*b.GetComponent<Marker>()); }, {11, 1}, {11, 1}},
        {"a component added", [&] { b.AddComponent<Marker>().id = 4; }, {4, 11, 1}, {4, 11, 1}},
        {"an object destroyed with what is below it", [&] { world.Destroy(b); }, {1}, {1}},
        {"an object made at the top", [&] { world.CreateObject("C").AddComponent<Marker>().id = 5; }, {1, 5}, {1, 5}},
        {"an object made under another",
         [&] { world.CreateObject("A2", &a.GetTransform()).AddComponent<Marker>().id = 12; },
         {1, 12, 5},
         {1, 12, 5}},
    };
    // Asked once before the first change, so that there is an earlier answer which could wrongly
    // be given again.
    ASSERT_EQ(ids(false), (std::vector<int>{1, 11, 2}));
    for (const Change& c : changes)
    {
        c.change();
        EXPECT_EQ(ids(false), c.active) << c.what;
        EXPECT_EQ(ids(true), c.all) << c.what << ", inactive ones included";
    }
    world.RunFrames(1);
    EXPECT_EQ(ids(false), (std::vector<int>{1, 12, 5})) << "memory reclaimed at the end of the frame";
}

TEST(Lookups, ActiveObjectsWithATagInCreationOrder)
{
    World world;
    SceneObject& parent = world.CreateObject("Holder");
    std::vector<SceneObject*> chests;
    for (int i = 0; i < 4; ++i)
    {
        // Odd chests go under Holder and even ones to the top. Holder was made first, so a walk of
        // the tree would meet 1 and 3 before 0, while creation order gives 0, 1, 3.
        SceneObject& chest = world.CreateObject("Chest" + std::to_string(i), i % 2 ? &parent.GetTransform() : nullptr);
        chest.SetTag("Chest");
        chests.push_back(&chest);
    }
    chests[2]->SetActive(false);
    EXPECT_EQ(world.FindActiveWithTag("Chest"), (std::vector<SceneObject*>{chests[0], chests[1], chests[3]}));
    // Chests 1 and 3 are inactive through their parent now, and chest 2 was switched off itself,
    // which leaves chest 0.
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

    // Setting a world position works back through the parent: the offset from it is (0, 0, -4),
    // undoing the turn gives (4, 0, 0), and undoing the scale of 2 gives (2, 0, 0).
    c.SetPosition({10, 0, -4});
    EXPECT_TRUE(Near(c.LocalPosition(), {2, 0, 0}));

    // Reparenting keeps the world pose.
    c.SetParent(nullptr);
    EXPECT_TRUE(Near(c.Position(), {10, 0, -4}));
    EXPECT_TRUE(Near(c.Forward(), {1, 0, 0}));
    EXPECT_EQ(c.Parent(), nullptr);
    // An object taken out of its parent goes to the end of the scene's roots.
    EXPECT_EQ(world.ActiveScene()->Roots().back(), &child);
}

// World places are kept once worked out; every write above an object must show in its place, also
// after the place was read.
TEST(Transforms, WorldPlacesFollowEveryWriteAboveAnObjectAfterItWasRead)
{
    // One change to a chain of three transforms and the world position the leaf must then have.
    // Unlike a running sequence, each case gets a new world, so the cases do not affect each
    // other.
    struct Case
    {
        const char* what;
        std::function<void(Transform& root, Transform& mid, Transform& leaf, World& world)> change;
        glm::vec3 leaf;
    };
    // The chain starts with root at (5, 0, 0) and steps of 1 along Z to mid and leaf, so the leaf
    // is at (5, 0, 2). Turning the top by 90 degrees swings the offset (0, 0, 2) to (2, 0, 0) and
    // gives (7, 0, 0). Passing false to SetParent keeps the local values instead of the world
    // pose, so mid taken to the top stands at (0, 0, 1) and the leaf at (0, 0, 2).
    const Case cases[] = {
        {"the top moved", [](Transform& root, Transform&, Transform&, World&) { root.SetLocalPosition({1, 0, 0}); },
         {1, 0, 2}},
        {"the top turned",
         [](Transform& root, Transform&, Transform&, World&) {
             root.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
         },
         {7, 0, 0}},
        {"the top scaled", [](Transform& root, Transform&, Transform&, World&) { root.SetLocalScale({3, 3, 3}); },
         {5, 0, 6}},
        {"the middle placed in the world",
         [](Transform&, Transform& mid, Transform&, World&) { mid.SetPosition({0, 0, 10}); }, {0, 0, 11}},
        {"the middle turned in place",
         [](Transform&, Transform& mid, Transform&, World&) {
             mid.SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
         },
         {4, 0, 1}},
        {"the middle taken to the top",
         [](Transform&, Transform& mid, Transform&, World&) { mid.SetParent(nullptr, false); }, {0, 0, 2}},
        {"the middle put under another",
         [](Transform&, Transform& mid, Transform&, World& world) {
             Transform& other = world.CreateObject("Other").GetTransform();
             other.SetPosition({0, 7, 0});
             mid.SetParent(&other, false);
         },
         {0, 7, 2}},
        {"the leaf itself moved",
         [](Transform&, Transform&, Transform& leaf, World&) { leaf.SetLocalPosition({0, 1, 0}); }, {5, 1, 1}},
    };
    for (const Case& c : cases)
    {
        World world;
        Transform& root = world.CreateObject("Root").GetTransform();
        root.SetPosition({5, 0, 0});
        Transform& mid = world.CreateObject("Mid", &root).GetTransform();
        mid.SetLocalPosition({0, 0, 1});
        Transform& leaf = world.CreateObject("Leaf", &mid).GetTransform();
        leaf.SetLocalPosition({0, 0, 1});
        // These reads are part of the test: they make the world places be worked out, so that the
        // change has something to outdate.
        ASSERT_TRUE(Near(leaf.Position(), {5, 0, 2}));
        ASSERT_TRUE(Near(mid.TransformPoint({0, 0, 0}), {5, 0, 1}));
        const uint64_t stampBefore = leaf.ChangeStamp();
        c.change(root, mid, leaf, world);
        EXPECT_NE(leaf.ChangeStamp(), stampBefore) << c.what << ": physics would keep the old place";
        EXPECT_TRUE(Near(leaf.Position(), c.leaf)) << c.what;
        EXPECT_TRUE(Near(leaf.TransformPoint({0, 0, 0}), c.leaf)) << c.what;
        // The new object has no offset of its own and must start at the leaf's present place, not
        // at the one read before the change.
        EXPECT_TRUE(Near(world.CreateObject("New", &leaf).GetTransform().Position(), c.leaf))
            << c.what << ": an object made below afterwards";
    }
}

TEST(Transforms, ChangeStampHoldsThroughReadsAndWritesElsewhere)
{
    World world;
    Transform& root = world.CreateObject("Root").GetTransform();
    Transform& leaf = world.CreateObject("Leaf", &root).GetTransform();
    Transform& other = world.CreateObject("Other", &root).GetTransform();
    leaf.SetLocalPosition({0, 0, 1});
    const uint64_t stamp = leaf.ChangeStamp();
    (void)leaf.Position();
    (void)leaf.LocalToWorld();
    (void)root.Rotation();
    // A sibling moves, which has no effect on the leaf's place, so its stamp must hold.
    other.SetLocalPosition({3, 0, 0});
    (void)other.Position();
    world.CreateObject("Below", &leaf);
    EXPECT_EQ(leaf.ChangeStamp(), stamp);
    // A write of the same value still counts: the stamp does not look at values.
    root.SetLocalPosition(root.LocalPosition());
    // The write was made on the parent, so this also shows that the stamp covers the transforms
    // above the leaf.
    EXPECT_NE(leaf.ChangeStamp(), stamp);
}

TEST(Transforms, LookAlongAndSiblingMoves)
{
    World world;
    SceneObject& hero = world.CreateObject("Hero");
    // The direction need not have unit length; Forward comes out normalized.
    hero.GetTransform().LookAlong({0, 0, -3});
    EXPECT_TRUE(Near(hero.GetTransform().Forward(), {0, 0, -1}));
    hero.GetTransform().LookAlong({1, 0, 1});
    EXPECT_TRUE(Near(hero.GetTransform().Forward(), glm::normalize(glm::vec3(1, 0, 1))));
    EXPECT_TRUE(Near(hero.GetTransform().Up(), {0, 1, 0}));
    const glm::quat before = hero.GetTransform().Rotation();
    hero.GetTransform().LookAlong({0, 0, 0});
    // Compared exactly and not with a tolerance, since the rotation must not be written at all.
    EXPECT_EQ(hero.GetTransform().Rotation(), before) << "a zero direction leaves the rotation alone";

    SceneObject& list = world.CreateObject("List");
    std::vector<SceneObject*> rows;
    for (const char* name : {"a", "b", "c"})
    {
        rows.push_back(&world.CreateObject(name, &list.GetTransform()));
    }
    // From a, b, c this gives b, c, a; moving c to the front then gives c, b, a, with b still at
    // index 1.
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
        // Points to a counter in the test, because the count is still read after the component has
        // been destroyed.
        int* calls = nullptr;
        void Listen(ObservableValue<int>& value)
        {
            // Own ties the subscription to the component, so it ends when the component is
            // destroyed.
            Own(value.Subscribe([this](int) { ++*calls; }));
        }
    };
    World world;
    ObservableValue<int> health(10);
    int calls = 0;
    SceneObject& victim = world.CreateObject("Victim");
    // Subscribed before the listener, so it is notified first and can destroy the victim before
    // the listener's turn comes. The call made on subscribing passes 10 and destroys nothing.
    Subscription killer = health.Subscribe([&](int v) {
        if (v <= 0)
        {
            world.Destroy(victim);
        }
    });
    auto& listener = victim.AddComponent<Listener>();
    // Must be set before Listen: subscribing calls the callback at once with the current value,
    // and it writes through this pointer.
    listener.calls = &calls;
    listener.Listen(health);
    EXPECT_EQ(calls, 1) << "the current value on subscribe";
    health.Set(5);
    EXPECT_EQ(calls, 2);
    health.Set(0);
    EXPECT_EQ(calls, 2) << "destroyed during the notification: its subscription ended at once";
    world.RunFrames(1);
    // With the memory reclaimed, a subscription left behind would now call into a component that
    // no longer exists.
    health.Set(3);
    EXPECT_EQ(calls, 2);
}

} // namespace
