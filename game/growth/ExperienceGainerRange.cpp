#include "game/growth/ExperienceGainerRange.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/Experience.h"

#include "engine/core/Log.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

bool ExperienceGainerRange::OwnerDead() const
{
    const PlayerController* controller = playerController.Get();
    const MortalCharacter* owner = controller ? controller->MortalCharacter() : nullptr;
    return owner && owner->IsDead.Value();
}

void ExperienceGainerRange::OnTriggerEnter(engine::Collider& other)
{
    if (OwnerDead())
    {
        return;
    }
    Experience* orb = other.Object().GetComponent<Experience>();
    // Two enters of one orb can come in one physics step (the orb was switched off after the step had
    // found both): only the first one collects it.
    if (!orb || orb->IsDestroyed() || orb->IsCollected())
    {
        return;
    }
    CharacterExperience* experience = characterExperience.Get();
    if (!experience)
    {
        // Left lying: a hero with nowhere to put experience must not swallow orbs.
        if (!reportedMissingExperience_)
        {
            reportedMissingExperience_ = true;
            engine::Log::Write(Object().Path() + ": ExperienceGainerRange has no characterExperience");
        }
        return;
    }
    const PlayerController* controller = playerController.Get();
    const int32_t amount = orb->ExperienceCount + (controller ? controller->ExperienceBonus : 0);

    // Taken before it is paid, so nothing that fails inside the award can leave it to be collected again.
    orb->StartRoutine(orb->ReceiveExperience());
    experience->Award(amount);
    if (ShowingUpValuesPool* pool = GetWorld().FindFirst<ShowingUpValuesPool>())
    {
        pool->ShowUpExperience(amount, GetTransform());
    }
    else if (!reportedMissingPool_)
    {
        reportedMissingPool_ = true;
        engine::Log::Write(Object().Path() +
                           ": no ShowingUpValuesPool in the scene; experience is not shown");
    }
    if (engine::ParticleEffect* effect = particles.Get())
    {
        effect->Play();
    }
}

} // namespace game
