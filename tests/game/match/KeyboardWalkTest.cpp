// A player with only a keyboard, from start-up through a whole first match (its tutorials, its
// level-up offers, its verdict, the results and the supporting chest) and back to the lobby, on the
// shipped assets. Nothing here touches a pointer: every press is a key through the input script.
#include "../progress/StartupTestSupport.h"

#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/match/EndGameInfoPopup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/SupportingChestPopup.h"
#include "game/match/TutorialStep.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"

#include "engine/input/InputEvent.h"
#include "engine/input/InputScript.h"
#include "engine/input/UiInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game::test
{
namespace
{

TEST(KeyboardWalkTest, AKeyboardAloneGoesFromStartUpThroughAWholeMatchAndBackToTheLobby)
{
    GameDevice device;
    auto world = device.NewWorld();
    ASSERT_EQ(RunStartup(*world), 0);

    // The lobby: Enter plays. The match: Enter every second and a half (tutorials, offers, the
    // verdict banner, the chest), walking in a square to meet the enemies. The results: Escape
    // leaves for the lobby.
    std::vector<engine::InputScript::Step> steps;
    steps.push_back({.at = 1.0, .key = engine::Key::Enter, .scene = "Lobby"});
    const engine::Key walk[] = {engine::Key::D, engine::Key::W, engine::Key::A, engine::Key::S};
    for (int i = 0; i < 400; ++i)
    {
        const double at = 1.0 + 1.5 * i;
        engine::InputScript::Step enter{.at = at, .key = engine::Key::Enter};
        if (i == 0)
        {
            enter.scene = "Game";
        }
        steps.push_back(enter);
        steps.push_back({.at = at + 0.1, .key = walk[(i / 4) % 4], .hold = 1.2});
    }
    world->AddSystem<engine::InputScript>(*world, steps);

    engine::UiInput& input = *world->GetSystem<engine::UiInput>();
    std::vector<engine::InputEvent> delivered;
    auto recorded = input.Delivered().Subscribe([&](const engine::InputEvent& e) { delivered.push_back(e); });

    double matchStart = 0.0;
    int awards = 0;
    bool matchSeen = false;
    bool resultsSeen = false;
    bool tutorialSeen = false;
    int taken = 0;
    bool backInLobby = false;
    bool escapePressed = false;
    for (int frame = 0; frame < 60 * 60 * 12 && !backInLobby; ++frame)
    {
        world->RunFrames(1);
        const engine::Scene* scene = world->ActiveScene();
        const std::string name = scene ? scene->Name() : "";
        if (name == "Game" && !matchSeen)
        {
            matchStart = world->Time().Now();
        }
        matchSeen = matchSeen || name == "Game";
        tutorialSeen = tutorialSeen || world->FindFirst<TutorialStep>() != nullptr;
        // A walk in a square meets few enemies: the experience of a few kills, so that the walk
        // meets level-up offers to answer with the keys.
        if (name == "Game" && awards < 3 && world->Time().Now() - matchStart > 20.0 * (awards + 1))
        {
            if (CharacterExperience* experience = world->FindFirst<CharacterExperience>())
            {
                experience->Award(experience->MaxExpInLevel().Value() - experience->ExpInLevel().Value());
                ++awards;
            }
        }
        if (const AbilityUpgrader* upgrader = world->FindFirst<AbilityUpgrader>())
        {
            taken = name == "Game" ? std::max(taken, static_cast<int>(upgrader->Abilities().size())) : taken;
        }
        const EndGameInfoPopup* results = world->FindFirst<EndGameInfoPopup>();
        if (results && results->ButtonsEnabled() && !world->FindFirst<SupportingChestPopup>() && !escapePressed)
        {
            resultsSeen = true;
            // Past the results' first moments, as a player reads them.
            world->RunFor(1.0);
            escapePressed = true;
            input.PressKey(engine::Key::Escape);
            input.SetKeyDown(engine::Key::Escape, false);
        }
        backInLobby = matchSeen && resultsSeen && name == "Lobby";
    }
    EXPECT_TRUE(matchSeen) << "Enter in the lobby plays";
    EXPECT_TRUE(tutorialSeen);
    EXPECT_EQ(taken, awards) << "every level-up offer was answered with the keys";
    EXPECT_EQ(awards, 3);
    EXPECT_TRUE(resultsSeen) << "the match reached its results";
    EXPECT_TRUE(backInLobby) << "Escape on the results leads back to the lobby";
    for (const engine::InputEvent& e : delivered)
    {
        // The keys' own finger (-1) is how Enter presses a button; no mouse or touch ever came.
        if (e.kind == engine::InputEvent::Kind::PointerDown)
        {
            ASSERT_EQ(e.pointer, -1);
        }
    }
    const GameStateService* store = world->FindFirst<GameStateService>();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->LastSupportedRewardClaim().Value().has_value()) << "the chest was claimed with Enter";
}

} // namespace
} // namespace game::test
