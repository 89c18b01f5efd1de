#include "game/GameTypes.h"

#include "game/combat/CombatTypes.h"
#include "game/combat/RelayAndTrapTypes.h"
#include "game/growth/GrowthTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/progress/StartupTypes.h"

namespace game
{

void RegisterGameTypes()
{
    RegisterProgressTypes();
    RegisterStartupTypes();
    RegisterCombatTypes();
    RegisterRelayAndTrapTypes();
    RegisterGrowthTypes();
}

} // namespace game
