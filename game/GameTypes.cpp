/*
 * Gathers the type registration of all the game's areas behind one call, which InstallGame makes
 * after the engine's own types are registered and before any system is added.
 */
#include "game/GameTypes.h"

#include "game/arena/ArenaTypes.h"
#include "game/combat/CombatTypes.h"
#include "game/combat/EnemyTypes.h"
#include "game/combat/HeroTypes.h"
#include "game/combat/RelayAndTrapTypes.h"
#include "game/growth/AbilityTypes.h"
#include "game/growth/GrowthTypes.h"
#include "game/growth/LevelUpHudTypes.h"
#include "game/lobby/LobbyTypes.h"
#include "game/lobby/RosterTypes.h"
#include "game/match/KeyTypes.h"
#include "game/match/MatchTypes.h"
#include "game/match/PickupTypes.h"
#include "game/match/ResultsTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/progress/StartupTypes.h"
#include "game/settings/SettingsTypes.h"
#include "game/spawning/SpawningTypes.h"

namespace game
{

// Keeps no state and passes nothing between the calls. A new area needs its header included above
// and its call added here, or its types stay unknown to callers that rely on this function.
void RegisterGameTypes()
{
    RegisterProgressTypes();
    RegisterStartupTypes();
    RegisterCombatTypes();
    RegisterHeroTypes();
    RegisterEnemyTypes();
    RegisterRelayAndTrapTypes();
    RegisterGrowthTypes();
    RegisterAbilityTypes();
    RegisterLevelUpHudTypes();
    RegisterArenaTypes();
    RegisterMatchTypes();
    RegisterResultsTypes();
    RegisterKeyTypes();
    RegisterSpawningTypes();
    RegisterRosterTypes();
    RegisterPickupTypes();
    RegisterLobbyTypes();
    RegisterSettingsTypes();
}

} // namespace game
