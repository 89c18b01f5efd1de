/*
 * Ties the match components to the string names under which the engine's type registry knows them.
 * A Field pairs a name with a member that scene or template data fills in, and an Operation pairs
 * one with a method that a control can call. The strings stand apart from the C++ names, so
 * renaming a member leaves its string, and the data using it, as they were.
 */
#include "game/match/MatchTypes.h"

#include "game/match/InGameTimer.h"
#include "game/match/MatchPause.h"
#include "game/match/PausePopup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/TutorialStep.h"
#include "game/progress/GameStateService.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterMatchTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // No fields: OnCreated and ResetTime overwrite startTime, so a value from the scene would not
    // last.
    registry.Component<InGameTimer>("InGameTimer");
    registry.Component<TutorialStep>("TutorialStep").Operation("Close", &TutorialStep::Close);
    registry.Component<StarBadgeGameMechanic>("StarBadgeGameMechanic")
        .Field("minimumBadgeCountToWin", &StarBadgeGameMechanic::minimumBadgeCountToWin)
        .Field("maxBadgeCount", &StarBadgeGameMechanic::maxBadgeCount)
        .Field("maxTime", &StarBadgeGameMechanic::maxTime)
        .Field("startDelay", &StarBadgeGameMechanic::startDelay)
        .Field("timerLabel", &StarBadgeGameMechanic::timerLabel)
        .Field("victoryPopup", &StarBadgeGameMechanic::victoryPopup)
        .Field("defeatPopup", &StarBadgeGameMechanic::defeatPopup)
        .Field("canvas", &StarBadgeGameMechanic::canvas)
        .Field("playerSpawner", &StarBadgeGameMechanic::playerSpawner)
        .Field("gameStateService", &StarBadgeGameMechanic::gameStateService)
        .Field("tutorialSteps", &StarBadgeGameMechanic::tutorialSteps)
        .Field("uiCanvas", &StarBadgeGameMechanic::uiCanvas);
    // Only Pause is callable by name; Resume and Leave are reached through the popup, which
    // forwards to them.
    registry.Component<MatchPause>("MatchPause")
        .Field("match", &MatchPause::match)
        .Field("pausePopup", &MatchPause::pausePopup)
        .Field("pauseButton", &MatchPause::pauseButton)
        .Operation("Pause", &MatchPause::Pause);
    // Back is not listed because MatchPause's back handler calls it directly.
    registry.Component<PausePopup>("PausePopup")
        .Field("menu", &PausePopup::menu)
        .Field("question", &PausePopup::question)
        .Operation("Resume", &PausePopup::Resume)
        .Operation("AskToLeave", &PausePopup::AskToLeave)
        .Operation("StayInMatch", &PausePopup::StayInMatch)
        .Operation("Leave", &PausePopup::Leave);
}

} // namespace game
