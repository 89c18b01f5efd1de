// The runner on the shipped match: what it reports of a match is what the verdict applied, and a
// hero the catalogue lacks, or a start that picks another, stops the run before anything is played.
#include "game/bot/BotMatchRunner.h"

#include "game/GameSetup.h"
#include "game/bot/MatchHeroPick.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/RunStartup.h"

#include "engine/core/Preferences.h"
#include "engine/scene/World.h"

#include "../../support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace
{

struct BotRun
{
    // `pick`: a hero the world's start picks for its matches, as the app's --hero does.
    explicit BotRun(game::BotMatchRunner::Settings settings, const std::string& pick = {})
    {
        engine::WorldSettings world;
        world.preferences = std::make_shared<engine::Preferences>(dir.Path());
        world.deterministic = true;
        this->world = std::make_unique<engine::World>(world);
        game::InstallGame(*this->world);
        EXPECT_EQ(game::RunStartup(*this->world, std::string("Game")), 0);
        std::string error;
        EXPECT_TRUE(pick.empty() || game::MatchHeroPick::Start(*this->world, pick, error)) << error;
        runner = std::make_unique<game::BotMatchRunner>(
            *this->world, settings, [this](const std::string& line) { lines.push_back(line); });
    }

    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<game::BotMatchRunner> runner;
    std::vector<std::string> lines;
};

TEST(BotMatchRunnerTest, AMatchIsReportedAsItsVerdictAppliedIt)
{
    BotRun run({.matches = 1, .seed = 5, .hero = std::string("archer"), .replayMatch = true});
    std::string error;
    ASSERT_EQ(run.runner->Run(error), 0) << error;
    const game::StarBadgeGameMechanic* match = run.world->FindFirst<game::StarBadgeGameMechanic>();
    ASSERT_NE(match, nullptr);
    ASSERT_TRUE(match->HasVerdict());

    ASSERT_EQ(run.lines.size(), 2u) << "a match line and the summary";
    const nlohmann::json line = nlohmann::json::parse(run.lines[0]);
    EXPECT_EQ(line.at("hero"), "archer");
    EXPECT_EQ(line.at("seed"), 5);
    EXPECT_EQ(line.at("badges"), match->VerdictBadges());
    EXPECT_EQ(line.at("result"),
              match->VerdictBadges() >= match->minimumBadgeCountToWin ? "victory" : "defeat");
    EXPECT_EQ(line.at("starsAfter").get<int>() - line.at("starsBefore").get<int>(),
              match->VerdictStarChange());
    EXPECT_EQ(line.at("damageDealt"), match->VerdictDamage()) << "one life: its damage is the match's";
    EXPECT_GT(line.at("damageDealt").get<int>(), 0);
    EXPECT_GE(line.at("level").get<int>(), 2) << "a whole match of fighting levels the hero up";
    // Every level past the first offers two abilities: the bot answered them, one ability a level at most.
    EXPECT_FALSE(line.at("abilities").empty());
    EXPECT_LE(line.at("abilities").size(), static_cast<size_t>(line.at("level").get<int>() - 1));
    EXPECT_GT(line.at("matchTime").get<double>(), 2.0);
    EXPECT_LE(line.at("matchTime").get<double>(), match->maxTime + match->startDelay + 1.0);
    EXPECT_EQ(nlohmann::json::parse(run.lines[1]).at("matches"), 1);
}

TEST(BotMatchRunnerTest, AHeroNotInTheCatalogueStopsTheRunBeforeItPlays)
{
    BotRun run({.matches = 1, .seed = 1, .hero = std::string("nobody"), .replayMatch = true});
    std::string error;
    EXPECT_EQ(run.runner->Run(error), 2);
    EXPECT_NE(error.find("no hero \"nobody\""), std::string::npos) << error;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.world->Time().FrameCount(), 0u);
}

TEST(BotMatchRunnerTest, AStartThatPicksAnotherHeroStopsTheRunBeforeItPlays)
{
    // Its lines would speak for the archer while the caster played.
    BotRun run({.matches = 1, .seed = 5, .hero = std::string("archer"), .replayMatch = true}, "caster");
    std::string error;
    EXPECT_EQ(run.runner->Run(error), 2);
    EXPECT_NE(error.find("the run's start picks caster for its matches, not archer"), std::string::npos)
        << error;
    EXPECT_TRUE(run.lines.empty());
    EXPECT_EQ(run.world->Time().FrameCount(), 0u);
}

} // namespace
