#include "game/GameTypes.h"

#include "game/progress/ProgressTypes.h"

namespace game
{

void RegisterGameTypes()
{
    RegisterProgressTypes();
}

} // namespace game
