#include "game/GameTypes.h"

#include "game/growth/GrowthTypes.h"
#include "game/progress/ProgressTypes.h"
#include "game/progress/StartupTypes.h"

namespace game
{

void RegisterGameTypes()
{
    RegisterProgressTypes();
    RegisterStartupTypes();
    RegisterGrowthTypes();
}

} // namespace game
