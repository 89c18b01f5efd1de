/*
 * Gives the engine's registry a name for each component type here and for those of its members
 * that can be set by name. Each field pairs a string with a member pointer, so renaming a member
 * in C++ leaves its string alone, while data that uses a string depends on it staying the same.
 * Nothing is created here; the function only describes types.
 */
#include "game/growth/LevelUpHudTypes.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/AttackUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/ExperienceBar.h"
#include "game/growth/ExperienceBarSpawnerHelper.h"
#include "game/growth/ExperienceGainerRange.h"
#include "game/growth/HealthBar.h"
#include "game/growth/HealthUpgrader.h"
#include "game/growth/Item.h"
#include "game/growth/ItemsGainerRange.h"
#include "game/growth/LevelLabel.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterLevelUpHudTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // Both upgraders take a characterExperience and an increasingValuesPerLevel table; they differ
    // in the component they refer to, playerController here and mortalCharacter for health.
    registry.Component<AttackUpgrader>("AttackUpgrader")
        .Field("characterExperience", &AttackUpgrader::characterExperience)
        .Field("playerController", &AttackUpgrader::playerController)
        .Field("increasingValuesPerLevel", &AttackUpgrader::increasingValuesPerLevel);
    registry.Component<HealthUpgrader>("HealthUpgrader")
        .Field("characterExperience", &HealthUpgrader::characterExperience)
        .Field("mortalCharacter", &HealthUpgrader::mortalCharacter)
        .Field("increasingValuesPerLevel", &HealthUpgrader::increasingValuesPerLevel);
    registry.Component<HealthBar>("HealthBar")
        .Field("slider", &HealthBar::slider)
        .Field("mortalCharacter", &HealthBar::mortalCharacter)
        .Field("healthTextLabel", &HealthBar::healthTextLabel);
    // characterExperience may be left unset in a template, since the label then searches its own
    // object and those above it at start.
    registry.Component<LevelLabel>("LevelLabel")
        .Field("lvlTextLabel", &LevelLabel::lvlTextLabel)
        .Field("characterExperience", &LevelLabel::characterExperience);
    registry.Component<ExperienceBar>("ExperienceBar")
        .Field("slider", &ExperienceBar::slider)
        .Field("characterExperience", &ExperienceBar::characterExperience)
        .Field("expTextLabel", &ExperienceBar::expTextLabel)
        .Field("lvlTextLabel", &ExperienceBar::lvlTextLabel);
    registry.Component<ExperienceBarSpawnerHelper>("ExperienceBarSpawnerHelper")
        .Field("experienceBar", &ExperienceBarSpawnerHelper::experienceBar)
        .Field("spawner", &ExperienceBarSpawnerHelper::spawner);
    registry.Component<ExperienceGainerRange>("ExperienceGainerRange")
        .Field("playerController", &ExperienceGainerRange::playerController)
        .Field("characterExperience", &ExperienceGainerRange::characterExperience)
        .Field("particles", &ExperienceGainerRange::particles);
    // Item has no fields of its own, so only the type name is registered.
    registry.Component<Item>("Item");
    // Both references may stay unset: without particles no effect plays, and mortalCharacter is
    // searched for at start.
    registry.Component<ItemsGainerRange>("ItemsGainerRange")
        .Field("particles", &ItemsGainerRange::particles)
        .Field("mortalCharacter", &ItemsGainerRange::mortalCharacter);
}

} // namespace game
