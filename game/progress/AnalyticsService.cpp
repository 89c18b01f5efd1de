/*
 * Of returns the World's existing service or adds one, so an app with its own options must add its
 * instance before the first call.
 */
#include "game/progress/AnalyticsService.h"

#include "engine/scene/World.h"

namespace game
{

AnalyticsService::AnalyticsService(engine::AnalyticsOptions options) : analytics_(options) {}

AnalyticsService& AnalyticsService::Of(engine::World& world)
{
    if (AnalyticsService* service = world.GetSystem<AnalyticsService>())
    {
        return *service;
    }
    return world.AddSystem<AnalyticsService>();
}

} // namespace game
