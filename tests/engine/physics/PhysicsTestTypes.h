/*
 * Gives the physics tests one way to watch trigger calls. A test builds objects with MakeSphere or
 * MakeBox, attaches a TriggerLog through Listen, advances the world with StepOnce and compares
 * what Take returns with the expected lines. The logs only point at the test's Journal, so it must
 * stay alive for as long as trigger calls can arrive.
 */
#pragma once
// Shared pieces of the physics tests: a component that writes every trigger
// call it gets into a journal ("Zone enter Mover"), optionally running an
// action on enter, and helpers that build collider objects.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <functional>
#include <string>
#include <vector>

namespace physicstest
{

using Journal = std::vector<std::string>;

class TriggerLog : public engine::Component
{
  public:
    Journal* journal = nullptr;
    std::function<void(engine::Collider& other)> onEnter;

    void OnTriggerEnter(engine::Collider& other) override
    {
        // Noted before the action runs, so this line precedes any line the action itself causes.
        Note("enter", other);
        if (onEnter)
        {
            onEnter(other);
        }
    }
    void OnTriggerStay(engine::Collider& other) override { Note("stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("exit", other); }

  private:
    void Note(const char* what, engine::Collider& other)
    {
        // The pointer is used unchecked: it must be set before the first call, which Listen does
        // straight after adding the component.
        journal->push_back(Object().Name() + " " + what + " " + other.Object().Name());
    }
};

inline TriggerLog& Listen(engine::SceneObject& object, Journal& journal)
{
    auto& log = object.AddComponent<TriggerLog>();
    log.journal = &journal;
    return log;
}

enum class Solid
{
    No,
    Body
};

inline engine::SceneObject& MakeSphere(engine::World& world, const std::string& name, glm::vec3 position,
                                       float radius, bool trigger, Solid solid = Solid::No)
{
    engine::SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    if (solid == Solid::Body)
    {
        object.AddComponent<engine::RigidBody>();
    }
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return object;
}

inline engine::SceneObject& MakeBox(engine::World& world, const std::string& name, glm::vec3 position,
                                    glm::vec3 size, bool trigger, Solid solid = Solid::No)
{
    engine::SceneObject& object = world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    if (solid == Solid::Body)
    {
        object.AddComponent<engine::RigidBody>();
    }
    auto& box = object.AddComponent<engine::BoxCollider>();
    // Full edge lengths, not half extents: a 1 m wide wall centred at x = 5 has its near face at
    // 4.5.
    box.size = size;
    box.isTrigger = trigger;
    return object;
}

// One physics step per call: a 0.02 s frame against 0.02 s fixed steps.
inline void StepOnce(engine::World& world)
{
    world.StepWith(0.02);
}

inline Journal Take(Journal& journal)
{
    // Swapping leaves the caller's journal empty, so the next Take returns only the lines written
    // since this one.
    Journal taken;
    taken.swap(journal);
    return taken;
}

} // namespace physicstest
