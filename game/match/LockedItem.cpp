/*
 * Runs a chest that opens after the player stands still near it long enough with enough keys. The
 * trigger handlers only record presence, the last position and when the wait began; OnUpdate turns
 * those into progress and calls Open when the time is reached. Open strikes the chest and settles
 * the keys by whether the blow killed it. The key count is shared with the match, so the label
 * follows it by subscription.
 */
#include "game/match/LockedItem.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"
#include "game/combat/TargetType.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace game
{

namespace
{
constexpr std::string_view TooFewFormat = "<color=grey>{0}/{1}</color>";
constexpr std::string_view EnoughFormat = "<color=green>{0}/{1}</color>";
constexpr std::array<TargetType, 1> PlayerKinds = {TargetType::Player};
} // namespace

double LockedItem::Now() const
{
    return GetWorld().Time().Now();
}

void LockedItem::OnStart()
{
    // Both bounds are included; the upper one is kept from overflowing the exclusive bound.
    const int32_t upper = maxKeysCount == std::numeric_limits<int32_t>::max() ? maxKeysCount : maxKeysCount + 1;
    // With bounds 3 and 5 this is Range(3, 6), which draws 3, 4 or 5. The draw comes first because
    // the slider range and the label both depend on _keysCount.
    _keysCount = GetWorld().GetRandom().Range(minKeysCount, upper);
    if (engine::Slider* slider = openProgress.Get())
    {
        // The slider works in seconds: 5 keys at the default 0.1 give a range of 0 to 0.5, the
        // same unit OnUpdate writes.
        slider->SetRange(0.0f, timeMultiplier * static_cast<float>(_keysCount));
    }
    SetProgressShown(false);

    if (StarBadgeGameMechanic* match = GetWorld().FindFirst<StarBadgeGameMechanic>())
    {
        _starBadgeGameMechanic = engine::Ref<StarBadgeGameMechanic>(*match);
        // The callback holds a plain this pointer, so the subscription is owned by this component
        // and ends with it.
        Own(match->CollectedKeys.Subscribe([this](int32_t count) { ShowCount(count); }));
    }
    else
    {
        engine::Log::Format("LockedItem on \"{0}\": no StarBadgeGameMechanic in the scene; the chest cannot be opened",
                            Object().Path());
    }
}

void LockedItem::ShowCount(int32_t count)
{
    engine::TextLabel* label = countLabel.Get();
    if (!label)
    {
        return;
    }
    // The held number is capped at the asked one: with 5 asked, 3 keys read 3/5 in grey and 12
    // read 5/5 in green.
    label->text = engine::CompositeFormat::Format(count < _keysCount ? TooFewFormat : EnoughFormat,
                                                  std::min(count, _keysCount), _keysCount);
}

void LockedItem::SetProgressShown(bool shown)
{
    if (engine::Slider* slider = openProgress.Get())
    {
        slider->Object().SetActive(shown);
    }
}

bool LockedItem::canBeOpenned() const
{
    const StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get();
    // A missing match counts as not openable, since there are no keys to compare.
    return match && match->CollectedKeys.Value() >= _keysCount && !opened;
}

void LockedItem::OnTriggerEnter(engine::Collider& other)
{
    if (!Target::Accepted(other, PlayerKinds))
    {
        return;
    }
    _openningStartTime = Now();
    _isPlayerInRange = true;
    // Kept as the reference point from which OnTriggerStay measures movement.
    _playerPosition = other.Object().GetTransform().Position();
}

void LockedItem::OnTriggerStay(engine::Collider& other)
{
    if (!Target::Accepted(other, PlayerKinds))
    {
        return;
    }
    const glm::vec3 position = other.Object().GetTransform().Position();
    // The reference point moves only when the limit is passed, so slow drift adds up: two steps of
    // 0.006 in one direction make 0.012 and restart the wait.
    if (glm::distance(position, _playerPosition) > StillDistance)
    {
        _openningStartTime = Now();
        _playerPosition = position;
        if (!opened)
        {
            SetProgressShown(true);
        }
    }
}

void LockedItem::OnTriggerExit(engine::Collider& other)
{
    if (!Target::Accepted(other, PlayerKinds))
    {
        return;
    }
    _isPlayerInRange = false;
    _openningStartTime = Now();
    if (engine::Slider* slider = openProgress.Get())
    {
        slider->SetValue(0.0f);
    }
    SetProgressShown(false);
}

void LockedItem::OnUpdate()
{
    // Returning here leaves the start of the wait alone, so time spent standing still counts even
    // while keys are short.
    if (!_isPlayerInRange || !canBeOpenned())
    {
        return;
    }
    const float needed = timeMultiplier * static_cast<float>(_keysCount);
    const float elapsed = static_cast<float>(Now() - _openningStartTime);
    if (engine::Slider* slider = openProgress.Get())
    {
        slider->SetValue(elapsed);
    }
    // With 5 keys at 0.1 the chest opens at 0.5 seconds; with 0 keys asked it opens on the first
    // update in range.
    if (std::min(elapsed, needed) >= needed)
    {
        Open();
    }
}

void LockedItem::Open()
{
    MortalCharacter* chest = itemToOpen.Get();
    if (!chest)
    {
        if (!reportedNoChest)
        {
            reportedNoChest = true;
            engine::Log::Format("LockedItem on \"{0}\": itemToOpen is not set or is gone; the chest cannot be opened",
                                Object().Path());
        }
        return;
    }
    // Read before the hit, because afterwards a chest killed here looks the same as one already
    // dead, and only the first costs keys.
    const bool wasDead = chest->IsDead.Value();
    if (!wasDead)
    {
        chest->ApplyDamage(OpeningDamage);
        if (!chest->IsDead.Value())
        {
            // It took the hit and lives: the keys stay with the hero, who has to stand still again.
            _openningStartTime = Now();
            if (engine::Slider* slider = openProgress.Get())
            {
                slider->SetValue(0.0f);
            }
            return;
        }
        if (StarBadgeGameMechanic* match = _starBadgeGameMechanic.Get())
        {
            // OnUpdate has just checked that at least _keysCount keys are held; 7 held and 5 asked
            // leaves 2.
            match->CollectedKeys.Set(match->CollectedKeys.Value() - _keysCount);
        }
    }
    opened = true;
    SetProgressShown(false);
    if (engine::Slider* slider = openProgress.Get())
    {
        if (engine::Canvas* display = engine::Canvas::Of(slider->Object()))
        {
            display->Object().SetActive(false);
        }
    }
}

} // namespace game
