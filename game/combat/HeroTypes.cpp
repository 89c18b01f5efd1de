/*
 * Ties text names to member pointers of PlayerController in the process-wide type registry,
 * covering both its tuning numbers and its references to other components.
 */
#include "game/combat/HeroTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/CharacterExperience.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"

#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterHeroTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // Each key is a string of its own, so renaming a member leaves its key unchanged, and a lookup
    // by name depends on the exact spelling and case. The pointers reach the raw members: a value
    // stored through "attackSpeed" bypasses SetAttackSpeed, and the animator gets it only because
    // OnStart passes the field through that setter.
    registry.Component<PlayerController>("PlayerController")
        .Field("Speed", &PlayerController::Speed)
        .Field("attackSpeed", &PlayerController::attackSpeed)
        .Field("playerType", &PlayerController::playerType)
        .Field("rigidbody", &PlayerController::rigidbody)
        .Field("animator", &PlayerController::animator)
        .Field("mortalCharacter", &PlayerController::mortalCharacter)
        .Field("characterExperience", &PlayerController::characterExperience)
        .Field("AttackPower", &PlayerController::AttackPower)
        .Field("CriticalProbability", &PlayerController::CriticalProbability)
        .Field("CriticalMultiplayer", &PlayerController::CriticalMultiplayer)
        .Field("ExperienceBonus", &PlayerController::ExperienceBonus)
        .Field("LifeSteal", &PlayerController::LifeSteal)
        .Field("projectile", &PlayerController::projectile)
        .Field("projectileStartBone", &PlayerController::projectileStartBone);
}

} // namespace game
