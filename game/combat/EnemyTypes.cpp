/*
 * Describes EnemyPlayerController to the engine's global type registry in one chained call.
 */
#include "game/combat/EnemyTypes.h"

#include "game/combat/EnemyPlayerController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterEnemyTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // attackSpeed is private and reachable here through the friend declaration. The projectile
    // speed and distance get no key, so they keep their defaults of 50 and 250 unless other code
    // sets them.
    registry.Component<EnemyPlayerController>("EnemyPlayerController")
        .Field("animator", &EnemyPlayerController::animator)
        .Field("meleeType", &EnemyPlayerController::meleeType)
        .Field("weaponType", &EnemyPlayerController::weaponType)
        .Field("projectile", &EnemyPlayerController::projectile)
        .Field("projectileStartBone", &EnemyPlayerController::projectileStartBone)
        .Field("rigidbody", &EnemyPlayerController::rigidbody)
        .Field("AttackPower", &EnemyPlayerController::AttackPower)
        .Field("attackSpeed", &EnemyPlayerController::attackSpeed);
}

} // namespace game
