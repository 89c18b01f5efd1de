/*
 * Measures match time as the world's clock minus startTime, and publishes it in steps of at least
 * one second.
 */
#include "game/match/InGameTimer.h"

#include "engine/scene/World.h"

namespace game
{

void InGameTimer::OnCreated()
{
    startTime = GetWorld().Time().Now();
}

void InGameTimer::OnStart()
{
    ResetTime();
}

void InGameTimer::ResetTime()
{
    startTime = GetWorld().Time().Now();
    InGameTime.Set(0.0f);
}

void InGameTimer::OnUpdate()
{
    if (stopped_)
    {
        return;
    }
    const double elapsed = GetWorld().Time().Now() - startTime;
    // With 3.5 published, the next value goes out once elapsed reaches 4.5, not at 4.
    if (elapsed >= static_cast<double>(InGameTime.Value()) + 1.0)
    {
        InGameTime.Set(static_cast<float>(elapsed));
    }
}

} // namespace game
