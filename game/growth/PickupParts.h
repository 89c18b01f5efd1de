#pragma once
// The parts a pick-up switches off the moment it is taken, found on its own object when it starts:
// orbs, badges, keys and potions all hide their mesh and stop being touched the same way.
#include "engine/physics/Collider.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/view/MeshRenderer.h"

namespace game
{

inline void FindPickupParts(const engine::SceneObject& object,
                            engine::Ref<engine::MeshRenderer>& meshRenderer,
                            engine::Ref<engine::Collider>& collider)
{
    if (auto* renderer = object.GetComponent<engine::MeshRenderer>())
    {
        meshRenderer = engine::Ref<engine::MeshRenderer>(*renderer);
    }
    if (auto* body = object.GetComponent<engine::Collider>())
    {
        collider = engine::Ref<engine::Collider>(*body);
    }
}

} // namespace game
