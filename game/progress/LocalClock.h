#pragma once
// The wall clock the game reads for the supporting chest's dates (when it was last offered, when it
// was claimed). A World without one reads the device's clock; a World given one reads that instead,
// so a test or a scripted run can set the day, move it on and see a new day's offer, with no sleep
// and no dependence on when it runs. Per World, like the loading screen, so games side by side keep
// their own time.
//
// A clock made with its World runs on with that World's unscaled game time from the moment it was
// given: a run stepped in fixed frames (headless, recorded) reads the same dates however fast it
// plays, so its replay, started from the same moment, reads them too. A clock made without one
// stands still until it is set or advanced.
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
    // Reads `start` now and moves on with `world`'s unscaled game time (the world owns the clock).
    LocalClock(const engine::World& world, DateTime start);

    void Set(DateTime now);
    void Advance(DateTimeTicks by) { now_ += by; }
    DateTime Current() const;

    // The moment `world` takes as now: its LocalClock's, or the device's clock without one.
    static DateTime Now(const engine::World& world);

  private:
    double Elapsed() const;

    const engine::World* world_ = nullptr;
    DateTime now_;
    double setAt_ = 0.0; // the world's unscaled time when now_ was the time
};

} // namespace game
