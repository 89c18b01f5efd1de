/*
 * Writes a match, or the totals of a run, as a single line of JSON. Each record is folded into
 * Totals as it comes, and the means are worked out only when SummaryLine divides those sums by the
 * match count.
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
    // 83.46 at a scale of 10 becomes 834.6, then 835, then 83.5; halves go away from zero.
    return std::round(value * scale) / scale;
}

} // namespace

std::string BotMatchRecord::ToJsonLine() const
{
    // ordered_json keeps the keys in the order they are set here; plain json would sort them by
    // name.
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
    if (!saveFailures.empty())
    {
        line["saveFailures"] = saveFailures;
    }
    return line.dump();
}

void BotMatchRecord::Totals::Add(const BotMatchRecord& record)
{
    ++matches;
    // Compares with the exact word EndMatch writes; any other text adds no victory.
    victories += record.result == "victory" ? 1 : 0;
    badges += record.badges;
    dealt += static_cast<double>(record.damageDealt);
    taken += static_cast<double>(record.damageTaken);
    time += record.matchTime;
    level += record.level;
}

std::string BotMatchRecord::SummaryLine(const Totals& totals, const std::vector<std::string>& saveFailures)
{
    nlohmann::ordered_json line;
    line["summary"] = true;
    line["matches"] = totals.matches;
    // With no matches the sums are zero, so dividing by 1 gives means of 0 instead of 0/0, which
    // is NaN.
    const double n = totals.matches == 0 ? 1.0 : static_cast<double>(totals.matches);
    line["victories"] = totals.victories;
    line["winRate"] = Rounded(totals.victories / n, 1000.0);
    line["meanBadges"] = Rounded(totals.badges / n, 1000.0);
    line["meanDamageDealt"] = Rounded(totals.dealt / n, 1000.0);
    line["meanDamageTaken"] = Rounded(totals.taken / n, 1000.0);
    line["meanLevel"] = Rounded(totals.level / n, 1000.0);
    line["meanMatchTime"] = Rounded(totals.time / n, 1000.0);
    if (!saveFailures.empty())
    {
        line["saveFailures"] = saveFailures;
    }
    return line.dump();
}

std::string BotMatchRecord::SummaryLine(const std::vector<BotMatchRecord>& records)
{
    Totals totals;
    for (const BotMatchRecord& record : records)
    {
        totals.Add(record);
    }
    return SummaryLine(totals);
}

} // namespace game
