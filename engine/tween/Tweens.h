#pragma once
// Starting tweens. Every tween runs in its World's TweenSystem (added on first
// use), measures its duration in game time and starts from the value its
// target has at the moment it is started.
//
// Rules the game relies on:
//   - A tween whose object (or, for Float, whose owner) is destroyed ends
//     silently: no further values and no completion callback.
//   - One object has at most one running move tween and one running rotate
//     tween. Starting another replaces the running one of the same kind: the
//     older tween ends where it is, as if killed, without its callback, and
//     the newer one starts from the object's current position. (A projectile
//     redirected in flight flies on towards its new target and never snaps
//     back when the newer tween finishes first.) Move and rotate tweens on one
//     object run side by side, as do any number of float tweens.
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
