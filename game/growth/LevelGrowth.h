#pragma once
// The per-level growth tables' shared reading: entry level - 1 for levels from 2 on, nothing below
// level 2 (the level a hero starts with), and nothing past the end of the table.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game
{

// What reaching `level` adds, or nothing when the table has no entry for it. `owner` names the
// component in the log line written for a level the table does not reach.
std::optional<int32_t> GrowthForLevel(const std::vector<int32_t>& table, int32_t level,
                                      const std::string& owner);

} // namespace game
