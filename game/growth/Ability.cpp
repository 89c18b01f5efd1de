#include "game/growth/Ability.h"

namespace game
{

Ability::~Ability() = default;

} // namespace game
