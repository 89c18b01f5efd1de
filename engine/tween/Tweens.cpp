/*
 * Builds a TweenState for each kind of tween and hands it to the world's TweenSystem. The start
 * value is captured here, before the first update, and Start adds the start time. A destroyed
 * object or owner yields an empty handle, on which IsActive is false.
 */
#include "engine/tween/Tweens.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenState.h"
#include "engine/tween/TweenSystem.h"

#include <memory>

namespace engine
{

TweenHandle Tweens::Move(SceneObject& object, glm::vec3 worldTarget, float duration, Ease ease, bool snapping)
{
    if (object.IsDestroyed())
    {
        // Same as a tween whose object dies later: nothing happens, no callback.
        return {};
    }
    auto tween = std::make_shared<TweenState>();
    tween->kind = TweenState::Kind::Move;
    tween->target = object.Handle();
    tween->needsTarget = true;
    // Read once, so a move started halfway through another begins at the position that one last
    // wrote.
    tween->fromPosition = object.GetTransform().Position();
    tween->toPosition = worldTarget;
    tween->duration = duration;
    tween->ease = ease;
    tween->snapping = snapping;
    return TweenSystem::Of(object.GetWorld()).Start(std::move(tween));
}

TweenHandle Tweens::Rotate(SceneObject& object, glm::quat worldTarget, float duration, Ease ease)
{
    if (object.IsDestroyed())
    {
        return {};
    }
    auto tween = std::make_shared<TweenState>();
    tween->kind = TweenState::Kind::Rotate;
    tween->target = object.Handle();
    tween->needsTarget = true;
    tween->fromRotation = object.GetTransform().Rotation();
    // Slerp expects unit quaternions, and the last update writes this value as it is.
    tween->toRotation = glm::normalize(worldTarget);
    tween->duration = duration;
    tween->ease = ease;
    return TweenSystem::Of(object.GetWorld()).Start(std::move(tween));
}

TweenHandle Tweens::Float(World& world, float from, float to, float duration,
                          std::function<void(float)> setter, Ease ease, SceneObject* owner)
{
    if (owner && owner->IsDestroyed())
    {
        return {};
    }
    auto tween = std::make_shared<TweenState>();
    tween->kind = TweenState::Kind::Float;
    // Without an owner `needsTarget` stays false, so FrameUpdate carries on with a null object
    // instead of ending the tween.
    if (owner)
    {
        tween->target = owner->Handle();
        tween->needsTarget = true;
    }
    tween->fromValue = from;
    tween->toValue = to;
    tween->setter = std::move(setter);
    tween->duration = duration;
    tween->ease = ease;
    return TweenSystem::Of(world).Start(std::move(tween));
}

TweenHandle Tweens::Float(SceneObject& owner, float from, float to, float duration,
                          std::function<void(float)> setter, Ease ease)
{
    // Passing the owner's address ties the tween to its lifetime as well as to its world.
    return Float(owner.GetWorld(), from, to, duration, std::move(setter), ease, &owner);
}

} // namespace engine
