#pragma once
// One running tween as the TweenSystem keeps it. Handles point at it weakly,
// so a handle kept by game code never keeps a finished tween (or its
// callbacks and captures) alive.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Ease.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine
{

struct TweenState
{
    enum class Kind
    {
        Move,
        Rotate,
        Float,
    };

    Kind kind = Kind::Float;
    // The moved object, or a float tween's owner; `needsTarget` says whether
    // losing it ends the tween (a float tween without an owner has none).
    Ref<SceneObject> target;
    bool needsTarget = false;

    glm::vec3 fromPosition{0.0f};
    glm::vec3 toPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat toRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fromValue = 0.0f;
    float toValue = 0.0f;
    std::function<void(float)> setter;

    std::function<void()> onComplete;
    double startTime = 0.0;
    float duration = 0.0f;
    Ease ease = Ease::OutQuad;
    bool snapping = false;
    // Completed, killed or lost its object; removed at the end of the next update.
    bool finished = false;
};

} // namespace engine
