/*
 * At start it settles which match to follow and subscribes to that match's CollectedBadges; from
 * then on each change of the count goes through Show, which rewrites the active flag of the whole
 * row. No earlier count is remembered, so a lower count darkens icons again.
 */
#include "game/match/StarBadgesCounter.h"

#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <cstddef>

namespace game
{

void StarBadgesCounter::OnStart()
{
    // A counter placed as a copy of its template cannot name the scene's match: it takes the first.
    if (!gameMechanic)
    {
        if (StarBadgeGameMechanic* found = GetWorld().FindFirst<StarBadgeGameMechanic>())
        {
            gameMechanic = engine::Ref<StarBadgeGameMechanic>(*found);
        }
    }
    StarBadgeGameMechanic* match = gameMechanic.Get();
    if (!match)
    {
        engine::Log::Format("StarBadgesCounter on \"{0}\": no StarBadgeGameMechanic; the badge icons stay as they are",
                            Object().Path());
        return;
    }
    Own(match->CollectedBadges.Subscribe([this](int32_t count) { Show(count); }));
}

void StarBadgesCounter::Show(int32_t count)
{
    for (size_t i = 0; i < badges.size(); ++i)
    {
        if (engine::SceneObject* icon = badges[i].Get())
        {
            // The index is widened to a signed type: against size_t, a negative count would
            // convert to a huge number and light every icon.
            icon->SetActive(static_cast<int64_t>(i) < count);
        }
    }
}

} // namespace game
