#pragma once
// The game's handle on the analytics and crash-reporting service, kept by the World as a system so it
// lives as long as the game does: the dependency check started at start-up may still be running on its
// worker thread when the start-up scene is long gone, and the service joins that worker when the World
// ends.
//
// The app may add one with its own options (tests make the check hang or fail); whoever needs it first
// and finds none gets one with default options.
#include "engine/core/Analytics.h"
#include "engine/scene/WorldSystem.h"

namespace engine
{
class World;
}

namespace game
{

class AnalyticsService final : public engine::WorldSystem
{
  public:
    explicit AnalyticsService(engine::AnalyticsOptions options = engine::AnalyticsOptions());

    engine::Analytics& Analytics() { return analytics_; }

    // The world's service, added with default options when the world has none yet.
    static AnalyticsService& Of(engine::World& world);

  private:
    engine::Analytics analytics_;
};

} // namespace game
