#pragma once
// Fades and locks a whole branch of UI at once.
//   alpha           multiplies the opacity of everything on this object and below;
//                   groups nest by multiplying. Purely visual: a faded group stays
//                   clickable (fade-outs and "dimmed but usable" panels rely on it).
//   interactable    false makes every button and slider below ignore input, while
//                   still catching the pointer so nothing behind gets it.
//   blocksRaycasts  false lets the pointer pass through this branch entirely.
// Only enabled groups on active objects count.
#include "engine/scene/Component.h"

namespace engine
{

class SceneObject;

class CanvasGroup : public Component
{
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // This group's alpha times every group's above it.
    float EffectiveAlpha() const;

    // What the groups on `object` and its ancestors say for it.
    static float AlphaAt(const SceneObject& object);
    static bool InteractableAt(const SceneObject& object);
    static bool BlocksRaycastsAt(const SceneObject& object);
};

} // namespace engine
