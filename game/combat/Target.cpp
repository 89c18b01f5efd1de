/*
 * Stands between whatever detects or deals a hit and the character that suffers it: it filters
 * colliders by kind, forwards damage and reports death.
 */
#include "game/combat/Target.h"

#include "game/combat/MortalCharacter.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <utility>

namespace game
{

void Target::ApplyDamage(int32_t damage, engine::Ref<engine::SceneObject> attacker)
{
    // Plays on every hit, even when no character is linked or the linked one is already dead.
    if (engine::ParticleEffect* effect = damageEffect.Get())
    {
        effect->Play();
    }
    if (MortalCharacter* mortal = mortalCharacter.Get())
    {
        mortal->ApplyDamage(damage, std::move(attacker));
    }
}

bool Target::IsDead() const
{
    // Without a character the target counts as not dead, so IsLive accepts it.
    const MortalCharacter* mortal = mortalCharacter.Get();
    return mortal && mortal->IsDead.Value();
}

Target* Target::Accepted(const engine::Collider& collider, std::span<const ::game::TargetType> kinds)
{
    Target* target = collider.Object().GetComponent<Target>();
    // An empty `kinds` accepts nothing.
    if (!target || std::find(kinds.begin(), kinds.end(), target->TargetType) == kinds.end())
    {
        return nullptr;
    }
    return target;
}

bool Target::IsLive(const engine::Ref<Target>& target)
{
    const Target* t = target.Get();
    return t && !t->IsDead();
}

} // namespace game
