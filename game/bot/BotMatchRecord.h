#pragma once
// One bot match as the runner reports it, one JSON object a line, and the summary of a run.
#include <cstddef>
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
    // The causes of the saves that failed since the line before; the key is only written when there
    // is one, so a run whose saves all succeed writes the lines it always did.
    std::vector<std::string> saveFailures;

    std::string ToJsonLine() const;

    // What the summary needs of the matches so far, so a run of any length holds only this.
    struct Totals
    {
        std::size_t matches = 0;
        int victories = 0;
        double badges = 0.0;
        double dealt = 0.0;
        double taken = 0.0;
        double time = 0.0;
        double level = 0.0;

        void Add(const BotMatchRecord& record);
    };

    // {"summary": true, "matches": N, "victories": V, "winRate": V/N, and the means}, and the run's
    // save failures when there were any.
    static std::string SummaryLine(const Totals& totals, const std::vector<std::string>& saveFailures = {});
    static std::string SummaryLine(const std::vector<BotMatchRecord>& records);
};

} // namespace game
