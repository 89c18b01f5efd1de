/*
 * Describes the hero roster's components to the global type registry: the cards and their list,
 * the details panel, the model spawner and the drag rotator. Each chain pairs text names with
 * public members, and the details panel also exposes its two button actions. State that the
 * components build while running, such as the hero on view or the spawned model, is not
 * registered.
 */
#include "game/lobby/RosterTypes.h"

#include "game/lobby/CharacterCard.h"
#include "game/lobby/CharacterCardList.h"
#include "game/lobby/CharacterInfo.h"
#include "game/lobby/CharacterRotator.h"
#include "game/lobby/PlayerLobbySpawner.h"
#include "game/progress/GameStateService.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterRosterTypes()
{
    // Every chain below adds to this one shared registry, so the function returns nothing and
    // keeps no state of its own.
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    registry.Component<CharacterCard>("CharacterCard")
        .Field("image", &CharacterCard::image)
        .Field("classNameLabel", &CharacterCard::classNameLabel)
        .Field("levelLabel", &CharacterCard::levelLabel)
        .Field("starsCountLabel", &CharacterCard::starsCountLabel)
        .Field("experienceSlider", &CharacterCard::experienceSlider)
        .Field("selectEffect", &CharacterCard::selectEffect)
        .Field("gameStateService", &CharacterCard::gameStateService);
    // The member is template_ because template is a reserved word in C++, while the registered
    // name goes without the underscore. It is the one field here whose two names differ.
    registry.Component<CharacterCardList>("CharacterCardList")
        .Field("listData", &CharacterCardList::listData)
        .Field("template", &CharacterCardList::template_)
        .Field("classCountLabel", &CharacterCardList::classCountLabel)
        .Field("classCountLabelText", &CharacterCardList::classCountLabelText)
        .Field("characterInfo", &CharacterCardList::characterInfo)
        .Field("gameStateService", &CharacterCardList::gameStateService)
        .Field("scrollSnapBehaviour", &CharacterCardList::scrollSnapBehaviour);
    // SelectCharacter and UpgradeCharacter take no arguments and work on the hero already shown.
    // SetInfo, which supplies that hero, is left out and has to be called from code.
    registry.Component<CharacterInfo>("CharacterInfo")
        .Field("attackSlider", &CharacterInfo::attackSlider)
        .Field("attackUpgradeSlider", &CharacterInfo::attackUpgradeSlider)
        .Field("attackText", &CharacterInfo::attackText)
        .Field("healthSlider", &CharacterInfo::healthSlider)
        .Field("healthUpgradeSlider", &CharacterInfo::healthUpgradeSlider)
        .Field("healthText", &CharacterInfo::healthText)
        .Field("classNameText", &CharacterInfo::classNameText)
        .Field("levelText", &CharacterInfo::levelText)
        .Field("playerSpawner", &CharacterInfo::playerSpawner)
        .Field("selectButton", &CharacterInfo::selectButton)
        .Field("upgradeButton", &CharacterInfo::upgradeButton)
        .Field("gameStateService", &CharacterInfo::gameStateService)
        .Field("upgradeCost", &CharacterInfo::upgradeCost)
        .Field("upgradeCostText", &CharacterInfo::upgradeCostText)
        .Field("attackRange", &CharacterInfo::attackRange)
        .Operation("SelectCharacter", &CharacterInfo::SelectCharacter)
        .Operation("UpgradeCharacter", &CharacterInfo::UpgradeCharacter);
    // Only the inputs are listed. The current model is reached in code through SpawnedCharacter.
    registry.Component<PlayerLobbySpawner>("PlayerLobbySpawner")
        .Field("creatures", &PlayerLobbySpawner::creatures)
        .Field("gameStateService", &PlayerLobbySpawner::gameStateService);
    // speed starts at 0.5 in the class, so a drag of 100 pixels turns the model 50 degrees unless
    // another value is set.
    registry.Component<CharacterRotator>("CharacterRotator")
        .Field("character", &CharacterRotator::character)
        .Field("speed", &CharacterRotator::speed);
}

} // namespace game
