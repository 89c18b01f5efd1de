// The whole game as a player goes through it, on the shipped assets and driven by an input script:
// start-up, the lobby, play, a match to its verdict, the results (with the supporting chest
// claimed), back to the lobby, play, a second match, play again, a third, back to the lobby and its
// roster. Every change of the stored progress document is caught on the frame it is written (and
// read back from the file on disk), so each save point is checked where it happens: the grants on
// entering the lobby, the hero selected by play, the star total of each verdict, the chest's offer
// and claim, the roster's seen mark.
//
// The match is the shipped map with two changes for the test's sake: it lasts 20 seconds, and seven
// badges of the test's own (in place of the map's) lie in a line north of the hero's start (the
// boulder and the trap on that line taken away), so how many the hero collects depends only on how
// long the script walks it north; three win, all seven end the match early.
#include "game/GameSetup.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/GameStateService.h"
#include "game/progress/LocalClock.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/RunStartup.h"
#include "game/progress/SceneSwitch.h"

#include "engine/core/Analytics.h"
#include "engine/core/Preferences.h"
#include "engine/core/TextResources.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "game/progress/AnalyticsService.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

constexpr double MatchSeconds = 20;

// The balance the expectations below are worked out from: energy never spent, 3 stars lost without
// a badge, and the first three star-road levels at 5, 12 and 20 stars.
constexpr const char* Configuration = R"({
  "MaxEnergy": 30,
  "StarBadgeSessionEnergyCost": 5,
  "StarsCollectingBonus": [0, 1, 1, 2, 3, 4, 5],
  "StarsLoseCount": 3,
  "StarRoadLevels": [
    {"StarCount": 5, "Reward": {"RewardType": "coins", "Count": 100}},
    {"StarCount": 12, "Reward": {"RewardType": "tokens", "Count": 10}},
    {"StarCount": 20, "Reward": {"RewardType": "crystals", "Count": 5}}
  ],
  "SupportingRewards": [{"RewardType": "coins", "Count": 50}]
})";

// A copy of the shipped assets with the short, badge-lined match described above.
void WriteLoopAssets(const std::filesystem::path& dir)
{
    std::filesystem::copy(engine::DefaultAssetDir(), dir, std::filesystem::copy_options::recursive);
    const std::filesystem::path gameFile = dir / "scenes" / "Game.json";
    nlohmann::ordered_json game = nlohmann::ordered_json::parse(testsupport::ReadText(gameFile));
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    bool matchFound = false;
    for (nlohmann::ordered_json& object : game["objects"])
    {
        const std::string name = object.value("name", "");
        // The map's own badges go (however many it has); the test lays its own below.
        if (name == "Boulder South" || name == "Trap 1" || object.value("template", "") == "StarBadge")
        {
            continue;
        }
        if (name == "Match")
        {
            object["components"][0]["maxTime"] = MatchSeconds;
            object["components"][0]["maxBadgeCount"] = 7;
            object["components"][0]["minimumBadgeCountToWin"] = 3;
            matchFound = true;
        }
        kept.push_back(std::move(object));
    }
    ASSERT_TRUE(matchFound) << "the map has its match";
    // Four close together past the start, a gap, then three more.
    for (int badge = 0; badge < 7; ++badge)
    {
        const double z = badge < 4 ? -12.0 + 2.0 * badge : 2.0 * (badge - 4);
        kept.push_back({{"template", "StarBadge"}, {"name", "Loop Badge " + std::to_string(badge + 1)},
                        {"position", {0.0, 0.8, z}}});
    }
    game["objects"] = std::move(kept);
    std::filesystem::remove(gameFile);
    std::ofstream(gameFile, std::ios::binary) << game.dump(2);
    const std::filesystem::path configFile = dir / "resources" / "configuration.json";
    std::filesystem::remove(configFile);
    std::ofstream(configFile, std::ios::binary) << Configuration;
}

struct Save
{
    std::string scene;
    double time = 0.0;
    nlohmann::json document;
};

class GameLoopTest : public ::testing::Test
{
  protected:
    GameLoopTest()
    {
        WriteLoopAssets(assets_.Path() / "assets");
        prefs_ = std::make_shared<engine::Preferences>(data_.Path());
        world_ = std::make_unique<engine::World>(
            engine::WorldSettings{.assetDir = assets_.Path() / "assets", .preferences = prefs_});
        game::InstallGame(*world_);
        world_->AddSystem<game::AnalyticsService>(engine::AnalyticsOptions{.checkNeverFinishes = true});
        // The supporting chest's dates come from this clock, which stays on one day: one offer only.
        world_->AddSystem<game::LocalClock>(Today());
    }

