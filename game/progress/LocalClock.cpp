#include "game/progress/LocalClock.h"

#include "engine/scene/World.h"

namespace game
{

DateTime LocalClock::Now(const engine::World& world)
{
    if (const LocalClock* clock = world.GetSystem<LocalClock>())
    {
        return clock->Current();
    }
    return LocalNow();
}

} // namespace game
