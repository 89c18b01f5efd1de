#include "game/progress/LocalDateTime.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

namespace game
{

namespace
{

using std::chrono::days;
using std::chrono::floor;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;

// Reads exactly `count` decimal digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, int count, int& out)
{
    if (pos + static_cast<std::size_t>(count) > text.size())
    {
        return false;
    }
    int value = 0;
    for (int i = 0; i < count; ++i)
    {
        const char c = text[pos + static_cast<std::size_t>(i)];
        if (c < '0' || c > '9')
        {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    pos += static_cast<std::size_t>(count);
    out = value;
    return true;
}

bool Expect(std::string_view text, std::size_t& pos, char wanted)
{
    if (pos >= text.size() || text[pos] != wanted)
    {
        return false;
    }
    ++pos;
    return true;
}

// The offset of local time from UTC at `moment`, in seconds (east positive).
long LocalOffsetSeconds(std::time_t moment)
{
    std::tm local{};
    if (localtime_r(&moment, &local) == nullptr)
    {
        return 0;
    }
    return local.tm_gmtoff;
}

} // namespace

DateTime LocalNow()
{
    return floor<DateTimeTicks>(std::chrono::system_clock::now());
}

namespace
{

// The text of `moment` as wall-clock time at `offset` seconds east of UTC. `readable` turns false when
// that wall clock shows a year ParseDateTime cannot read (it wants four digits).
std::string FormatAtOffset(DateTime moment, long offset, bool& readable)
{
    const sys_seconds whole = floor<seconds>(moment);
    const std::int64_t fraction = (moment - whole).count(); // 0 .. 9'999'999

    // Civil date and time of the wall clock, worked out with <chrono> rather than the C library so
    // dates far from 1970 come out right on every platform.
    const sys_seconds local = whole + seconds(offset);
    const sys_days day = floor<days>(local);
    const std::chrono::year_month_day date(day);
    const int year = static_cast<int>(date.year());
    readable = year >= 0 && year <= 9999;
    const std::chrono::hh_mm_ss<seconds> time(local - day);

    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year,
                                   static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                                   time.hours().count(), time.minutes().count(), time.seconds().count());
    if (fraction != 0)
    {
        std::string digits = fmt::format("{:07}", fraction);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    const long absolute = offset < 0 ? -offset : offset;
    text += fmt::format("{}{:02}:{:02}", offset < 0 ? '-' : '+', absolute / 3600, (absolute % 3600) / 60);
    return text;
}

long LocalOffsetAt(DateTime moment)
{
    return LocalOffsetSeconds(static_cast<std::time_t>(floor<seconds>(moment).time_since_epoch().count()));
}

} // namespace

std::string FormatLocalDateTime(DateTime moment)
{
    bool readable = false;
    std::string local = FormatAtOffset(moment, LocalOffsetAt(moment), readable);
    if (readable)
    {
        return local;
    }
    // Within hours of the ends of the years 0000-9999 the local wall clock may leave them while UTC
    // has not (the zone changed since the date was read): UTC still reads back as the same moment.
    std::string utc = FormatAtOffset(moment, 0, readable);
    // Otherwise no reader takes it; the local text at least shows a person what it was.
    return readable ? utc : local;
}

bool HasLocalText(DateTime moment)
{
    bool readable = false;
    FormatAtOffset(moment, LocalOffsetAt(moment), readable);
    return readable;
}

std::optional<DateTime> ParseDateTime(std::string_view text)
{
    std::size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
    {
        return std::nullopt;
    }
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != 't' && text[pos] != ' '))
    {
        return std::nullopt;
    }
    ++pos;
    if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
    {
        return std::nullopt;
    }
    std::int64_t ticks = 0;
    if (pos < text.size() && text[pos] == '.')
    {
        ++pos;
        int digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9')
        {
            if (digits < 7)
            {
                ticks = ticks * 10 + (text[pos] - '0');
            }
            ++digits;
            ++pos;
        }
        if (digits == 0)
        {
            return std::nullopt;
        }
        for (int i = digits; i < 7; ++i)
        {
            ticks *= 10;
        }
    }

    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
    {
        return std::nullopt;
    }
    // The wall-clock reading as if it were UTC; the offset (or the local zone) moves it to the real moment.
    const sys_seconds wall =
        sys_days(date) + std::chrono::hours(hour) + std::chrono::minutes(minute) + seconds(second);

    sys_seconds moment;
    if (pos == text.size())
    {
        // No offset: the device's local time. The zone's offset at that wall-clock time is found by
        // asking the C library, which also settles daylight-saving changes.
        std::tm local{};
        local.tm_year = year - 1900;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        local.tm_isdst = -1;
        // mktime's -1 is also a real moment (one second before 1970 UTC); an untouched weekday tells
        // the failure apart.
        local.tm_wday = -1;
        const std::time_t converted = std::mktime(&local);
        if (local.tm_wday == -1)
        {
            return std::nullopt;
        }
        moment = sys_seconds(seconds(converted));
    }
    else if (text[pos] == 'Z' || text[pos] == 'z')
    {
        if (pos + 1 != text.size())
        {
            return std::nullopt;
        }
        moment = wall;
    }
    else if (text[pos] == '+' || text[pos] == '-')
    {
        const int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int offsetHours = 0, offsetMinutes = 0;
        if (!ReadDigits(text, pos, 2, offsetHours))
        {
            return std::nullopt;
        }
        if (pos < text.size() && text[pos] == ':')
        {
            ++pos;
        }
        if (pos < text.size() && !ReadDigits(text, pos, 2, offsetMinutes))
        {
            return std::nullopt;
        }
        if (pos != text.size() || offsetHours > 23 || offsetMinutes > 59)
        {
            return std::nullopt;
        }
        moment = wall - sign * (std::chrono::hours(offsetHours) + std::chrono::minutes(offsetMinutes));
    }
    else
    {
        return std::nullopt;
    }
    return DateTime(std::chrono::duration_cast<DateTimeTicks>(moment.time_since_epoch()) +
                    DateTimeTicks(ticks));
}

} // namespace game
