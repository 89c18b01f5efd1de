#pragma once
// Starting tweens. Every tween runs in its World's TweenSystem (added on first
// use), measures its duration in game time and starts from the value its
// target has at the moment it is started.
//
// Rules the game relies on:
//   - A tween whose object (or, for Float, whose owner) is destroyed ends
//     silently: no further values and no completion callback.
//   - Tweens run side by side and each runs to its end and calls its
//     completion callback, however many move or rotate tweens one object has;
//     only Kill() ends one early, without its callback. Each update they write
//     in the order they were started, so the newest one's value is what the
//     object shows while it runs, and an older one that outlasts it takes over
//     again from where it would be by then. (Two overlapping turns each report
//     that they are done; a projectile redirected in flight keeps to its new
//     course only if the caller kills the old move.) A new tween starts from
//     the object's value at the moment it is started.
//   - Snapping rounds every position a move tween writes, each axis to the
//     nearest whole unit.
//   - The completion callback runs in the TweenSystem's FrameUpdate right after
//     the final value is set; a zero duration completes at the next update.
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <functional>

namespace engine
{

class SceneObject;
class World;

class Tweens
{
  public:
    // Moves the object's world position to `worldTarget`.
    static TweenHandle Move(SceneObject& object, glm::vec3 worldTarget, float duration,
                            Ease ease = Ease::OutQuad, bool snapping = false);
    // Turns the object's world rotation to `worldTarget` along the shorter arc.
    static TweenHandle Rotate(SceneObject& object, glm::quat worldTarget, float duration,
                              Ease ease = Ease::OutQuad);
    // Feeds `setter` the values from `from` to `to`. With an owner, the tween ends
    // silently once the owner is destroyed (give the object whose state the setter touches).
    static TweenHandle Float(World& world, float from, float to, float duration,
                             std::function<void(float)> setter, Ease ease = Ease::OutQuad,
                             SceneObject* owner = nullptr);
    static TweenHandle Float(SceneObject& owner, float from, float to, float duration,
                             std::function<void(float)> setter, Ease ease = Ease::OutQuad);
};

} // namespace engine