    static game::DateTime Today() { return *game::ParseDateTime("2026-12-24T10:00:00+00:00"); }
    engine::Preferences& Prefs() const { return *prefs_; }

    // Starts the game as the app does and plays `script` until it is done and the game has settled
    // (six minutes of game time at most), noting every change of the stored document.
    void Play(const std::string& script)
    {
        assets_.Write("loop.json", script);
        std::string error;
        auto steps = engine::InputScript::Read(assets_.Path() / "loop.json", error);
        ASSERT_TRUE(steps) << error;
        ASSERT_TRUE(engine::InputScript::CheckScenes(*steps, world_->BuildList(), "loop.json", error)) << error;
        ASSERT_EQ(game::RunStartup(*world_), 0);
        const engine::InputScript& played = world_->AddSystem<engine::InputScript>(*world_, std::move(*steps));

        std::string last;
        const double bound = 6 * 60;
        while (world_->Time().Now() < bound && !world_->FatalFailure())
        {
            // A save belongs to the scene whose frame wrote it, even when that frame ends with a switch.
            const std::string scene = world_->ActiveScene()->Name();
            world_->Step();
            NoteScene();
            const std::string text = prefs_->GetString(game::GameStateService::ProgressKey);
            if (text != last)
            {
                last = text;
                // What reached the disk at the end of the frame, not only the store in memory.
                const nlohmann::json file =
                    nlohmann::json::parse(testsupport::ReadText(prefs_->FilePath()), nullptr, false);
                ASSERT_TRUE(file.is_object()) << "the preferences file reads back";
                ASSERT_EQ(file.value(std::string(game::GameStateService::ProgressKey), ""), text);
                saves.push_back(Save{scene, world_->Time().Now(), nlohmann::json::parse(text)});
            }
            if (played.Finished() && !game::SceneSwitch::IsSwitching(*world_) && MatchSettled())
            {
                break;
            }
        }
        ASSERT_FALSE(world_->FatalFailure().has_value()) << *world_->FatalFailure();
        ASSERT_TRUE(played.Finished()) << played.StepsLeft() << " steps left, waiting for scene "
                                     << std::string(played.AwaitedScene());
    }

    void NoteScene()
    {
        const engine::Scene* scene = world_->ActiveScene();
        if (scene && (scenes.empty() || sceneClosed_.IsCancelled()))
        {
            scenes.push_back(scene->Name());
            sceneClosed_ = scene->UnloadToken();
            game::StarBadgeGameMechanic* match = world_->FindFirst<game::StarBadgeGameMechanic>(true);
            match_ = match ? engine::Ref<game::StarBadgeGameMechanic>(*match)
                           : engine::Ref<game::StarBadgeGameMechanic>();
            if (match)
            {
                matches.push_back(-1);
            }
        }
        if (const game::StarBadgeGameMechanic* match = match_.Get(); match && match->HasVerdict())
        {
            matches.back() = match->VerdictBadges();
        }
    }

    bool MatchSettled() const
    {
        const game::StarBadgeGameMechanic* match = match_.Get();
        return !match || match->HasVerdict();
    }

    std::vector<Save> saves;
    std::vector<std::string> scenes;
    std::vector<int> matches; // badges of each verdict, -1 for a match without one

  private:
    testsupport::TempDir assets_;
    testsupport::TempDir data_;
    std::shared_ptr<engine::Preferences> prefs_;
    std::unique_ptr<engine::World> world_;
    engine::CancellationToken sceneClosed_;
    engine::Ref<game::StarBadgeGameMechanic> match_;
};

} // namespace

