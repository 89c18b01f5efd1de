/*
 * Checks the conversion between moments and date-time texts in both directions, using tables of
 * expected pairs. Utc builds the expected moments without regard to the local zone, while
 * ScopedTimeZone sets the zone that formatting, and parsing of texts without an offset, depend on.
 * That zone belongs to the whole process, so the conversions must run while the ScopedTimeZone
 * object is alive.
 */
#include "game/progress/LocalDateTime.h"

#include "ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

// POSIX zone texts count offsets west of UTC as positive, so CET-1 is one hour ahead of UTC and
// EST5 five hours behind.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";
constexpr const char* kIndia = "<+0530>-5:30";

// ticks is the fraction of a second in units of 100 ns: 2'500'000 is a quarter of a second.
DateTime Utc(int year, unsigned month, unsigned day, int hour, int minute, int second, std::int64_t ticks = 0)
{
    const auto date = std::chrono::sys_days(std::chrono::year(year) / month / day);
    return DateTime(date.time_since_epoch()) + std::chrono::hours(hour) + std::chrono::minutes(minute) +
           std::chrono::seconds(second) + DateTimeTicks(ticks);
}

TEST(LocalDateTimeTest, FormatsLocalTimeWithOffsetAndATrimmedFraction)
{
    struct Case
    {
        const char* zone;
        DateTime moment;
        const char* text;
    };
    // The offsets carry some moments over a day, month or year: 03:30 UTC on 1 January is 22:30 on
    // 31 December in New York. The 1969 moment lies half a second before the epoch, so its tick
    // count is negative, yet it must print as 59.5 seconds.
    const Case cases[] = {
        {"UTC0", Utc(2024, 3, 5, 14, 7, 9), "2024-03-05T14:07:09+00:00"},
        {kBerlin, Utc(2024, 3, 5, 13, 7, 9, 2'500'000), "2024-03-05T14:07:09.25+01:00"},
        {kBerlin, Utc(2024, 7, 1, 6, 0, 0, 1), "2024-07-01T08:00:00.0000001+02:00"},
        {kBerlin, Utc(2024, 7, 1, 6, 0, 0, 9'999'999), "2024-07-01T08:00:00.9999999+02:00"},
        {kNewYork, Utc(2024, 1, 1, 3, 30, 0, 1'230'000), "2023-12-31T22:30:00.123-05:00"},
        {kNewYork, Utc(2024, 6, 1, 3, 30, 0), "2024-05-31T23:30:00-04:00"},
        {kIndia, Utc(2024, 2, 29, 20, 0, 0, 5'000'000), "2024-03-01T01:30:00.5+05:30"},
        {"UTC0", Utc(1969, 12, 31, 23, 59, 59, 5'000'000), "1969-12-31T23:59:59.5+00:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(FormatLocalDateTime(c.moment), c.text);
        EXPECT_EQ(ParseDateTime(c.text), c.moment) << "reads back as the same moment";
    }
}

TEST(LocalDateTimeTest, ReadsTextsFromOtherZonesAndWriters)
{
    ScopedTimeZone zone(kBerlin);
    struct Case
    {
        const char* text;
        DateTime moment;
    };
    // An explicit offset overrides the Berlin zone: 19:37:09 at +0530 is 14:07:09 UTC. Fraction
    // digits after the seventh are cut off, so .1234567891 gives 1'234'567 ticks. Without an
    // offset the season decides: 15:07:09 in July is 13:07:09 UTC.
    const Case cases[] = {
        {"2024-03-05T14:07:09Z", Utc(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T09:07:09-05:00", Utc(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T19:37:09+0530", Utc(2024, 3, 5, 14, 7, 9)},
        {"2024-03-05T14:07:09.1234567891+00:00", Utc(2024, 3, 5, 14, 7, 9, 1'234'567)},
        // No offset: the device's local time (Berlin, winter).
        {"2024-03-05T15:07:09.5", Utc(2024, 3, 5, 14, 7, 9, 5'000'000)},
        {"2024-07-05T15:07:09", Utc(2024, 7, 5, 13, 7, 9)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDateTime(c.text), c.moment);
    }
    // The offset that was read is not kept; the text is written with the device's own.
    EXPECT_EQ(FormatLocalDateTime(*ParseDateTime("2024-03-05T09:07:09-05:00")), "2024-03-05T15:07:09+01:00");
}

TEST(LocalDateTimeTest, AMomentWhoseLocalYearLeaves0000To9999IsWrittenInUtc)
{
    struct Case
    {
        const char* zone;
        DateTime moment;
        // Whether local text is possible. The text alone cannot tell, since UTC0 writes +00:00 in
        // both cases.
        bool local;
        const char* text;
    };
    // The pairs sit one second apart around each limit. At +14:00, 09:59:59 UTC is still 23:59:59
    // in year 9999, but 10:00:00 would fall in year 10000. At -12:00, 11:59:59 UTC would fall
    // before year 0000, and 12:00:00 is its first second.
    const Case cases[] = {
        {"UTC0", Utc(9999, 12, 31, 23, 59, 59, 9'999'999), true, "9999-12-31T23:59:59.9999999+00:00"},
        {"<+14>-14", Utc(9999, 12, 31, 9, 59, 59), true, "9999-12-31T23:59:59+14:00"},
        {"<+14>-14", Utc(9999, 12, 31, 10, 0, 0), false, "9999-12-31T10:00:00+00:00"},
        {"UTC0", Utc(0, 1, 1, 0, 0, 0), true, "0000-01-01T00:00:00+00:00"},
        {"<-12>12", Utc(0, 1, 1, 11, 59, 59), false, "0000-01-01T11:59:59+00:00"},
        {"<-12>12", Utc(0, 1, 1, 12, 0, 0), true, "0000-01-01T00:00:00-12:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        ScopedTimeZone zone(c.zone);
        EXPECT_EQ(HasLocalText(c.moment), c.local);
        EXPECT_EQ(FormatLocalDateTime(c.moment), c.text);
        EXPECT_EQ(ParseDateTime(c.text), c.moment) << "reads back as the same moment";
    }
}

TEST(LocalDateTimeTest, RejectsTextsThatAreNotDateTimes)
{
    // These include a date without a time, unpadded fields, a day the month lacks, hour 24, second
    // 61, a point without digits, a one-digit offset and trailing text. Each gives nullopt, not a
    // corrected or partly read moment.
    for (const char* text : {"", "yesterday", "2024-03-05", "2024-3-5T14:07:09Z", "2024-02-30T10:00:00Z",
                             "2024-03-05T24:00:00Z", "2024-03-05T14:07:09.Z", "2024-03-05T14:07:09+1",
                             "2024-03-05T14:07:09Zjunk", "2024-03-05T14:07:61Z"})
    {
        EXPECT_EQ(ParseDateTime(text), std::nullopt) << text;
    }
}

} // namespace
} // namespace game::test
