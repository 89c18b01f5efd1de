/*
 * Shows one hero's strength and upgrade offer, and carries out the selection and the purchase.
 * SetInfo remembers the hero and its progress, and the two button actions work on that remembered
 * pair, so they do nothing until a hero has been shown. CanUpgrade is the single test for a next
 * step: it picks the layout in SetInfo and guards the table lookup in both SetInfo and
 * UpgradeCharacter. After a purchase the panel runs SetInfo again, since only the level label
 * follows progress by itself.
 */
#include "game/lobby/CharacterInfo.h"

#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/lobby/PlayerLobbySpawner.h"
#include "game/progress/CharacterDataHelper.h"
#include "game/progress/CompactNumber.h"
#include "game/progress/GameStateService.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RefWrites.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>
#include <limits>
#include <string>

namespace game
{

namespace
{
// Passed as a level to ask for the bonus of a fully upgraded hero; it sets the top end of the
// bars.
constexpr std::int32_t kAllLevels = std::numeric_limits<std::int32_t>::max();
// {0} is the present value and {1} the gain: 120 and 15 read as 120+15 with the 15 in green.
constexpr const char* kGainFormat = "{0}+<color=green>{1}</color>";

// Stays put at the largest level instead of overflowing. Level and next level are then equal,
// which CanUpgrade reads as no next step.
std::int32_t NextLevel(std::int32_t level)
{
    return level == kAllLevels ? level : level + 1;
}

// Narrows a 64-bit result by pinning it to the nearest 32-bit limit, where a plain cast would lose
// the high bits.
std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The hero's strength before any upgrade, read from its model as the match creates it.
struct BaseStats
{
    std::int64_t attack = 0;
    std::int64_t health = 0;
};

// Searches inactive objects too, so a part that is switched off in the template still counts. A
// missing part leaves only its own stat at 0; when both are missing, the log line names
// PlayerController alone.
BaseStats BaseStatsOf(const CharacterData& hero)
{
    BaseStats stats;
    const engine::SceneObject* root = hero.Template.Root();
    const PlayerController* controller =
        root ? root->GetComponentInChildren<PlayerController>(engine::Search::IncludeInactive) : nullptr;
    const MortalCharacter* mortal =
        root ? root->GetComponentInChildren<MortalCharacter>(engine::Search::IncludeInactive) : nullptr;
    if (!controller || !mortal)
    {
        engine::Log::Format("Hero \"{0}\": its Template has no {1}; the details count its base as 0", hero.Id,
                            !controller ? "PlayerController" : "MortalCharacter");
    }
    stats.attack = controller ? controller->AttackPower : 0;
    stats.health = mortal ? mortal->MaxHP : 0;
    return stats;
}

void SetSlider(const engine::Ref<engine::Slider>& slider, std::int64_t value)
{
    if (engine::Slider* s = slider.Get())
    {
        s->SetValue(static_cast<float>(value));
    }
}

void SetRange(const engine::Ref<engine::Slider>& slider, std::int64_t low, std::int64_t high)
{
    if (engine::Slider* s = slider.Get())
    {
        s->SetRange(static_cast<float>(low), static_cast<float>(high));
    }
}

} // namespace

void CharacterInfo::OnCreated()
{
    Store();
}

// Searches the world only while gameStateService is empty and keeps what it finds. The result can
// still be null, so callers check it.
GameStateService* CharacterInfo::Store()
{
    if (!gameStateService)
    {
        if (GameStateService* found = GetWorld().FindFirst<GameStateService>())
        {
            gameStateService = engine::Ref<GameStateService>(*found);
        }
    }
    return gameStateService.Get();
}

// Compares the running token total with the next level's threshold. With thresholds of 10 for this
// level and 30 for the next, 30 tokens are enough and 29 are not.
bool CharacterInfo::CanUpgrade(const CharacterData& characterData, const CharacterGameStateService& state)
{
    const std::int32_t level = state.Level().Value();
    const std::int32_t threshold =
        CharacterDataHelper::AccumulativeTokensCount(characterData, NextLevel(level));
    // At the last level both thresholds are equal, so the token test alone could pass there; this
    // strict comparison is what stops it.
    const bool nextStepExists =
        CharacterDataHelper::AccumulativeTokensCount(characterData, level) < threshold;
    return nextStepExists && state.TokensCount().Value() >= threshold;
}

void CharacterInfo::SetInfo(const engine::AssetRef<CharacterData>& characterData,
                            const CharacterGameStatePtr& characterGameState)
{
    if (!characterData || !characterGameState)
    {
        return;
    }
    const CharacterData& hero = *characterData;
    const CharacterGameStateService& state = *characterGameState;
    const BaseStats base = BaseStatsOf(hero);

    // Each stat's two bars share one range, so the upgraded value can be compared directly with
    // the present one. With base 100 and a full bonus of 80, both run from 100 to 180.
    SetRange(attackSlider, base.attack, base.attack + CharacterDataHelper::AttackBonus(hero, kAllLevels));
    SetRange(attackUpgradeSlider, base.attack,
             base.attack + CharacterDataHelper::AttackBonus(hero, kAllLevels));
    SetRange(healthSlider, base.health, base.health + CharacterDataHelper::HealthBonus(hero, kAllLevels));
    SetRange(healthUpgradeSlider, base.health,
             base.health + CharacterDataHelper::HealthBonus(hero, kAllLevels));

    engine::SetLabelText(classNameText, hero.Name);
    _characterData = characterData;
    _characterGameState = characterGameState;

    // Assigning replaces the previous subscription, so a hero shown earlier no longer writes to
    // this label.
    levelSubscription_ = characterGameState->Level().Subscribe(
        [this](const std::int32_t& level)
        { engine::SetLabelText(levelText, CompactNumber(static_cast<std::int64_t>(level) + 1, LevelDigits)); });

    engine::SetObjectActive(selectButton, true);
    engine::Button* upgrade = upgradeButton.Get();
    if (upgrade)
    {
        upgrade->Object().SetActive(true);
    }
    // Looks at tokens, not coins: the button can be interactable while the coins fall short, and
    // UpgradeCharacter checks those itself.
    const bool canUpgrade = CanUpgrade(hero, state);
    if (upgrade)
    {
        upgrade->interactable = canUpgrade;
    }

    const std::int32_t level = state.Level().Value();
    const std::int64_t attack = base.attack + CharacterDataHelper::AttackBonus(hero, level);
    const std::int64_t health = base.health + CharacterDataHelper::HealthBonus(hero, level);
    SetSlider(attackSlider, attack);
    SetSlider(healthSlider, health);

    if (canUpgrade)
    {
        const std::int32_t next = NextLevel(level);
        // Widened to 64 bits before subtracting. With base 100 and bonuses of 20 now and 35 next,
        // attack is 120, the gain 15, and the upgrade bar stands at 135.
        const std::int64_t attackGain = std::int64_t{CharacterDataHelper::AttackBonus(hero, next)} -
                                        CharacterDataHelper::AttackBonus(hero, level);
        const std::int64_t healthGain = std::int64_t{CharacterDataHelper::HealthBonus(hero, next)} -
                                        CharacterDataHelper::HealthBonus(hero, level);
        engine::SetLabelText(attackText, engine::CompositeFormat::Format(kGainFormat, attack, attackGain));
        engine::SetLabelText(healthText, engine::CompositeFormat::Format(kGainFormat, health, healthGain));
        SetSlider(attackUpgradeSlider, attack + attackGain);
        SetSlider(healthUpgradeSlider, health + healthGain);
        engine::SetObjectActive(upgradeCost, true);
        // A next step exists, so level indexes an entry of the table.
        engine::SetLabelText(upgradeCostText,
                             CompactNumber(hero.Levels[static_cast<std::size_t>(level)].MoneyCount));
    }
    else
    {
        engine::SetLabelText(attackText, std::to_string(attack));
        engine::SetLabelText(healthText, std::to_string(health));
        SetSlider(attackUpgradeSlider, 0);
        SetSlider(healthUpgradeSlider, 0);
        engine::SetObjectActive(upgradeCost, false);
    }

    if (PlayerLobbySpawner* spawner = playerSpawner.Get())
    {
        spawner->InstantiateCharacter(hero.Template);
    }
}

void CharacterInfo::SelectCharacter()
{
    GameStateService* store = Store();
    if (!store || !_characterData)
    {
        return;
    }
    // Set before saving, so that the save includes the new choice.
    store->SelectedCharacter().Set(_characterData->Id);
    store->SaveProgress();
}

void CharacterInfo::UpgradeCharacter()
{
    GameStateService* store = Store();
    if (!store || !_characterData || !_characterGameState)
    {
        return;
    }
    const CharacterData& hero = *_characterData;
    CharacterGameStateService& state = *_characterGameState;
    // The button's state is not trusted: it may be stale, or wired without the gate.
    if (!CanUpgrade(hero, state))
    {
        return;
    }
    const std::int32_t level = state.Level().Value();
    // The entry at the present level prices the step out of it: going from level 2 to 3 costs
    // Levels[2]. CanUpgrade has to pass first, because it shows that this entry exists.
    const std::int32_t cost = hero.Levels[static_cast<std::size_t>(level)].MoneyCount;
    const std::int32_t coins = store->Coins().Value();
    // Coins equal to the cost are enough and leave 0; with fewer, nothing is changed or saved.
    if (coins < cost)
    {
        return;
    }
    store->Coins().Set(Clamp32(std::int64_t{coins} - cost));
    // Cannot overflow, since CanUpgrade refuses the largest level. Coins and level are both set
    // before the one save, so payment and gain are stored together.
    state.Level().Set(level + 1);
    store->SaveProgress();
    // Redraws the stats, the gain, the cost and the button for the new level, which may allow
    // another step.
    SetInfo(_characterData, _characterGameState);
}

} // namespace game
