#pragma once
// One bot match as the runner reports it, one JSON object a line, and the summary of a run.
#include <cstdint>
#include <string>
#include <vector>

namespace game
{

struct BotMatchRecord
{
    int match = 0; // counted from 1 within the run
    std::string hero;
    std::string result; // "victory" or "defeat", as the verdict popup says
    int32_t badges = 0;
    int32_t starsBefore = 0;
    int32_t starsAfter = 0;
    int64_t damageDealt = 0;
    int64_t damageTaken = 0;
    int32_t level = 1;
    int32_t deaths = 0;
    std::vector<std::string> abilities; // in the order they were taken, over every life
    double matchTime = 0.0;             // game seconds from the match scene's first frame to the verdict
    unsigned long long seed = 0;        // the run's --seed: its matches follow one another on it

    std::string ToJsonLine() const;

    // {"summary": true, "matches": N, "victories": V, "winRate": V/N, and the means}.
    static std::string SummaryLine(const std::vector<BotMatchRecord>& records);
};

} // namespace game
