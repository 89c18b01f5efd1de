/*
 * Describes the ability kinds, the upgrader and the offer panel to the engine's global type
 * registry, giving each type a name and pairing each listed field's name with a pointer to the
 * member. Ability carries the shared fields, and the kinds name it as their base and add just
 * their own values. The lists are written by hand, so a new member or a new kind stays unknown to
 * the registry until it gets a line here.
 */
#include "game/growth/AbilityTypes.h"

#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/growth/Ability.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/IncreaseArmorAbility.h"
#include "game/growth/IncreaseAttackPowerAbility.h"
#include "game/growth/IncreaseAttackRangeAbility.h"
#include "game/growth/IncreaseAttackSpeedAbility.h"
#include "game/growth/IncreaseCriticalStrikeAbility.h"
#include "game/growth/IncreaseDodgeProbabilityAbility.h"
#include "game/growth/IncreaseExperienceBonusAbility.h"
#include "game/growth/IncreaseHPAbility.h"
#include "game/growth/IncreaseLifeStealAbility.h"
#include "game/growth/IncreaseMovementSpeedAbility.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

namespace game
{

// The registry knows these types by name only once this has run, so it belongs before anything
// that looks them up.
void RegisterAbilityTypes()
{
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // Ability is abstract, so this entry never stands for an object of its own. It holds the four
    // fields that every kind below shares.
    registry.Component<Ability>("Ability")
        .Field("name", &Ability::name)
        .Field("sprite", &Ability::sprite)
        .Field("requirements", &Ability::requirements)
        .Field("minimumLevel", &Ability::minimumLevel);
    // The pattern for a kind: name Ability as the base, then list what the kind adds. The shared
    // fields are not repeated.
    registry.Component<IncreaseArmorAbility>("IncreaseArmorAbility")
        .Base<Ability>()
        .Field("armor", &IncreaseArmorAbility::armor);
    registry.Component<IncreaseAttackSpeedAbility>("IncreaseAttackSpeedAbility")
        .Base<Ability>()
        .Field("speed", &IncreaseAttackSpeedAbility::speed);
    // The one kind here with two values of its own.
    registry.Component<IncreaseCriticalStrikeAbility>("IncreaseCriticalStrikeAbility")
        .Base<Ability>()
        .Field("probability", &IncreaseCriticalStrikeAbility::probability)
        .Field("multiplier", &IncreaseCriticalStrikeAbility::multiplier);
    registry.Component<IncreaseDodgeProbabilityAbility>("IncreaseDodgeProbabilityAbility")
        .Base<Ability>()
        .Field("probability", &IncreaseDodgeProbabilityAbility::probability);
    registry.Component<IncreaseExperienceBonusAbility>("IncreaseExperienceBonusAbility")
        .Base<Ability>()
        .Field("bonus", &IncreaseExperienceBonusAbility::bonus);
    registry.Component<IncreaseLifeStealAbility>("IncreaseLifeStealAbility")
        .Base<Ability>()
        .Field("lifeSteal", &IncreaseLifeStealAbility::lifeSteal);
    registry.Component<IncreaseMovementSpeedAbility>("IncreaseMovementSpeedAbility")
        .Base<Ability>()
        .Field("speed", &IncreaseMovementSpeedAbility::speed);
    // The strings follow the members letter by letter, capitals included: `AttackPower` and `HP`
    // here, but `armor` and `speed` above.
    registry.Component<IncreaseAttackPowerAbility>("IncreaseAttackPowerAbility")
        .Base<Ability>()
        .Field("AttackPower", &IncreaseAttackPowerAbility::AttackPower);
    registry.Component<IncreaseAttackRangeAbility>("IncreaseAttackRangeAbility")
        .Base<Ability>()
        .Field("rangeChange", &IncreaseAttackRangeAbility::rangeChange);
    registry.Component<IncreaseHPAbility>("IncreaseHPAbility")
        .Base<Ability>()
        .Field("HP", &IncreaseHPAbility::HP);

    // Lists only what is set from outside. The granted abilities and the panel found at start are
    // built up while running and stay out of the registry.
    registry.Component<AbilityUpgrader>("AbilityUpgrader")
        .Field("availableAbilities", &AbilityUpgrader::availableAbilities)
        .Field("characterExperience", &AbilityUpgrader::characterExperience)
        .Field("playerController", &AbilityUpgrader::playerController)
        .Field("attackRange", &AbilityUpgrader::attackRange);
    // The button names are spelled `abiltity`, as the members are, so renaming one means changing
    // the member, the string and the scene data that uses it. The fade and dead times are
    // constants of the class and therefore not fields.
    registry.Component<AbilityChoosePanel>("AbilityChoosePanel")
        .Field("ability1Icon", &AbilityChoosePanel::ability1Icon)
        .Field("ability2Icon", &AbilityChoosePanel::ability2Icon)
        .Field("ability1Name", &AbilityChoosePanel::ability1Name)
        .Field("ability2Name", &AbilityChoosePanel::ability2Name)
        .Field("canvasGroup", &AbilityChoosePanel::canvasGroup)
        .Field("abiltity1Button", &AbilityChoosePanel::abiltity1Button)
        .Field("abiltity2Button", &AbilityChoosePanel::abiltity2Button);
}

} // namespace game
