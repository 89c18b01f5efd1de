#pragma once
// One request waiting in the delayed creator: what to copy, under what and where. The requesting
// routine keeps its own handle to the element and reads the copy from it once it is served.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

#include <glm/glm.hpp>

namespace engine
{
class Transform;
}

namespace game
{

struct ObjectCreatorQueueElement
{
    engine::TemplateRef<> Template;
    // Empty for a copy at the top level; a parent that was given and is gone by the request's turn
    // is told apart from none by its anchor.
    engine::Ref<engine::Transform> Parent;
    // The copy; reads as empty again once the copy is destroyed.
    engine::Ref<engine::SceneObject> Instance;
    glm::vec3 Position{0.0f};
    // Set when the creator has dealt with the request, whether a copy came of it or not, so the
    // caller stops waiting even if the copy is already gone again or could not be made.
    bool Served = false;
};

} // namespace game
