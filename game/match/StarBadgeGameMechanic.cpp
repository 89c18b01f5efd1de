/*
 * Drives a match with one routine, Main, which OnStart launches: start delay, tutorial, then a
 * polling loop over the clock, the badge counter and the hero's death. Main reaches GiveVerdict
 * through CheckEndGame, while Forfeit calls it from outside at any moment before that. Forfeit
 * does not stop the routine, so hasVerdict is the shared flag that Main tests again after its
 * waits to keep to one verdict. GiveVerdict settles the stars first, then halts the field, and
 * creates the popup last.
 */
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/StateHash.h"

#include "game/combat/AttackRange.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/match/InGameTimer.h"
#include "game/match/TutorialStep.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Cancellation.h"
#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game
{

namespace
{
constexpr std::string_view TimerFormat = "{0:00}:{1:00}";
constexpr std::string_view TimeOverText = "00:00";

// The callers add and negate in 64 bits and narrow only here, so a total of 2147483640 plus 10
// stops at 2147483647 instead of overflowing.
int32_t ClampToInt32(int64_t value)
{
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
} // namespace

void StarBadgeGameMechanic::OnStart()
{
    _gameEnded = false;
    StartRoutine(Main());
}

double StarBadgeGameMechanic::Now() const
{
    return GetWorld().Time().Now();
}

bool StarBadgeGameMechanic::IsTimeOver() const
{
    // Compared as floats to absorb the tiny error of double arithmetic: with maxTime 60, a
    // difference of 59.9999999 rounds to 60 and counts as over, where doubles would cost one more
    // half-second check.
    return static_cast<float>(Now() - _startTime) >= static_cast<float>(maxTime);
}

bool StarBadgeGameMechanic::CollectedAllBadges() const
{
    return CollectedBadges.Value() >= maxBadgeCount;
}

engine::Task<void> StarBadgeGameMechanic::Main()
{
    engine::RoutineScheduler& routines = GetWorld().Routines();
    const engine::CancellationToken token = DestroyToken();
    auto delay = engine::Delay(routines, static_cast<double>(startDelay), token);
    co_await delay;
    auto tutorial = ShowTutorial();
    co_await tutorial;
    // A forfeit during the delay or the tutorial has already given the verdict. Returning here
    // leaves gameStarted false and the heroes unwatched.
    if (hasVerdict)
    {
        co_return; // left before it began
    }

    gameStarted = true;
    // Taken after both waits, so neither startDelay nor the time spent reading the tutorial uses
    // up maxTime.
    _startTime = Now();
    UpdateTimer();

    bool ended = false;
    try
    {
        WatchHeroes();
        // The checks keep to a half-second grid from the start of the countdown, so waits that
        // each run a frame over do not add up over a match.
        for (int checks = 1; !IsTimeOver() && !CollectedAllBadges() && !_gameEnded && !hasVerdict; ++checks)
        {
            // Each wait aims at a due time, not a fixed length: if the first check came 0.516 s
            // after the start, the second wait is 1.0 - 0.516 = 0.484 s.
            auto check = engine::Delay(routines, _startTime + CheckPeriod * checks - Now(), token);
            co_await check;
            UpdateTimer();
        }
        // A cancelled wait jumps past this line, so a match that is torn down gives no verdict and
        // saves nothing.
        ended = true;
    }
    catch (const engine::OperationCancelled&)
    {
    }
    // Needed after a forfeit too: the pending check still runs UpdateTimer once and writes the
    // remaining time over the text Forfeit had set.
    if (engine::TextLabel* label = timerLabel.Get())
    {
        label->text = std::string(TimeOverText);
    }
    if (ended && !hasVerdict)
    {
        CheckEndGame();
    }
}

engine::Task<void> StarBadgeGameMechanic::ShowTutorial()
{
    engine::Preferences& prefs = GetWorld().Prefs();
    if (prefs.HasKey(TutorialKey))
    {
        co_return;
    }
    for (const engine::TemplateRef<TutorialStep>& step : tutorialSteps)
    {
        engine::Canvas* parent = uiCanvas.Get();
        engine::Ref<TutorialStep> panel =
            GetWorld().Instantiate(step, std::nullopt, parent ? &parent->GetTransform() : nullptr);
        if (!panel)
        {
            engine::Log::Write(Object().Path() + ": a tutorial step without a TutorialStep panel is skipped");
            continue;
        }
        auto closed = panel->WaitUntilClosed();
        co_await closed;
    }
    // Written only after the last panel has closed, so a tutorial broken off halfway is shown
    // again in the next match.
    prefs.SetInt(TutorialKey, 1);
}

void StarBadgeGameMechanic::WatchHeroes()
{
    PlayerSpawner* spawner = playerSpawner.Get();
    if (!spawner)
    {
        return;
    }
    Own(spawner->SpawnedCharacter.Subscribe(
        [this](const engine::Ref<engine::SceneObject>& hero)
        {
            engine::SceneObject* root = hero.Get();
            PlayerController* controller = root ? root->GetComponentInChildren<PlayerController>() : nullptr;
            heroController = controller ? engine::Ref<PlayerController>(*controller) : engine::Ref<PlayerController>();
            // Each spawned hero starts afresh, so the damage noted for an earlier one cannot end
            // up in the verdict.
            heroDamageAtDeath = 0;
            MortalCharacter* mortal = root ? root->GetComponentInChildren<MortalCharacter>() : nullptr;
            if (!mortal)
            {
                return;
            }
            Own(mortal->IsDead.Subscribe(
                [this](bool dead)
                {
                    if (dead)
                    {
                        // Set by a hero's death alone; an end by time, badges or forfeit leaves it
                        // false. Main acts on it at its next check, when the controller may be
                        // gone, hence the damage is read now.
                        _gameEnded = true;
                        if (const PlayerController* fallen = heroController.Get())
                        {
                            heroDamageAtDeath = fallen->TotalDamage();
                        }
                    }
                }));
        }));
}

int32_t StarBadgeGameMechanic::StarChange(int32_t badges, const std::vector<int32_t>& bonuses,
                                          int32_t loseCount)
{
    if (badges <= 0)
    {
        return ClampToInt32(-static_cast<int64_t>(loseCount));
    }
    // The table is indexed from one badge. With bonuses 0, 1, 3, two badges give 2 + 1 = 3 and
    // five badges use entry 3, giving 5 + 3 = 8. The cast is sound because counts of zero or less
    // have returned above.
    const size_t entry = std::min(static_cast<size_t>(badges), bonuses.size());
    const int64_t bonus = entry == 0 ? 0 : bonuses[entry - 1];
    return ClampToInt32(static_cast<int64_t>(badges) + bonus);
}

void StarBadgeGameMechanic::CheckEndGame()
{
    // Only the badge count decides, not what ended the match: with a minimum of 3, a hero who dies
    // holding 3 badges still wins. The caller must have checked hasVerdict.
    GiveVerdict(CollectedBadges.Value() < minimumBadgeCountToWin);
}

void StarBadgeGameMechanic::Forfeit()
{
    if (hasVerdict)
    {
        return;
    }
    forfeited_ = true;
    if (engine::TextLabel* label = timerLabel.Get())
    {
        label->text = std::string(TimeOverText);
    }
    GiveVerdict(true);
}

// Expects no earlier verdict, since each call applies the star change again. Without a store the
// stars stay as they are and verdictStarChange remains 0, but the field still stops and the popup
// is still shown.
void StarBadgeGameMechanic::GiveVerdict(bool defeat)
{
    const int32_t badges = CollectedBadges.Value();
    verdictBadges = badges;
    const PlayerController* hero = heroController.Get();
    verdictDamage = hero ? hero->TotalDamage() : heroDamageAtDeath;
    if (GameStateService* store = gameStateService.Get())
    {
        const GameConfigModel& config = store->Config();
        verdictStarChange = StarChange(badges, config.StarsCollectingBonus, config.StarsLoseCount);
        const int64_t total = static_cast<int64_t>(store->TotalStarCount().Value()) + verdictStarChange;
        store->TotalStarCount().Set(ClampToInt32(total));
        store->SaveProgress();
    }
    // Raised once the verdict fields are filled and before the popup exists, so whatever reads
    // them from then on finds the final values.
    hasVerdict = true;
    StopTheField();
    ShowPopup(defeat ? defeatPopup : victoryPopup);
}

void StarBadgeGameMechanic::StopTheField()
{
    engine::World& world = GetWorld();
    for (InGameTimer* clock : world.FindAll<InGameTimer>(true))
    {
        clock->Stop();
    }
    for (PlayerController* hero : world.FindAll<PlayerController>(true))
    {
        hero->DisableControl();
    }
    for (AbilityUpgrader* offers : world.FindAll<AbilityUpgrader>(true))
    {
        offers->CloseOffers();
    }
    // Every character's fight and chase, the hero's included: a hero left shooting would go on
    // killing, and levelling up, behind the results.
    for (AttackRange* range : world.FindAll<AttackRange>(true))
    {
        range->Halt();
    }
    for (FollowingRange* chase : world.FindAll<FollowingRange>(true))
    {
        chase->Halt();
    }
}

void StarBadgeGameMechanic::ShowPopup(const engine::TemplateRef<>& popup)
{
    const engine::SceneObject* model = popup.Root();
    if (!model)
    {
        // The stars are settled by now, so a missing template costs only the popup.
        engine::Log::Write(Object().Path() + ": no popup template for the verdict");
        return;
    }
    engine::Canvas* parent = canvas.Get();
    GetWorld().Instantiate(*model, std::nullopt, parent ? &parent->GetTransform() : nullptr);
}

std::string StarBadgeGameMechanic::TimerText(double remaining)
{
    // Both parts round down: 75.9 s reads 01:15, and the last second reads 00:00 before the time
    // is over. The floor of 0 covers a check that comes after maxTime.
    const double shown = std::max(0.0, remaining);
    const auto minutes = static_cast<int64_t>(std::floor(shown / 60.0));
    const auto seconds = static_cast<int64_t>(std::floor(std::fmod(shown, 60.0)));
    return engine::CompositeFormat::Format(TimerFormat, minutes, seconds);
}

void StarBadgeGameMechanic::UpdateTimer()
{
    if (engine::TextLabel* label = timerLabel.Get())
    {
        label->text = TimerText((_startTime - Now()) + static_cast<double>(maxTime));
    }
}

void StarBadgeGameMechanic::AddToChecksum(engine::StateHash& hash) const
{
    hash.Add(CollectedBadges.Value());
    hash.Add(CollectedKeys.Value());
    hash.Add(gameStarted);
    hash.Add(hasVerdict);
    hash.Add(verdictStarChange);
}

} // namespace game
