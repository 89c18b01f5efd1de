#pragma once

namespace game
{

// Registers the enemy controller with its designer fields.
void RegisterEnemyTypes();

} // namespace game
