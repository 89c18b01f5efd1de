/*
 * Turns drops in a target's health into damage numbers: OnStart notes the health and subscribes,
 * and each change is compared with the last value seen.
 */
#include "game/arena/TrainingTarget.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/ShowingUpValuesPool.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game
{

void TrainingTarget::OnStart()
{
    MortalCharacter* mortal = mortalCharacter.Get();
    if (!mortal)
    {
        return;
    }
    // Read before subscribing, so the first loss is measured from the real health, not from zero.
    health_ = mortal->Health.Value();
    Own(mortal->Health.Subscribe(
        [this](int32_t health)
        {
            // From 100 to 70 shows 30. Healing from 70 to 90 gives -20 and shows nothing, but 90
            // is kept as the base for the next blow.
            const int32_t lost = health_ - health;
            health_ = health;
            if (lost <= 0)
            {
                return;
            }
            engine::Transform* anchor = labelAnchor.Get();
            ShowingUpValuesPool* pool = GetWorld().FindFirst<ShowingUpValuesPool>();
            if (pool)
            {
                pool->ShowUpEnemyDamage(lost, anchor ? *anchor : GetTransform());
            }
        }));
}

} // namespace game
