#pragma once
// A match of the "Game" scene from its start to its verdict: a start delay, the tutorial on the
// device's first match, then the countdown. Every half second it checks, in this order, whether the
// time is over, every badge is collected or the hero has died; the first that holds ends the match:
// the star total gains the badges plus their bonus (or loses StarsLoseCount with none), progress
// is saved and the victory or defeat popup comes up. It also holds the match's two counters that
// pickups raise, and GameStarted, which holds back the delayed creations until play begins.
//
// Beyond the plain rules:
// - A badge count past the bonus table (badges collected between two checks) takes the table's
//   last entry, 0 for an empty table, so the match always ends with its save and its popup.
// - The badge count and star change the verdict applied are kept (VerdictBadges, VerdictStarChange)
//   for whatever shows the result afterwards, whatever the counters do later; so is the damage the
//   match's hero had dealt by then (VerdictDamage), taken when it died if it is gone by the verdict.
// - The countdown never shows a negative time.
// - The verdict stops the field behind the results: the hero takes no more steering and nobody
//   attacks or chases any more, no level-up offer opens, and the match clock stops, so no spawner
//   makes another creature.
// - A player who leaves before the verdict (Forfeit) gets it at once, as a defeat whatever the
//   badges: the star change the badges give, saved the same way, and the defeat popup.
#include "engine/core/ObservableValue.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Canvas;
class TextLabel;
} // namespace engine

namespace game
{

class GameStateService;
class PlayerController;
class PlayerSpawner;
class TutorialStep;

class StarBadgeGameMechanic final : public engine::Component
{
  public:
    static constexpr std::string_view TutorialKey = "TutorialCompleted";
    static constexpr double CheckPeriod = 0.5;

    engine::ObservableValue<int32_t> CollectedBadges{0};
    engine::ObservableValue<int32_t> CollectedKeys{0};
    int32_t minimumBadgeCountToWin = 0;
    int32_t maxBadgeCount = 0;
    int32_t maxTime = 0;
    int32_t startDelay = 0;
    engine::Ref<engine::TextLabel> timerLabel;
    engine::TemplateRef<> victoryPopup;
    engine::TemplateRef<> defeatPopup;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<PlayerSpawner> playerSpawner;
    engine::Ref<GameStateService> gameStateService;
    std::vector<engine::TemplateRef<TutorialStep>> tutorialSteps;
    engine::Ref<engine::Canvas> uiCanvas;

    void OnStart() override;

    bool GameStarted() const { return gameStarted; }
    bool GameEnded() const { return _gameEnded; }
    // Whether the verdict has been given, and what it applied.
    bool HasVerdict() const { return hasVerdict; }
    void AddToChecksum(engine::StateHash& hash) const override;
    int32_t VerdictBadges() const { return verdictBadges; }
    int32_t VerdictStarChange() const { return verdictStarChange; }
    int32_t VerdictDamage() const { return verdictDamage; }

    engine::Task<void> Main();
    bool IsTimeOver() const;
    bool CollectedAllBadges() const;
    void CheckEndGame();
    // Leaving the match before its verdict: the verdict now, as a defeat. Nothing after a verdict.
    void Forfeit();
    bool Forfeited() const { return forfeited_; }
    void ShowPopup(const engine::TemplateRef<>& popup);
    void UpdateTimer();

    // The stars a match with `badges` badges adds to the total (negative: taken away).
    static int32_t StarChange(int32_t badges, const std::vector<int32_t>& bonuses, int32_t loseCount);
    // The countdown text for `remaining` seconds: "{0:00}:{1:00}".
    static std::string TimerText(double remaining);

  private:
    engine::Task<void> ShowTutorial();
    void GiveVerdict(bool defeat);
    void StopTheField();
    void WatchHeroes();
    double Now() const;

    double _startTime = 0.0;
    bool _gameEnded = false;
    bool gameStarted = false;
    bool hasVerdict = false;
    bool forfeited_ = false;
    int32_t verdictBadges = 0;
    int32_t verdictStarChange = 0;
    int32_t verdictDamage = 0;
    // The current hero's controller, and what it had dealt when it died (it is removed soon after).
    engine::Ref<PlayerController> heroController;
    int32_t heroDamageAtDeath = 0;
};

} // namespace game
