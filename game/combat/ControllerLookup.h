#pragma once
// The ICharacterController on an object named in a relay's fields, as a handle
// that empties when the controller goes.
#include "game/combat/ICharacterController.h"

#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace game
{

inline engine::Ref<ICharacterController>
FindCharacterController(const engine::Ref<engine::SceneObject>& holder)
{
    engine::SceneObject* object = holder.Get();
    if (!object)
    {
        return {};
    }
    for (const auto& component : object->Components())
    {
        if (component->IsDestroyed())
        {
            continue;
        }
        if (auto* found = dynamic_cast<ICharacterController*>(component.get()))
        {
            return engine::Ref<ICharacterController>(found, component->Anchor());
        }
    }
    return {};
}

} // namespace game
