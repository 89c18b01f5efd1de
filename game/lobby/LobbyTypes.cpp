/*
 * Describes the lobby's components to the engine's shared type registry, so they can be looked up
 * by text name. Each entry ties a component name to its C++ type, then ties field and operation
 * names to member pointers. Nothing is created or run here; the function only fills the registry.
 */
#include "game/lobby/LobbyTypes.h"

#include "game/lobby/LobbyBack.h"
#include "game/lobby/LobbyHomeScreen.h"
#include "game/lobby/TabHighlight.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RestoreEnergy.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterLobbyTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // The names are plain strings next to member pointers, so the compiler doesn't check that they
    // agree: renaming a member leaves its registered name as it was. StartGame is the one method
    // exposed here; InitLobby and StartGameAsync stay reachable from C++ only.
    registry.Component<LobbyHomeScreen>("LobbyHomeScreen")
        .Field("gameStateService", &LobbyHomeScreen::gameStateService)
        .Field("energyLabel", &LobbyHomeScreen::energyLabel)
        .Field("energySlider", &LobbyHomeScreen::energySlider)
        .Field("starsLabel", &LobbyHomeScreen::starsLabel)
        .Field("starsSlider", &LobbyHomeScreen::starsSlider)
        .Field("starRoadLevelLabel", &LobbyHomeScreen::starRoadLevelLabel)
        .Field("starRoadCompleteText", &LobbyHomeScreen::starRoadCompleteText)
        .Field("charactersList", &LobbyHomeScreen::charactersList)
        .Field("restoreEnergy", &LobbyHomeScreen::restoreEnergy)
        .Operation("StartGame", &LobbyHomeScreen::StartGame);
    registry.Component<LobbyBack>("LobbyBack")
        .Field("menu", &LobbyBack::menu)
        .Field("quitPopup", &LobbyBack::quitPopup)
        .Operation("Quit", &LobbyBack::Quit)
        .Operation("Stay", &LobbyBack::Stay);
    registry.Component<TabHighlight>("TabHighlight")
        .Field("pageView", &TabHighlight::pageView)
        .Field("normalPicture", &TabHighlight::normalPicture)
        .Field("selectedPicture", &TabHighlight::selectedPicture);
}

} // namespace game
