// The runner's lines: every field of a match under its name and kind, and the summary's figures.
#include "game/bot/BotMatchRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <vector>

namespace
{

// Derives most figures from `index`, so the values expected below can be worked out by hand: index
// 2 gives 2000 dealt, 200 taken, level 5 and 1 death. Changing a formula here changes those
// expectations.
game::BotMatchRecord Match(int index, const char* result, int badges, double time)
{
    game::BotMatchRecord record;
    record.match = index;
    record.hero = "archer";
    record.result = result;
    record.badges = badges;
    record.starsBefore = 10;
    record.starsAfter = 10 + badges;
    record.damageDealt = 1000 * index;
    record.damageTaken = 100 * index;
    record.level = 3 + index;
    record.deaths = index - 1;
    record.abilities = {"Vitality", "Sharp Edge"};
    record.matchTime = time;
    // The largest unsigned 64-bit value: it fits neither a signed 64-bit integer nor, exactly, a
    // double, so a detour through either would show.
    record.seed = 18446744073709551615ull;
    return record;
}

TEST(BotMatchRecordTest, AMatchLineIsOneJsonObjectWithEveryField)
{
    const std::string line = Match(2, "victory", 4, 183.46).ToJsonLine();
    // A line break inside the object would split one match over two lines of output.
    EXPECT_EQ(line.find('\n'), std::string::npos);
    const nlohmann::json parsed = nlohmann::json::parse(line);
    EXPECT_EQ(parsed.at("match"), 2);
    EXPECT_EQ(parsed.at("hero"), "archer");
    EXPECT_EQ(parsed.at("result"), "victory");
    EXPECT_EQ(parsed.at("badges"), 4);
    EXPECT_EQ(parsed.at("starsBefore"), 10);
    EXPECT_EQ(parsed.at("starsAfter"), 14);
    EXPECT_EQ(parsed.at("damageDealt"), 2000);
    EXPECT_EQ(parsed.at("damageTaken"), 200);
    EXPECT_EQ(parsed.at("level"), 5);
    EXPECT_EQ(parsed.at("deaths"), 1);
    EXPECT_EQ(parsed.at("abilities"), nlohmann::json::array({"Vitality", "Sharp Edge"}));
    // Match time is written to one decimal: 183.46 becomes 183.5.
    EXPECT_DOUBLE_EQ(parsed.at("matchTime").get<double>(), 183.5);
    // The seed is an unsigned 64-bit number and must come back whole.
    EXPECT_EQ(parsed.at("seed").get<unsigned long long>(), 18446744073709551615ull);
}

// The means are taken over all three matches, won or lost. Wins are 2 / 3, written as 0.667;
// badges (3 + 0 + 7) / 3, written as 3.333; damage (1000 + 2000 + 3000) / 3 = 2000; time 330 / 3 =
// 110.
TEST(BotMatchRecordTest, TheSummaryCountsVictoriesAndAveragesTheMatches)
{
    const std::vector<game::BotMatchRecord> records = {
        Match(1, "victory", 3, 100.0), Match(2, "defeat", 0, 180.0), Match(3, "victory", 7, 50.0)};
    const nlohmann::json summary = nlohmann::json::parse(game::BotMatchRecord::SummaryLine(records));
    EXPECT_EQ(summary.at("summary"), true);
    EXPECT_EQ(summary.at("matches"), 3);
    EXPECT_EQ(summary.at("victories"), 2);
    EXPECT_DOUBLE_EQ(summary.at("winRate").get<double>(), 0.667);
    EXPECT_DOUBLE_EQ(summary.at("meanBadges").get<double>(), 3.333);
    EXPECT_DOUBLE_EQ(summary.at("meanDamageDealt").get<double>(), 2000.0);
    EXPECT_DOUBLE_EQ(summary.at("meanMatchTime").get<double>(), 110.0);
}

// Zero divided by zero in floating point is NaN, which the JSON library writes as null, and
// reading that back as a double would throw.
TEST(BotMatchRecordTest, TheSummaryOfNoMatchesIsZeroesNotADivisionByZero)
{
    const nlohmann::json summary = nlohmann::json::parse(game::BotMatchRecord::SummaryLine(std::vector<game::BotMatchRecord>{}));
    EXPECT_EQ(summary.at("matches"), 0);
    EXPECT_DOUBLE_EQ(summary.at("winRate").get<double>(), 0.0);
    EXPECT_DOUBLE_EQ(summary.at("meanBadges").get<double>(), 0.0);
}

} // namespace
