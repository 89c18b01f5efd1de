/*
 * Looks up one level's growth in a table whose first entry is never read.
 */
#include "game/growth/LevelGrowth.h"

#include "engine/core/Log.h"

namespace game
{

std::optional<int32_t> GrowthForLevel(const std::vector<int32_t>& table, int32_t level,
                                      const std::string& owner)
{
    if (level < 2)
    {
        return std::nullopt;
    }
    // Level 2 reads index 1; with three entries, level 4 gives index 3 and is logged. Levels below
    // 1 would wrap here, so they are turned away first.
    const auto index = static_cast<size_t>(level) - 1;
    if (index >= table.size())
    {
        engine::Log::Format("{0}: increasingValuesPerLevel has no entry for level {1}; it adds nothing",
                            owner, level);
        return std::nullopt;
    }
    return table[index];
}

} // namespace game
