#pragma once
// The lobby's main page: the player's energy against its maximum, the way to the next star-road
// level and the level's number, and the play button.
//
// The stars bar reads the stars gathered past the highest level reached out of the span to the next
// one, and follows both: the span moves with the level even when the stars within it stay the same.
// A span of nothing reads as a full bar. A road whose every level is reached shows its last level, a
// full bar and starRoadCompleteText instead of a count towards a level that does not exist.
//
// Opening the lobby is when star-road rewards are handed out: every level the star total has reached
// and that was not rewarded yet is granted, in level order, then the progress is saved once (even when
// nothing was due). Each level is granted on its own, so one level's failure costs neither the others
// nor the save. Rewards reached during a match are thus granted on the return to the lobby.
//
// Play makes sure a hero is selected (the catalogue's starting hero when none is, saved at once so the
// match reads it), then switches to the match behind the loading screen. Only the first press counts.
// Energy is shown and refilled elsewhere, never spent: a match costs nothing to start.
#include "game/progress/CharacterListData.h"

#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

#include <string>
#include <string_view>

namespace engine
{
class Slider;
class TextLabel;
class World;
} // namespace engine

namespace game
{

class GameStateService;
class RestoreEnergy;

class LobbyHomeScreen final : public engine::Component
{
  public:
    static constexpr std::string_view MatchSceneName = "Game";

    engine::Ref<GameStateService> gameStateService;
    engine::Ref<engine::TextLabel> energyLabel;
    engine::Ref<engine::Slider> energySlider;
    engine::Ref<engine::TextLabel> starsLabel;
    engine::Ref<engine::Slider> starsSlider;
    engine::Ref<engine::TextLabel> starRoadLevelLabel;
    // What the stars label reads once every level of the road is reached (nothing left to count to).
    std::string starRoadCompleteText;
    engine::AssetRef<CharacterListData> charactersList;
    // The energy refill panel; nothing here uses it, it is wired for the designers' controls.
    engine::Ref<RestoreEnergy> restoreEnergy;

    void OnStart() override;

    // The play button.
    void StartGame();
    // Loads the match behind the loading screen. A routine of the World, not of this screen: the
    // load destroys the screen with the rest of the lobby.
    static engine::Task<void> StartGameAsync(engine::World& world);
    // Grants every reached star-road level not rewarded yet, then saves.
    engine::Task<void> InitLobby();

    // Play has been pressed and the match is on its way.
    bool IsStartingGame() const { return startingGame_; }

  private:
    void ShowEnergy(int energy);
    void ShowStars();
    bool SelectStartingHeroIfNone(GameStateService& store);

    bool startingGame_ = false;
};

} // namespace game
