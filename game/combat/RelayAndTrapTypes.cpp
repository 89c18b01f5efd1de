/*
 * Binds the animation relays, the weapon and effect components and the hazards to text names,
 * through which data outside the C++ code can name a type, set its fields and call its operations.
 * Components go to the global type registry, while the one animator behaviour goes to a registry
 * of its own. Each string stands apart from the member beside it: renaming the member in C++
 * leaves the string as it was, but changing the string cuts off whatever was set or bound under
 * the old one.
 */
#include "game/combat/RelayAndTrapTypes.h"

#include "game/combat/AnimationStateSwitcher.h"
#include "game/combat/AnimationStateSwitcherController.h"
#include "game/combat/AttackAnimationHandler.h"
#include "game/combat/DamageArea.h"
#include "game/combat/RangeAttackAnimationHandler.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/SlashEffectController.h"
#include "game/combat/TargetContainingRange.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/combat/WeaponTypeSetter.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorBehaviourRegistry.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/view/MeshRenderer.h"

namespace game
{

void RegisterRelayAndTrapTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<AttackAnimationHandler>("AttackAnimationHandler")
        .Field("characterController", &AttackAnimationHandler::characterController)
        .Operation("ApplyDamageEvent", &AttackAnimationHandler::ApplyDamageEvent)
        .Operation("StartMovementEvent", &AttackAnimationHandler::StartMovementEvent);
    // Which operation a clip's event names matters: ShootEvent drops a call that comes within 0.3
    // seconds of the last shot or cast, CastEvent passes every call on. The controller found in
    // OnStart and the time of the last shot are run-time state, so neither is a field here.
    registry.Component<RangeAttackAnimationHandler>("RangeAttackAnimationHandler")
        .Field("characterController", &RangeAttackAnimationHandler::characterController)
        .Operation("ShootEvent", &RangeAttackAnimationHandler::ShootEvent)
        .Operation("CastEvent", &RangeAttackAnimationHandler::CastEvent)
        .Operation("BowLoadedEvent", &RangeAttackAnimationHandler::BowLoadedEvent)
        .Operation("StartMovementEvent", &RangeAttackAnimationHandler::StartMovementEvent);
    registry.Component<WeaponTypeSetter>("WeaponTypeSetter")
        .Field("weaponType", &WeaponTypeSetter::weaponType)
        .Field("animator", &WeaponTypeSetter::animator);
    registry.Component<SlashEffectController>("SlashEffectController")
        .Field("effect", &SlashEffectController::effect)
        .Operation("SlashEffect", &SlashEffectController::SlashEffect);
    registry.Component<AnimationStateSwitcherController>("AnimationStateSwitcherController")
        .Field("effect", &AnimationStateSwitcherController::effect)
        .Field("key", &AnimationStateSwitcherController::key);
    // Registered as an animator behaviour and not as a component, hence the static call in place
    // of the local registry.
    engine::AnimatorBehaviourRegistry::Register<AnimationStateSwitcher>("AnimationStateSwitcher")
        .Field("key", &AnimationStateSwitcher::key);

    registry.Component<Trap>("Trap")
        .Field("TargetTypes", &Trap::TargetTypes)
        .Field("hpDamage", &Trap::hpDamage)
        .Field("particleSystem", &Trap::particleSystem)
        .Field("meshRenderer", &Trap::meshRenderer)
        .Field("effectParticleSystem", &Trap::effectParticleSystem)
        .Field("damageCollider", &Trap::damageCollider);
    // Naming Trap as the base stands in for repeating its six fields; only the two that a ricochet
    // adds are listed.
    registry.Component<TrapRicochet>("TrapRicochet")
        .Base<Trap>()
        .Field("ricochetDamages", &TrapRicochet::ricochetDamages)
        .Field("ricochetRange", &TrapRicochet::ricochetRange);
    // No base is named here, so TargetTypes and hpDamage are DamageArea's own fields and a change
    // to Trap's entries does not reach them.
    registry.Component<DamageArea>("DamageArea")
        .Field("TargetTypes", &DamageArea::TargetTypes)
        .Field("hpDamage", &DamageArea::hpDamage)
        .Field("hpDamageTime", &DamageArea::hpDamageTime);
}

} // namespace game
