#pragma once
// The wall clock the game reads for the supporting chest's dates (when it was last offered, when it
// was claimed). A World without one reads the device's clock; a World given one reads that instead,
// so a test or a scripted run can set the day, move it on and see a new day's offer, with no sleep
// and no dependence on when it runs. Per World, like the loading screen, so games side by side keep
// their own time.
#include "game/progress/LocalDateTime.h"

#include "engine/scene/WorldSystem.h"

namespace engine
{
class World;
}

namespace game
{

class LocalClock final : public engine::WorldSystem
{
  public:
    explicit LocalClock(DateTime now) : now_(now) {}

    void Set(DateTime now) { now_ = now; }
    void Advance(DateTimeTicks by) { now_ += by; }
    DateTime Current() const { return now_; }

    // The moment `world` takes as now: its LocalClock's, or the device's clock without one.
    static DateTime Now(const engine::World& world);

  private:
    DateTime now_;
};

} // namespace game
