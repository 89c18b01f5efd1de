#pragma once
// Dates in the progress document: when the supporting chest was last offered and last claimed.
//
// A date is kept as a point in time (UTC based, 100 ns ticks, the finest step the document can hold)
// and shown as the device's local wall-clock time. The text form is ISO 8601 local time with the
// device's UTC offset for that moment: "2024-03-05T14:07:09.25+01:00". The fraction has at most seven
// digits with trailing zeros dropped, and no point at all when it is zero.
//
// Reading accepts what other writers of the same document produce: an offset ("+01:00", "+0100"),
// "Z" for UTC, or no offset at all, which means the device's local time. Any number of fraction digits
// is read; digits past the seventh are cut off. Whatever the text said, the result is the same moment,
// so formatting it again gives the local time of this device.
#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>
#include <string>
#include <string_view>

namespace game
{

using DateTimeTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, DateTimeTicks>;

// The current moment, at tick precision.
DateTime LocalNow();

// "yyyy-MM-ddTHH:mm:ss[.fffffff]+HH:mm" in the device's local time zone. The year has four digits, so
// only moments whose local date lies in the years 0000-9999 have such a text (HasLocalText); any other
// moment is written in UTC ("+00:00") if that lies in those years.
std::string FormatLocalDateTime(DateTime moment);

// Whether the local text of `moment` on this device lies in the years 0000-9999 and so reads back.
bool HasLocalText(DateTime moment);

// The moment an ISO 8601 date-time text names, or nothing when the text is not one.
std::optional<DateTime> ParseDateTime(std::string_view text);

} // namespace game
