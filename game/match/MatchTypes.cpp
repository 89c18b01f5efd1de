#include "game/match/MatchTypes.h"

#include "game/match/InGameTimer.h"

#include "engine/scene/TypeRegistry.h"

namespace game
{

void RegisterMatchTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<InGameTimer>("InGameTimer");
}

} // namespace game
