#include "engine/effects/ParticleEffect.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine
{

void ParticleEffect::OnStart()
{
    if (playOnStart)
    {
        PlaySelf();
    }
}

double ParticleEffect::Now() const
{
    return GetWorld().Time().Now();
}

void ParticleEffect::PlaySelf()
{
    playing_ = true;
    startTime_ = Now();
}

void ParticleEffect::Play()
{
    // Includes this component and inactive children: a child switched off now
    // still runs its timer and shows the rest of its run when switched back on.
    for (ParticleEffect* effect : Object().GetComponentsInChildren<ParticleEffect>(Search::IncludeInactive))
    {
        effect->PlaySelf();
    }
}

void ParticleEffect::Stop()
{
    for (ParticleEffect* effect : Object().GetComponentsInChildren<ParticleEffect>(Search::IncludeInactive))
    {
        effect->playing_ = false;
    }
}

bool ParticleEffect::IsPlaying() const
{
    if (!playing_ || IsDestroyed())
    {
        return false;
    }
    return looping || Now() - startTime_ < static_cast<double>(duration);
}

float ParticleEffect::ElapsedTime() const
{
    return IsPlaying() ? static_cast<float>(Now() - startTime_) : 0.0f;
}

} // namespace engine
