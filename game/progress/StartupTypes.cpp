/*
 * Enters the start-up and lobby components in the engine's type registry, each under a string name
 * with its fields and operations. Member pointers connect those names to the C++ members, so
 * renaming a member leaves the registered name as it was, while editing a string changes it. The
 * registration belongs before RunStartup, which expects every type to be known when it opens the
 * first scene.
 */
#include "game/progress/StartupTypes.h"

#include "game/progress/ButtonCall.h"
#include "game/progress/CoinsCountLabel.h"
#include "game/progress/CrystalsCountLabel.h"
#include "game/progress/GameStateService.h"
#include "game/progress/InitSceneController.h"
#include "game/progress/LoadingScreen.h"
#include "game/progress/RestoreEnergy.h"
#include "game/progress/RewardIconsRepository.h"
#include "game/progress/StarRoadLevelPanel.h"
#include "game/progress/StarRoadPopup.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterStartupTypes()
{
    // The registry is global, so what is added here is visible wherever Global() is used.
    engine::TypeRegistry& registry = engine::TypeRegistry::Global();
    // Registered by name alone, with no fields or operations.
    registry.Component<InitSceneController>("InitSceneController");
    // SceneSwitch looks for this component in the loaded scenes when no kept instance exists yet.
    registry.Component<LoadingScreen>("LoadingScreen")
        .Field("loadingPanel", &LoadingScreen::loadingPanel)
        .Field("statusLabel", &LoadingScreen::statusLabel);
    registry.Component<ButtonCall>("ButtonCall")
        .Field("target", &ButtonCall::target)
        .Field("component", &ButtonCall::component)
        .Field("operation", &ButtonCall::operation)
        .Field("argument", &ButtonCall::argument);

    registry.Component<CoinsCountLabel>("CoinsCountLabel")
        .Field("gameStateService", &CoinsCountLabel::gameStateService)
        .Field("textLabel", &CoinsCountLabel::textLabel);
    registry.Component<CrystalsCountLabel>("CrystalsCountLabel")
        .Field("gameStateService", &CrystalsCountLabel::gameStateService)
        .Field("textLabel", &CrystalsCountLabel::textLabel);
    // Operation enters a method under a name, as Field does for data; a method left out of this
    // list is not known to the registry.
    registry.Component<RestoreEnergy>("RestoreEnergy")
        .Field("gameStateService", &RestoreEnergy::gameStateService)
        .Operation("RestoreEnergyFull", &RestoreEnergy::RestoreEnergyFull)
        .Operation("Open", &RestoreEnergy::Open)
        .Operation("Close", &RestoreEnergy::Close);

    registry.Component<RewardIconsRepository>("RewardIconsRepository")
        .Field("coins", &RewardIconsRepository::coins)
        .Field("crystals", &RewardIconsRepository::crystals)
        .Field("tokens", &RewardIconsRepository::tokens)
        .Field("chestSmall", &RewardIconsRepository::chestSmall)
        .Field("characters", &RewardIconsRepository::characters);
    // StarRoadPopup asserts that each copied row still has this component and names a missing
    // registration as the likely cause. The strings repeat the members' capitals, with
    // iconsRepository alone starting in lower case.
    registry.Component<StarRoadLevelPanel>("StarRoadLevelPanel")
        .Field("LevelLabel", &StarRoadLevelPanel::LevelLabel)
        .Field("RequiredStarsCountLabel", &StarRoadLevelPanel::RequiredStarsCountLabel)
        .Field("RewardCountLabel", &StarRoadLevelPanel::RewardCountLabel)
        .Field("RewardIcon", &StarRoadLevelPanel::RewardIcon)
        .Field("ReceivedFlag", &StarRoadLevelPanel::ReceivedFlag)
        .Field("iconsRepository", &StarRoadLevelPanel::iconsRepository);
    // levelCount_ is left out because OnStart derives it from the configuration, and FirstRowIndex
    // because it is a compile-time constant.
    registry.Component<StarRoadPopup>("StarRoadPopup")
        .Field("gameStateService", &StarRoadPopup::gameStateService)
        .Field("starRoadLevelPanelTemplate", &StarRoadPopup::starRoadLevelPanelTemplate)
        .Field("progressSlider", &StarRoadPopup::progressSlider)
        .Field("content", &StarRoadPopup::content)
        .Operation("Open", &StarRoadPopup::Open)
        .Operation("Close", &StarRoadPopup::Close);
}

} // namespace game
