/*
 * Moves integers, integer lists and optional dates between JSON and the fields that hold them. The
 * integer readers share one classifier, which sorts a JSON value into exact, clamped or not an
 * integer and reports nothing; its callers turn the verdict into messages on the ReadContext. A
 * false result means something was reported, not that the field is untouched: a clamped number, a
 * zeroed amount or a shortened list is still stored.
 */
#include "game/progress/ProgressFieldCodecs.h"

#include "engine/serial/OverflowingNumbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace game
{

namespace
{

// Kept as 64-bit values so that a wide number is compared with the limits before it is narrowed.
constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

enum class IntegerRead
{
    Exact,
    Clamped,
    NotAnInteger,
};

// Sets `out` for Exact and Clamped only; on NotAnInteger it keeps what the caller put there.
IntegerRead ReadInteger(const nlohmann::json& json, std::int32_t& out)
{
    switch (json.type())
    {
    case nlohmann::json::value_t::number_integer:
    {
        const auto number = json.get<std::int64_t>();
        out = static_cast<std::int32_t>(std::clamp(number, kMin, kMax));
        return number < kMin || number > kMax ? IntegerRead::Clamped : IntegerRead::Exact;
    }
    // The parser stores non-negative integers as unsigned, so ordinary counts arrive here.
    // Comparing as unsigned matters: a value above the signed 64-bit range would turn negative if
    // read as int64 and clamp to the wrong end.
    case nlohmann::json::value_t::number_unsigned:
    {
        const auto number = json.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(kMax))
        {
            out = static_cast<std::int32_t>(kMax);
            return IntegerRead::Clamped;
        }
        out = static_cast<std::int32_t>(number);
        return IntegerRead::Exact;
    }
    case nlohmann::json::value_t::number_float:
    {
        // Writers that go through doubles give 3.0 for 3, and integers too long for 64 bits arrive here too.
        const double number = json.get<double>();
        // Infinity equals its own truncation, so it needs the separate finite test. 2.5 is refused
        // here, while 1e10 is whole and goes on to be clamped.
        if (!std::isfinite(number) || std::trunc(number) != number)
        {
            return IntegerRead::NotAnInteger;
        }
        // Both range checks must come before the cast, since converting a double outside the
        // 32-bit range is undefined behaviour.
        if (number < static_cast<double>(kMin))
        {
            out = static_cast<std::int32_t>(kMin);
            return IntegerRead::Clamped;
        }
        if (number > static_cast<double>(kMax))
        {
            out = static_cast<std::int32_t>(kMax);
            return IntegerRead::Clamped;
        }
        out = static_cast<std::int32_t>(number);
        return IntegerRead::Exact;
    }
    default:
        return IntegerRead::NotAnInteger;
    }
}

std::string ClampMessage(const nlohmann::json& json, std::int32_t clamped)
{
    if (json.is_number_float() && engine::IsSaturatedNumber(json.get<double>()))
    {
        return "a number beyond even a double's range; read as " + std::to_string(clamped);
    }
    return "the number " + json.dump() + " is out of the 32-bit range; read as " + std::to_string(clamped);
}

} // namespace

// Null succeeds and a non-integer fails, both leaving `value` as it was. 3000000000 stores
// 2147483647 and still returns false.
bool ReadClampedInt32(const nlohmann::json& json, std::int32_t& value, engine::ReadContext& context)
{
    if (json.is_null())
    {
        return true;
    }
    std::int32_t read = 0;
    switch (ReadInteger(json, read))
    {
    case IntegerRead::Exact:
        value = read;
        return true;
    case IntegerRead::Clamped:
        value = read;
        context.Fail(ClampMessage(json, read));
        return false;
    case IntegerRead::NotAnInteger:
        break;
    }
    context.Fail("expected an integer");
    return false;
}

// Tests the field rather than the JSON, so a negative value already there is zeroed even on null.
// -5000000000 is reported twice, first as clamped and then as negative, and ends as 0.
bool ReadAmountInt32(const nlohmann::json& json, std::int32_t& value, engine::ReadContext& context)
{
    const bool ok = ReadClampedInt32(json, value, context);
    if (value < 0)
    {
        context.Fail("a negative amount (" + std::to_string(value) + "); read as 0");
        value = 0;
        return false;
    }
    return ok;
}

void WriteInt32(nlohmann::ordered_json& out, const std::int32_t& value)
{
    out = value;
}

// Null or a non-array leaves the old list alone. Left-out elements shift later ones down: [1, "x",
// 3] becomes [1, 3] and returns false.
bool ReadClampedInt32List(const nlohmann::json& json, std::vector<std::int32_t>& value,
                          engine::ReadContext& context)
{
    if (json.is_null())
    {
        return true;
    }
    if (!json.is_array())
    {
        context.Fail("expected an array");
        return false;
    }
    std::vector<std::int32_t> items;
    items.reserve(json.size());
    bool ok = true;
    for (std::size_t i = 0; i < json.size(); ++i)
    {
        // Held until the iteration ends, so that the failures below are reported under this
        // element's index.
        auto scope = context.Enter(i);
        std::int32_t read = 0;
        switch (ReadInteger(json[i], read))
        {
        case IntegerRead::Exact:
            items.push_back(read);
            break;
        case IntegerRead::Clamped:
            items.push_back(read);
            context.Fail(ClampMessage(json[i], read));
            ok = false;
            break;
        case IntegerRead::NotAnInteger:
            context.Fail("expected an integer; the element is left out");
            ok = false;
            break;
        }
    }
    value = std::move(items);
    return ok;
}

void WriteInt32List(nlohmann::ordered_json& out, const std::vector<std::int32_t>& value)
{
    // Starting from an explicit array makes an empty list come out as [] and discards anything
    // `out` held.
    out = nlohmann::ordered_json::array();
    for (std::int32_t item : value)
    {
        out.push_back(item);
    }
}

// Null empties the field, unlike in the integer readers; a failure keeps the earlier date.
bool ReadOptionalDateTime(const nlohmann::json& json, std::optional<DateTime>& value,
                          engine::ReadContext& context)
{
    if (json.is_null())
    {
        value.reset();
        return true;
    }
    if (!json.is_string())
    {
        context.Fail("expected a date-time text or null");
        return false;
    }
    const auto& text = json.get_ref<const std::string&>();
    const std::optional<DateTime> moment = ParseDateTime(text);
    if (!moment)
    {
        context.Fail("\"" + text + "\" is not an ISO 8601 date-time");
        return false;
    }
    // A date the next save could only write as a year before 0000 or after 9999 would be unreadable
    // from then on; better to drop it now, while the original text is kept aside.
    if (!HasLocalText(*moment))
    {
        // For example, 9999-12-31T23:30:00Z falls in the year 10000 on a device one hour east of
        // UTC.
        context.Fail("\"" + text + "\" is outside the years 0000-9999 in this device's time zone");
        return false;
    }
    value = *moment;
    return true;
}

void WriteOptionalDateTime(nlohmann::ordered_json& out, const std::optional<DateTime>& value)
{
    if (value)
    {
        out = FormatLocalDateTime(*value);
    }
    else
    {
        out = nullptr;
    }
}

} // namespace game
