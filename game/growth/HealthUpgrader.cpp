/*
 * Adds the growth of each announced level to the character's maximum health.
 */
#include "game/growth/HealthUpgrader.h"

#include "game/combat/MortalCharacter.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/LevelGrowth.h"

#include "engine/scene/SceneObject.h"

namespace game
{

void HealthUpgrader::OnStart()
{
    if (const CharacterExperience* experience = characterExperience.Get())
    {
        Own(experience->Level().Subscribe([this](int32_t level) { OnLevel(level); }));
    }
}

void HealthUpgrader::OnLevel(int32_t level)
{
    const std::optional<int32_t> growth =
        GrowthForLevel(increasingValuesPerLevel, level, "HealthUpgrader on \"" + Object().Path() + "\"");
    MortalCharacter* mortal = mortalCharacter.Get();
    if (growth && mortal)
    {
        // Going through Set lets observers such as HealthBar follow the new maximum: at 80 of 100,
        // a growth of 20 makes it 80 of 120.
        mortal->MaximumHP.Set(mortal->MaximumHP.Value() + *growth);
    }
}

} // namespace game
