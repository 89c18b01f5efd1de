#pragma once
// Field readers and writers of the progress document where the plain JSON traits are not what we want.
//
// Counters are 32-bit, but a document edited by hand or written by a buggy build may hold more. Such a
// number is clamped to the 32-bit range (and noted, so the original text is kept aside) instead of
// being dropped to 0 or wrapped round: a player with "too many" coins keeps as many as we can hold.
// A JSON null where a counter or a list belongs reads as absent: older writers put null for "never set".
//
// Every reader returns false after noting what it could not take as written in the context; the
// store uses that to decide whether to keep a copy of the original text.
#include "game/progress/LocalDateTime.h"

#include "engine/serial/ReadContext.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace game
{

// A 32-bit counter: whole numbers beyond the range are clamped to its nearer end; null leaves `value`.
bool ReadClampedInt32(const nlohmann::json& json, std::int32_t& value, engine::ReadContext& context);
void WriteInt32(nlohmann::ordered_json& out, const std::int32_t& value);
// An amount a player holds (coins, crystals, energy, tokens), read like a counter; below zero there is
// nothing to hold, so a negative amount reads as 0 (noted). Stars are counters: matches take them below
// zero by the rules.
bool ReadAmountInt32(const nlohmann::json& json, std::int32_t& value, engine::ReadContext& context);

// A list of 32-bit integers, each clamped like a counter; elements that are not whole numbers are left
// out rather than read as 0, which would be a valid star-road level index.
bool ReadClampedInt32List(const nlohmann::json& json, std::vector<std::int32_t>& value,
                          engine::ReadContext& context);
void WriteInt32List(nlohmann::ordered_json& out, const std::vector<std::int32_t>& value);

// An optional date-time as text (see LocalDateTime.h); null is none.
bool ReadOptionalDateTime(const nlohmann::json& json, std::optional<DateTime>& value,
                          engine::ReadContext& context);
void WriteOptionalDateTime(nlohmann::ordered_json& out, const std::optional<DateTime>& value);

} // namespace game
