/*
 * Turns trigger contacts with keys into additions to the match's shared key count, then starts the
 * key's own pick-up routine. The match is looked up at start and again on contact while the
 * reference is empty, so the trigger handler asks Match() instead of reading the field.
 */
#include "game/match/KeyGainerRange.h"

#include "game/match/GameKey.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace game
{

void KeyGainerRange::OnStart()
{
    if (StarBadgeGameMechanic* match = GetWorld().FindFirst<StarBadgeGameMechanic>())
    {
        _starBadgeGameMechanic = engine::Ref<StarBadgeGameMechanic>(*match);
    }
}

StarBadgeGameMechanic* KeyGainerRange::Match()
{
    // A hero spawned before the match object took part (a scene built piece by piece) looks again.
    if (!_starBadgeGameMechanic)
    {
        if (StarBadgeGameMechanic* match = GetWorld().FindFirst<StarBadgeGameMechanic>())
        {
            _starBadgeGameMechanic = engine::Ref<StarBadgeGameMechanic>(*match);
        }
    }
    StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get();
    if (!match && !reportedNoMatch)
    {
        reportedNoMatch = true;
        engine::Log::Format("KeyGainerRange on \"{0}\": no StarBadgeGameMechanic in the scene; keys are not picked up",
                            Object().Path());
    }
    return match;
}

void KeyGainerRange::OnTriggerEnter(engine::Collider& other)
{
    GameKey* key = other.Object().GetComponent<GameKey>();
    // A key already marked collected cannot add its count a second time.
    if (!key || key->IsCollected() || key->IsDestroyed())
    {
        return;
    }
    StarBadgeGameMechanic* match = Match();
    if (!match)
    {
        return;
    }
    // Summed in 64 bits and then clamped: 2147483647 held plus 5 stays 2147483647 instead of
    // overflowing.
    const int64_t held = static_cast<int64_t>(match->CollectedKeys.Value()) + key->KeysCount;
    match->CollectedKeys.Set(static_cast<int32_t>(std::clamp<int64_t>(
        held, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
    engine::Log::Format("Received {0} keys. Now player has {1} keys", key->KeysCount, match->CollectedKeys.Value());
    // Reached only once the count is set; the early returns above leave the key's routine
    // unstarted.
    key->StartRoutine(key->ReceiveKey());
}

} // namespace game
