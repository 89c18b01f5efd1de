/*
 * Works out the current moment on demand: a stored date plus the world's unscaled time since it
 * was set.
 */
#include "game/progress/LocalClock.h"

#include "engine/scene/World.h"

#include <chrono>

namespace game
{

LocalClock::LocalClock(const engine::World& world, DateTime start)
    : world_(&world), now_(start), setAt_(world.Time().UnscaledNow())
{
}

double LocalClock::Elapsed() const
{
    return world_ ? world_->Time().UnscaledNow() - setAt_ : 0.0;
}

void LocalClock::Set(DateTime now)
{
    now_ = now;
    // Restarted together with now_, or time already elapsed would count again on top of the new
    // date.
    setAt_ = world_ ? world_->Time().UnscaledNow() : 0.0;
}

DateTime LocalClock::Current() const
{
    // Set at 10.0 and read at 12.5, this adds 2.5 s, rounded to whole ticks.
    return now_ + std::chrono::round<DateTimeTicks>(std::chrono::duration<double>(Elapsed()));
}

DateTime LocalClock::Now(const engine::World& world)
{
    if (const LocalClock* clock = world.GetSystem<LocalClock>())
    {
        return clock->Current();
    }
    return LocalNow();
}

} // namespace game
