/*
 * Ties the end-of-match popups to the string names under which the engine's type registry knows
 * them. The verdict banners share one base entry, while the results popup, the chest popup and the
 * reward display each list their own fields. Operations are the methods that the popups' controls
 * can call by name.
 */
#include "game/match/ResultsTypes.h"

#include "game/lobby/PlayerLobbySpawner.h"
#include "game/match/EndGameInfoPopup.h"
#include "game/match/EndGamePopup.h"
#include "game/match/LosePopup.h"
#include "game/match/RewardInfo.h"
#include "game/match/SupportingChestPopup.h"
#include "game/match/WinPopup.h"
#include "game/progress/RestoreEnergy.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterResultsTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<EndGamePopup>("EndGamePopup")
        .Field("infoPopup", &EndGamePopup::infoPopup)
        .Field("timeToOpenInfo", &EndGamePopup::timeToOpenInfo)
        .Operation("ShowInfo", &EndGamePopup::ShowInfo);
    // Both banners name EndGamePopup as their base and list nothing themselves, so infoPopup,
    // timeToOpenInfo and ShowInfo are described once, in the entry above. A field added to the
    // base belongs there, not here.
    registry.Component<WinPopup>("WinPopup").Base<EndGamePopup>();
    registry.Component<LosePopup>("LosePopup").Base<EndGamePopup>();
    registry.Component<EndGameInfoPopup>("EndGameInfoPopup")
        .Field("collectedStars", &EndGameInfoPopup::collectedStars)
        .Field("totalDamage", &EndGameInfoPopup::totalDamage)
        .Field("bonusStars", &EndGameInfoPopup::bonusStars)
        .Field("totalStars", &EndGameInfoPopup::totalStars)
        .Field("totalStarsLoss", &EndGameInfoPopup::totalStarsLoss)
        .Field("winStarsInfo", &EndGameInfoPopup::winStarsInfo)
        .Field("loseStarsInfo", &EndGameInfoPopup::loseStarsInfo)
        .Field("playerLobbySpawner", &EndGameInfoPopup::playerLobbySpawner)
        .Field("restoreEnergyPopup", &EndGameInfoPopup::restoreEnergyPopup)
        .Field("supportingChestPopup", &EndGameInfoPopup::supportingChestPopup)
        .Field("restartButton", &EndGameInfoPopup::restartButton)
        .Field("lobbyButton", &EndGameInfoPopup::lobbyButton)
        .Operation("RestartGame", &EndGameInfoPopup::RestartGame)
        .Operation("BackToMenu", &EndGameInfoPopup::BackToMenu);
    registry.Component<SupportingChestPopup>("SupportingChestPopup")
        .Field("rewardInfo1", &SupportingChestPopup::rewardInfo1)
        .Field("rewardInfo2", &SupportingChestPopup::rewardInfo2)
        .Operation("Claim", &SupportingChestPopup::Claim)
        .Operation("Close", &SupportingChestPopup::Close);
    // Only the label and the picture are set from data. The icon repository is looked up in the
    // world by Icons, and Init fills both displays from the reward it is handed, so there is no
    // operation to bind.
    registry.Component<RewardInfo>("RewardInfo")
        .Field("rewardCountLabel", &RewardInfo::rewardCountLabel)
        .Field("rewardIcon", &RewardInfo::rewardIcon);
}

} // namespace game