namespace
{

// One save as the player would read it off the document.
struct ExpectedSave
{
    const char* scene;
    int stars;
    int coins;
    std::vector<int> rewarded; // star-road levels granted
    bool selected;             // the starting hero is the selected one
    int tokens;                // the starting hero's tokens
    bool seen;                 // the starting hero has been seen in the roster
    bool offered;              // the supporting chest's offer is stored
    bool claimed;              // and its claim
};

TEST_F(GameLoopTest, TwoMatchesAndTheReturnsSaveAtEveryPoint)
{
    Play(R"({"steps": [
        {"scene": "Lobby", "at": 1.0, "click": "Canvas/Menu/Content/Home/PlayButton"},
        {"at": 1.0, "click": "Canvas/Menu/Content/Home/PlayButton"},

        {"scene": "Game", "at": 2.5, "click": "Canvas/TutorialMove/Close"},
        {"at": 3.0, "click": "Canvas/TutorialBadges/Close"},
        {"at": 3.0, "stick": [0, 1]},
        {"at": 3.5, "click": "Canvas/AbilityPanel/Choice1", "every": 1},
        {"at": 5.0, "stick": [0, 0]},
        {"at": 29, "click": "Canvas/SupportingChestPopup/Panel/Claim"},
        {"at": 30, "click": "Canvas/EndGameInfoPopup/Panel/Lobby"},

        {"scene": "Lobby", "at": 1.0, "click": "Canvas/Menu/Content/Home/PlayButton"},

        {"scene": "Game", "at": 0.5, "click": "Canvas/AbilityPanel/Choice1", "every": 1},
        {"at": 28, "click": "Canvas/EndGameInfoPopup/Panel/PlayAgain"},

        {"scene": "Game", "at": 0.5, "click": "Canvas/AbilityPanel/Choice1", "every": 1},
        {"at": 1.0, "stick": [0, 1]},
        {"at": 8.0, "stick": [0, 0]},
        {"at": 14, "click": "Canvas/EndGameInfoPopup/Panel/Lobby"},

        {"scene": "Lobby", "at": 1.0, "click": "Canvas/BottomBar/HeroesTabButton"}
    ]})");

    EXPECT_EQ(scenes, (std::vector<std::string>{"Lobby", "Game", "Lobby", "Game", "Game", "Lobby"}))
        << "one load for two presses on play, and play again reloads the match";
    // The second match shows no tutorial (it would hold the countdown until closed) and ends by time;
    // the third collects every badge and ends early.
    EXPECT_EQ(matches, (std::vector<int>{4, 0, 7}));
    EXPECT_TRUE(Prefs().HasKey(game::StarBadgeGameMechanic::TutorialKey));

    const ExpectedSave expected[] = {
        // Entering the lobby: nothing reached yet; the roster gives the starting hero.
        {"Lobby", 0, 0, {}, false, 0, false, false, false},
        // Play with no hero selected selects the starting one and saves before the switch.
        {"Lobby", 0, 0, {}, true, 0, false, false, false},
        // Four badges: 4 + 2.
        {"Game", 6, 0, {}, true, 0, false, false, false},
        // The results offer the supporting chest, and its claim grants 50 coins.
        {"Game", 6, 0, {}, true, 0, false, true, false},
        {"Game", 6, 50, {}, true, 0, false, true, true},
        // Back in the lobby the 5-star level pays out, once.
        {"Lobby", 6, 150, {0}, true, 0, false, true, true},
        // No badge: 3 stars lost; no second offer on the same day.
        {"Game", 3, 150, {0}, true, 0, false, true, true},
        // Play again, every badge: 7 + 5.
        {"Game", 15, 150, {0}, true, 0, false, true, true},
        // The return grants the 12-star level's tokens to the hero; the 5-star one is not paid again.
        {"Lobby", 15, 150, {0, 1}, true, 10, false, true, true},
        // The roster marks the hero as seen.
        {"Lobby", 15, 150, {0, 1}, true, 10, true, true, true},
    };
    const std::string today = game::FormatLocalDateTime(Today());
    ASSERT_EQ(saves.size(), std::size(expected));
    for (size_t i = 0; i < saves.size(); ++i)
    {
        const ExpectedSave& want = expected[i];
        const nlohmann::json& got = saves[i].document;
        SCOPED_TRACE(testing::Message() << "save " << i << " at " << saves[i].time << " s: " << got.dump());
        EXPECT_EQ(saves[i].scene, want.scene);
        EXPECT_EQ(got["TotalStarCount"], want.stars);
        EXPECT_EQ(got["Coins"], want.coins);
        EXPECT_EQ(got["Crystals"], 0);
        EXPECT_EQ(got["Energy"], 30) << "energy is never spent";
        EXPECT_EQ(got["StarRoadReceivedRewards"], nlohmann::json(want.rewarded));
        EXPECT_EQ(got["SelectedCharacter"], want.selected ? nlohmann::json("warrior") : nlohmann::json());
        EXPECT_EQ(got["LastSupportedRewardShown"], want.offered ? nlohmann::json(today) : nlohmann::json());
        EXPECT_EQ(got["LastSupportedRewardClaim"], want.claimed ? nlohmann::json(today) : nlohmann::json());
        ASSERT_EQ(got["CharactersProgress"].size(), 1u);
        const nlohmann::json& hero = got["CharactersProgress"][0];
        EXPECT_EQ(hero["Id"], "warrior");
        EXPECT_EQ(hero["Level"], 0) << "nothing was upgraded";
        EXPECT_EQ(hero["TokensCount"], want.tokens);
        EXPECT_EQ(hero["HasBeenSeen"], want.seen);
    }
}

} // namespace
