#include "engine/scene/ComponentCast.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

using namespace engine;

namespace
{

struct IProbe
{
    virtual ~IProbe() = default;
    virtual int Tag() const = 0;
};

// Data in front of the interface, so a probe's IProbe part does not start where the component does.
struct Padding
{
    std::array<char, 24> bytes{};
};

// A hundred and fifty concrete component classes, more than the cast keeps places for, so some
// crowd each other and some find no place at all. Even ones are probes, reached through their
// second base; odd ones are plain components.
template <int N> struct Numbered : Component
{
    int number = N;
};
template <int N> struct NumberedProbe : Component, Padding, IProbe
{
    int Tag() const override { return N; }
};

template <int N> Component& AddNumbered(SceneObject& object)
{
    if constexpr (N % 2 == 0)
    {
        return object.AddComponent<NumberedProbe<N>>();
    }
    else
    {
        return object.AddComponent<Numbered<N>>();
    }
}

template <std::size_t... N> std::vector<Component*> AddAll(SceneObject& object, std::index_sequence<N...>)
{
    return {&AddNumbered<static_cast<int>(N)>(object)...};
}

TEST(ComponentCast, GivesWhatDynamicCastGivesForEveryClassHoweverManyClassesItIsAskedAbout)
{
    World world;
    SceneObject& object = world.CreateObject("Many");
    const std::vector<Component*> components = AddAll(object, std::make_index_sequence<150>());

    // Round after round in one order and then the other: the first answers are worked out, the
    // later ones read back, and the classes left without a place are worked out each time.
    for (int round = 0; round < 4; ++round)
    {
        for (std::size_t k = 0; k < components.size(); ++k)
        {
            Component& c = *components[round % 2 == 0 ? k : components.size() - 1 - k];
            IProbe* expected = dynamic_cast<IProbe*>(&c);
            IProbe* cast = ComponentCast<IProbe>(c);
            ASSERT_EQ(cast, expected) << "component " << k << ", round " << round;
            if (expected)
            {
                EXPECT_NE(static_cast<void*>(cast), static_cast<void*>(&c)) << "the probe part is not at the start";
                EXPECT_EQ(cast->Tag() % 2, 0);
            }
            EXPECT_EQ(ComponentCast<Component>(c), &c);
        }
    }
}

TEST(ComponentCast, SearchesFindTheRightComponentAmongClassesOfEveryKind)
{
    World world;
    SceneObject& parent = world.CreateObject("Parent");
    SceneObject& child = world.CreateObject("Child", &parent.GetTransform());
    parent.AddComponent<Numbered<1>>();
    parent.AddComponent<Numbered<3>>();
    child.AddComponent<Numbered<5>>();
    auto& probe = child.AddComponent<NumberedProbe<6>>();
    auto& second = child.AddComponent<NumberedProbe<8>>();

    for (int asked = 0; asked < 3; ++asked)
    {
        EXPECT_EQ(parent.GetComponent<IProbe>(), nullptr);
        EXPECT_EQ(parent.GetComponentInChildren<IProbe>(), static_cast<IProbe*>(&probe));
        EXPECT_EQ(child.GetComponent<Numbered<5>>()->number, 5);
        EXPECT_EQ(child.GetComponentInParent<Numbered<3>>()->number, 3);
        const std::vector<IProbe*> probes = parent.GetComponentsInChildren<IProbe>();
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_EQ(probes[0]->Tag(), 6);
        EXPECT_EQ(probes[1], static_cast<IProbe*>(&second));
    }
    world.Destroy(probe);
    EXPECT_EQ(child.GetComponent<IProbe>(), static_cast<IProbe*>(&second)) << "a destroyed component is passed over";
}

} // namespace
