/*
 * Sets up the simulation modules by forwarding to each one; the tween system joins a World before
 * the animation module's systems do.
 */
#include "engine/SimulationTypes.h"

#include "engine/animation/AnimationTypes.h"
#include "engine/effects/EffectsTypes.h"
#include "engine/tween/TweenSystem.h"
#include "engine/view/ViewTypes.h"

namespace engine
{

void RegisterSimulationTypes()
{
    RegisterAnimationTypes();
    RegisterEffectsTypes();
    RegisterViewTypes();
}

void AddSimulationSystems(World& world)
{
    TweenSystem::Of(world);
    AddAnimationSystems(world);
}

} // namespace engine
