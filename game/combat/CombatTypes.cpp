/*
 * Publishes the combat components to the engine's global type registry, pairing each class with a
 * text name and each listed member with a text key. One function does this in a single pass of
 * chained calls: Component opens the entry for a class, and the Field and Operation calls chained
 * to it fill that entry in. The file keeps no state and creates no component; what it produces
 * lives in the registry. A key is a separate string, so renaming a C++ member leaves its key
 * unchanged until the string is edited too.
 */
#include "game/combat/CombatTypes.h"

#include "game/combat/AttackRange.h"
#include "game/combat/CameraFacingBillboard.h"
#include "game/combat/CircleRender.h"
#include "game/combat/FloatingLabelMotion.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/Rotator.h"
#include "game/combat/ShowingUpValues.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/combat/Target.h"
#include "game/combat/TargetContainingRange.h"

#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterCombatTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // MaxHP gets a key, while Health and IsDead, which other combat code reads and changes during
    // play, get none here.
    registry.Component<MortalCharacter>("MortalCharacter")
        .Field("Armor", &MortalCharacter::Armor)
        .Field("DodgeProbability", &MortalCharacter::DodgeProbability)
        .Field("deathEffect", &MortalCharacter::deathEffect)
        .Field("meshRenderers", &MortalCharacter::meshRenderers)
        .Field("effectsToStopOnDeath", &MortalCharacter::effectsToStopOnDeath)
        .Field("animator", &MortalCharacter::animator)
        .Field("MaxHP", &MortalCharacter::MaxHP)
        .Field("bodyCollider", &MortalCharacter::bodyCollider)
        .Field("dontDestroyOnDeath", &MortalCharacter::dontDestroyOnDeath);
    // The mortalCharacter link leads from a target to the character behind it;
    // FollowingRange::SetTarget goes through it to reach IsDead.
    registry.Component<Target>("Target")
        .Field("damageEffect", &Target::damageEffect)
        .Field("mortalCharacter", &Target::mortalCharacter)
        .Field("TargetType", &Target::TargetType);

    registry.Component<TargetContainingRange>("TargetContainingRange")
        .Field("TargetTypes", &TargetContainingRange::TargetTypes);
    // ApplyDamage is registered as an operation, a method reachable by name, where the other
    // entries in this function are data members.
    registry.Component<AttackRange>("AttackRange")
        .Field("characterController", &AttackRange::characterController)
        .Field("TargetTypes", &AttackRange::TargetTypes)
        .Field("mortalCharacter", &AttackRange::mortalCharacter)
        .Field("circleRender", &AttackRange::circleRender)
        .Operation("ApplyDamage", &AttackRange::ApplyDamage);
    // The current target and the list of watched characters have no key: they are chase state,
    // which SetTarget builds up during play.
    registry.Component<FollowingRange>("FollowingRange")
        .Field("rigidbody", &FollowingRange::rigidbody)
        .Field("speed", &FollowingRange::speed)
        .Field("animator", &FollowingRange::animator)
        .Field("attackRange", &FollowingRange::attackRange)
        .Field("mortalCharacter", &FollowingRange::mortalCharacter);
    registry.Component<RicochetRange>("RicochetRange").Field("TargetTypes", &RicochetRange::TargetTypes);

    registry.Component<ShowingUpValues>("ShowingUpValues")
        .Field("destroyAfter", &ShowingUpValues::destroyAfter)
        .Field("label", &ShowingUpValues::label);
    registry.Component<ShowingUpValuesPool>("ShowingUpValuesPool")
        .Field("showingUpEnemyDamageTemplate", &ShowingUpValuesPool::showingUpEnemyDamageTemplate)
        .Field("showingUpReceivingDamageTemplate", &ShowingUpValuesPool::showingUpReceivingDamageTemplate)
        .Field("showingUpReceivingExperienceTemplate",
               &ShowingUpValuesPool::showingUpReceivingExperienceTemplate)
        .Field("showingUpHealingTemplate", &ShowingUpValuesPool::showingUpHealingTemplate);
    // The label's private clock, elapsed_, has no key here and starts from its initialiser, 0.
    registry.Component<FloatingLabelMotion>("FloatingLabelMotion")
        .Field("riseSpeed", &FloatingLabelMotion::riseSpeed)
        .Field("fadeDelay", &FloatingLabelMotion::fadeDelay)
        .Field("fadeDuration", &FloatingLabelMotion::fadeDuration)
        .Field("group", &FloatingLabelMotion::group);

    registry.Component<CircleRender>("CircleRender")
        .Field("radius", &CircleRender::radius)
        .Field("segments", &CircleRender::segments);
    // Rotator and FollowingRange both use the key "speed"; the two stay apart because each is
    // chained to its own Component call.
    registry.Component<Rotator>("Rotator").Field("speed", &Rotator::speed);
    registry.Component<CameraFacingBillboard>("CameraFacingBillboard")
        .Field("camera", &CameraFacingBillboard::camera);
}

} // namespace game
