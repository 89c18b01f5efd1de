// The bot in the shipped lobby: it picks the hero it was asked for, buys the upgrades the coins
// pay for, selects the hero and starts the match; and leaves a hero alone when the coins fall short.
#include "game/bot/LobbyBot.h"

#include "game/GameSetup.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"

#include "engine/core/Preferences.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/World.h"

#include "../../support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace
{

// A lobby started from progress the test writes itself, played by a bot and then judged by what
// was saved. World and test share one Preferences object, so a save can be read back without
// closing the world.
struct Lobby
{
    explicit Lobby(const nlohmann::json& progress)
    {
        prefs = std::make_shared<engine::Preferences>(dir.Path());
        // Has to be stored before RunStartup, so that the lobby starts from these coins and heroes
        // and not from a new player's.
        prefs->SetString(game::GameStateService::ProgressKey, progress.dump());
        engine::WorldSettings settings;
        settings.preferences = prefs;
        world = std::make_unique<engine::World>(settings);
        game::InstallGame(*world);
        EXPECT_EQ(game::RunStartup(*world, std::string("Lobby")), 0);
    }

    // Plays the bot until the match scene is up, or the frames run out.
    bool PlayUntilTheMatch(game::LobbyBot& bot, int frames = 1200)
    {
        engine::UiDriver driver(*world);
        for (int i = 0; i < frames; ++i)
        {
            // The bot acts before the step, so its click is handled in that same step and the next
            // turn sees what came of it.
            bot.Act(*world, driver);
            world->Step();
            // The scene is tested for null before its name is read, so a moment without an active
            // scene just costs a frame.
            if (world->ActiveScene() && world->ActiveScene()->Name() == "Game")
            {
                return true;
            }
        }
        return false;
    }

    // Parses the stored text and not the live state: an upgrade shown in the lobby but never saved
    // would fail the test.
    nlohmann::json Saved() const
    {
        return nlohmann::json::parse(prefs->GetString(game::GameStateService::ProgressKey));
    }

    // Returns a copy of the hero's entry. An unknown id gives an empty object, on which
    // at("Level") throws, so a missing hero can't pass for one at level 0.
    static nlohmann::json Hero(const nlohmann::json& saved, const std::string& id)
    {
        for (const nlohmann::json& hero : saved.at("CharactersProgress"))
        {
            if (hero.at("Id") == id)
            {
                return hero;
            }
        }
        return nlohmann::json::object();
    }

    testsupport::TempDir dir;
    std::shared_ptr<engine::Preferences> prefs;
    std::unique_ptr<engine::World> world;
};

// Both heroes stand at level 0 with 40 tokens each, and only the coins vary, so the coins decide
// how many upgrades the bot can buy.
nlohmann::json Progress(int coins)
{
    return {
        {"TotalStarCount", 0},
        {"Energy", 30},
        {"Coins", coins},
        {"Crystals", 0},
        {"StarRoadReceivedRewards", nlohmann::json::array({0})},
        {"CharactersProgress",
         nlohmann::json::array({{{"Id", "warrior"}, {"StarCount", 0}, {"TokensCount", 40}, {"Level", 0}},
                                {{"Id", "archer"}, {"StarCount", 0}, {"TokensCount", 40}, {"Level", 0}}})},
        {"SelectedCharacter", "warrior"}};
}

TEST(LobbyBotTest, PicksTheHeroAskedForBuysWhatTheCoinsPayForSelectsItAndPlays)
{
    // The archer's steps cost 50 and 100 coins: 120 pay for the first only.
    Lobby lobby(Progress(120));
    game::LobbyBot bot;
    // The bot is told the name with its capital, while the save holds the id "archer"; the checks
    // below use each in its place.
    bot.wantedHero = "Archer";
    ASSERT_TRUE(lobby.PlayUntilTheMatch(bot));
    EXPECT_TRUE(bot.PressedPlay());
    EXPECT_EQ(bot.PickedHero(), "Archer");
    EXPECT_EQ(bot.Upgrades(), 1);
    const nlohmann::json saved = lobby.Saved();
    EXPECT_EQ(saved.at("SelectedCharacter"), "archer");
    // 120 - 50 leaves 70, which is less than the 100 of the second step, so the bot stops at one
    // upgrade.
    EXPECT_EQ(saved.at("Coins"), 70);
    EXPECT_EQ(Lobby::Hero(saved, "archer").at("Level"), 1);
    // The warrior was the selected hero at the start; his level shows that no coins went to him
    // before the bot changed over.
    EXPECT_EQ(Lobby::Hero(saved, "warrior").at("Level"), 0);
}

TEST(LobbyBotTest, WithCoinsShortOfTheCostItUpgradesNothingAndStillPlaysTheSelectedHero)
{
    Lobby lobby(Progress(40));
    // wantedHero stays unset, so the bot keeps to the hero the save has selected, the warrior.
    game::LobbyBot bot;
    ASSERT_TRUE(lobby.PlayUntilTheMatch(bot));
    EXPECT_EQ(bot.PickedHero(), "Warrior");
    EXPECT_EQ(bot.Upgrades(), 0);
    const nlohmann::json saved = lobby.Saved();
    // Unchanged coins show that nothing was charged, which the bot's own count of upgrades could
    // not prove.
    EXPECT_EQ(saved.at("Coins"), 40);
    EXPECT_EQ(saved.at("SelectedCharacter"), "warrior");
    EXPECT_EQ(Lobby::Hero(saved, "warrior").at("Level"), 0);
}

} // namespace
