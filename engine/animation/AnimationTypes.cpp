/*
 * Registers Animator with controller as its one field, and adds its system to a World simply by
 * looking it up there.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace engine
{

void RegisterAnimationTypes()
{
    TypeRegistry::Global().Component<Animator>("Animator").Field("controller", &Animator::controller);
}

void AddAnimationSystems(World& world)
{
    AnimatorSystem::Of(world);
}

} // namespace engine
