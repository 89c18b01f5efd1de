/*
 * Turns the hero's level announcements into attack power, looking up the growth for each announced
 * level and adding it to the controller.
 */
#include "game/growth/AttackUpgrader.h"

#include "game/combat/PlayerController.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/LevelGrowth.h"

#include "engine/scene/SceneObject.h"

namespace game
{

void AttackUpgrader::OnStart()
{
    if (const CharacterExperience* experience = characterExperience.Get())
    {
        Own(experience->Level().Subscribe([this](int32_t level) { OnLevel(level); }));
    }
}

void AttackUpgrader::OnLevel(int32_t level)
{
    const std::optional<int32_t> growth =
        GrowthForLevel(increasingValuesPerLevel, level, "AttackUpgrader on \"" + Object().Path() + "\"");
    PlayerController* controller = playerController.Get();
    // The lookup above runs even without a controller; a level without growth leaves the attack
    // power as it was.
    if (growth && controller)
    {
        controller->AttackPower += *growth;
    }
}

} // namespace game
