/*
 * Describes the simulation components to the global type registry as text names paired with member
 * pointers, and sets up the systems that drive tweens and animators. The two functions are
 * independent: one works on process-wide type data, the other on a single World.
 */
#include "engine/animation/SimulationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/tween/TweenSystem.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"

namespace engine
{

void RegisterSimulationTypes()
{
    TypeRegistry& registry = TypeRegistry::Global();
    // The registered strings are separate from the C++ names: renaming a member leaves its text
    // name as it was, and a member without a Field call is not registered here. The member pointer
    // carries the field's type, so none is spelled out.
    registry.Component<Animator>("Animator").Field("controller", &Animator::controller);
    registry.Component<ParticleEffect>("ParticleEffect")
        .Field("duration", &ParticleEffect::duration)
        .Field("looping", &ParticleEffect::looping)
        .Field("playOnStart", &ParticleEffect::playOnStart)
        .Field("color", &ParticleEffect::color)
        .Field("size", &ParticleEffect::size)
        .Field("count", &ParticleEffect::count)
        .Field("spread", &ParticleEffect::spread);
    // Field names belong to the component whose chain they are in, which lets several components
    // register their own "color".
    registry.Component<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("color", &MeshRenderer::color);
    registry.Component<LineRenderer>("LineRenderer")
        .Field("points", &LineRenderer::points)
        .Field("loop", &LineRenderer::loop)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color);
    registry.Component<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("main", &Camera::main)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetPicture", &Camera::targetPicture);
    registry.Component<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("smoothing", &FollowCamera::smoothing);
}

void AddSimulationSystems(World& world)
{
    // The returned references are dropped; Of is called for its effect of adding the system when
    // the World has none.
    TweenSystem::Of(world);
    AnimatorSystem::Of(world);
}

} // namespace engine
