/*
 * Turns one match's figures into a line of JSON, and a run's records into a closing line of counts
 * and means, in a JSON type that keeps its keys in the order they are set, so the lines of a run
 * read alike.
 */
#include "game/bot/BotMatchRecord.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace game
{

namespace
{

// Tenths are what a match time is worth; a mean keeps three places.
double Rounded(double value, double scale)
{
    // With scale 10, 12.34 becomes 123.4, rounds to 123 and comes back as 12.3.
    return std::round(value * scale) / scale;
}

} // namespace

std::string BotMatchRecord::ToJsonLine() const
{
    nlohmann::ordered_json line;
    line["match"] = match;
    line["hero"] = hero;
    line["result"] = result;
    line["badges"] = badges;
    line["starsBefore"] = starsBefore;
    line["starsAfter"] = starsAfter;
    line["damageDealt"] = damageDealt;
    line["damageTaken"] = damageTaken;
    line["level"] = level;
    line["deaths"] = deaths;
    line["abilities"] = abilities;
    line["matchTime"] = Rounded(matchTime, 10.0);
    line["seed"] = seed;
    return line.dump();
}

std::string BotMatchRecord::SummaryLine(const std::vector<BotMatchRecord>& records)
{
    nlohmann::ordered_json line;
    line["summary"] = true;
    line["matches"] = records.size();
    int victories = 0;
    double badges = 0.0;
    double dealt = 0.0;
    double taken = 0.0;
    double time = 0.0;
    double level = 0.0;
    for (const BotMatchRecord& record : records)
    {
        victories += record.result == "victory" ? 1 : 0;
        badges += record.badges;
        dealt += static_cast<double>(record.damageDealt);
        taken += static_cast<double>(record.damageTaken);
        time += record.matchTime;
        level += record.level;
    }
    // A run with no records divides by 1, so its rates and means come out as 0 instead of the
    // not-a-number that 0 / 0 gives. Being a double, it also keeps the win rate from being an
    // integer division: 2 victories in 3 matches give 0.667.
    const double n = records.empty() ? 1.0 : static_cast<double>(records.size());
    line["victories"] = victories;
    line["winRate"] = Rounded(victories / n, 1000.0);
    line["meanBadges"] = Rounded(badges / n, 1000.0);
    line["meanDamageDealt"] = Rounded(dealt / n, 1000.0);
    line["meanDamageTaken"] = Rounded(taken / n, 1000.0);
    line["meanLevel"] = Rounded(level / n, 1000.0);
    line["meanMatchTime"] = Rounded(time / n, 1000.0);
    return line.dump();
}

} // namespace game
