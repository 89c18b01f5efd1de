#include "game/lobby/LobbyHomeScreen.h"

#include "game/progress/CompactNumber.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RewardService.h"
#include "game/progress/SceneSwitch.h"

#include "engine/core/CompositeFormat.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace game
{

namespace
{
// A bar's fill for `value` out of `span`. A span of nothing (a road whose first level needs no stars,
// while the total is below zero) reads as a full bar rather than a division by zero.
float Fraction(std::int32_t value, std::int32_t span)
{
    if (span == 0)
    {
        return 1.0f;
    }
    return static_cast<float>(value) / static_cast<float>(span);
}
} // namespace

void LobbyHomeScreen::OnStart()
{
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        engine::Log::Format("LobbyHomeScreen on \"{0}\": gameStateService is not set; the home screen stays "
                            "empty and grants nothing",
                            Object().Path());
        return;
    }
    Own(store->Energy().Subscribe([this](const std::int32_t& energy) { ShowEnergy(energy); }));
    Own(store->StarRoadStarCount().Subscribe([this](const std::int32_t&) { ShowStars(); }));
    // The span of the bar moves with the level even when the stars within it stay the same
    // (8 of 10 becomes 8 of 15), which the star count alone would not tell.
    Own(store->StarRoadNextLevelStarsCount().Subscribe([this](const std::int32_t&) { ShowStars(); }));
    Own(store->StarRoadCurrentLevel().Subscribe([this](const std::int32_t&) { ShowStars(); }));
    StartRoutine(InitLobby());
}

void LobbyHomeScreen::ShowEnergy(int energy)
{
    const std::int32_t maxEnergy = gameStateService->Config().MaxEnergy;
    if (engine::TextLabel* label = energyLabel.Get())
    {
        label->text = CompactNumber(energy) + "/" + CompactNumber(maxEnergy);
    }
    if (engine::Slider* slider = energySlider.Get())
    {
        slider->SetValue(Fraction(energy, maxEnergy));
    }
}

void LobbyHomeScreen::ShowStars()
{
    const GameStateService& store = *gameStateService;
    const std::int32_t stars = store.StarRoadStarCount().Value();
    const std::int32_t span =
        store.StarRoadNextLevelStarsCount().Value() - store.StarRoadCurrentLevelFloor().Value();
    const std::int32_t level = store.StarRoadCurrentLevel().Value();
    const auto levelCount = static_cast<std::int32_t>(store.Config().StarRoadLevels.size());
    // Past the last level there is nothing left to work towards: the road reads as done, at its
    // last level, rather than as stars out of a span to a level that does not exist.
    const bool roadDone = levelCount > 0 && level >= levelCount;
    if (engine::TextLabel* label = starsLabel.Get())
    {
        label->text = roadDone ? starRoadCompleteText : CompactNumber(stars) + "/" + CompactNumber(span);
    }
    if (engine::Slider* slider = starsSlider.Get())
    {
        slider->SetValue(roadDone ? 1.0f : Fraction(stars, span));
    }
    if (engine::TextLabel* label = starRoadLevelLabel.Get())
    {
        label->text = CompactNumber(roadDone ? levelCount : static_cast<std::int64_t>(level) + 1);
    }
}

engine::Task<void> LobbyHomeScreen::InitLobby()
{
    GameStateService& store = *gameStateService;
    // Walked lazily: each grant marks its level before the next one is looked for.
    for (const std::int32_t level : store.GetStarRoadNotRewardedLevels())
    {
        try
        {
            RewardService::AddStarRoadReward(store, level);
        }
        catch (const std::exception& e)
        {
            engine::Log::Format(
                "LobbyHomeScreen: the reward of star-road level {0} could not be granted: {1}", level,
                e.what());
        }
    }
    store.SaveProgress();
    co_return;
}

bool LobbyHomeScreen::SelectStartingHeroIfNone(GameStateService& store)
{
    const std::optional<std::string>& selected = store.SelectedCharacter().Value();
    if (selected && !selected->empty())
    {
        return true;
    }
    const CharacterListData* catalogue = charactersList.Get();
    const CharacterData* first = catalogue ? catalogue->First() : nullptr;
    if (!first)
    {
        engine::Log::Format(
            "LobbyHomeScreen on \"{0}\": no hero is selected and charactersList has no hero to "
            "select; the match is not started",
            Object().Path());
        return false;
    }
    store.SelectedCharacter().Set(first->Id);
    // At once: the match reads the selection from the stored document, and the lobby's upgrades
    // only reach the hero it names.
    store.SaveProgress();
    return true;
}

void LobbyHomeScreen::StartGame()
{
    if (startingGame_)
    {
        return;
    }
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        engine::Log::Format(
            "LobbyHomeScreen on \"{0}\": gameStateService is not set; the match is not started",
            Object().Path());
        return;
    }
    if (!SelectStartingHeroIfNone(*store))
    {
        return;
    }
    startingGame_ = true;
    engine::World& world = GetWorld();
    world.Routines().Start(StartGameAsync(world));
}

engine::Task<void> LobbyHomeScreen::StartGameAsync(engine::World& world)
{
    auto load = SceneSwitch::Switch(world, std::string(MatchSceneName));
    co_await load;
}

} // namespace game
