/*
 * Runs CompositeFormat over two tables, one of good formats with their exact text and one of
 * malformed formats with part of the complaint they log. A good format must leave the log empty,
 * while a bad one must come back unchanged, throw nothing and log exactly one line. A last test
 * passes plain values of mixed types instead of a prepared argument list.
 */
#include "engine/core/CompositeFormat.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace engine
{
namespace
{

using Arg = CompositeFormat::Argument;

// One row of the good table. The label also becomes the test's name, so it must be unique within
// the table and use only letters and digits.
struct FormatCase
{
    const char* label;
    const char* format;
    std::vector<Arg> arguments;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in its messages instead
// of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.label; }

class CompositeFormatCases : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(CompositeFormatCases, GiveTheIntendedText)
{
    const FormatCase& c = GetParam();
    LogCapture log;
    EXPECT_EQ(CompositeFormat::Format(c.format, c.arguments), c.expected);
    EXPECT_TRUE(log.Lines().empty()) << "a good format logs nothing";
}

// Some rows guard against an easy wrong answer. 0.1f widened to double would print as
// 0.10000000149011612, and 2.675 is stored slightly below that value, so rounding the binary
// number would give 2.67 instead of 2.68. Halves move away from zero, so 2.5 gives 3 where
// rounding to even gives 2. In "{{{0}}} {{}}" the doubled braces become single ones around the 4.
// A pattern sets a minimum of whole digits and never cuts, so 125 stays 125 under "00".
INSTANTIATE_TEST_SUITE_P(
    Texts, CompositeFormatCases,
    ::testing::Values(
        FormatCase{"ClockPadsBoth", "{0:00}:{1:00}", {2, 5}, "02:05"},
        FormatCase{"ClockTwoDigitsAlready", "{0:00}:{1:00}", {12, 40}, "12:40"},
        FormatCase{"ClockNeverCutsMinutes", "{0:00}:{1:00}", {60, 0}, "60:00"},
        FormatCase{"ClockMinutesOverAHundred", "{0:00}:{1:00}", {125, 7}, "125:07"},
        FormatCase{"Fraction", "{0}/{1}", {3, 10}, "3/10"},
        FormatCase{"FloatsShortest", "{0}/{1}", {12.5f, 100.0f}, "12.5/100"},
        FormatCase{"FloatNotWidened", "{0}", {0.1f}, "0.1"},
        FormatCase{"Plus", "+{0}", {7}, "+7"},
        FormatCase{"Minus", "-{0}", {15}, "-15"},
        FormatCase{"NegativeInteger", "{0}", {-3}, "-3"},
        FormatCase{"LargeUnsigned", "{0}", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        FormatCase{"ExperienceLog", "{0} received {1} exp. {2}/{3}", {"Hero", 25, 40, 100},
                   "Hero received 25 exp. 40/100"},
        FormatCase{"RichText", "{0}+<color=green>{1}</color>", {120, 15}, "120+<color=green>15</color>"},
        FormatCase{"ArgumentsReusedAndReordered", "{1}{0}{1}", {"a", "b"}, "bab"},
        FormatCase{"EscapedBraces", "{{{0}}} {{}}", {4}, "{4} {}"},
        FormatCase{"NoItems", "just text", {}, "just text"},
        FormatCase{"PatternOnText", "{0:00}", {"ab"}, "ab"},
        FormatCase{"PadsNegativeAfterSign", "{0:00}", {-5}, "-05"},
        FormatCase{"OptionalDigitsHideZero", "{0:#}", {0}, ""},
        FormatCase{"OptionalAndMandatory", "{0:#0}", {0}, "0"},
        FormatCase{"FixedDecimals", "{0:0.00}", {5}, "5.00"},
        FormatCase{"RoundsHalfAwayFromZero", "{0:0}", {2.5f}, "3"},
        FormatCase{"RoundsNegativeHalfAwayFromZero", "{0:0}", {-2.5}, "-3"},
        FormatCase{"RoundsOnShownDigits", "{0:0.00}", {2.675}, "2.68"},
        FormatCase{"RoundingCarriesIntoWhole", "{0:0.0}", {9.96f}, "10.0"},
        FormatCase{"RoundingAddsADigit", "{0:00}", {99.5f}, "100"},
        FormatCase{"OptionalDecimalsDropTrailingZeros", "{0:0.0#}", {1.5f}, "1.5"},
        FormatCase{"OptionalDecimalsKeptWhenNeeded", "{0:0.0#}", {1.25f}, "1.25"},
        FormatCase{"OnlyOptionalDecimals", "{0:#.##}", {0.5f}, ".5"},
        FormatCase{"NegativeRoundingToZeroHasNoSign", "{0:0.0}", {-0.04f}, "0.0"},
        FormatCase{"SmallValueWithoutExponent", "{0:0.00000}", {0.00001f}, "0.00001"},
        FormatCase{"LargeValueWithoutExponent", "{0:0}", {1e20}, "100000000000000000000"},
        FormatCase{"NotANumberAsIs", "{0:00}", {std::nan("")}, "nan"}),
    [](const auto& info) { return std::string(info.param.label); });

struct MalformedCase
{
    const char* label;
    const char* format;
    // A fragment is enough, so the rest of the message can be reworded without touching the table.
    const char* fault; // part of the log line
};

void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.label; }

class MalformedFormats : public ::testing::TestWithParam<MalformedCase>
{
};

TEST_P(MalformedFormats, AreShownAsWrittenWithOneLogLine)
{
    const MalformedCase& c = GetParam();
    LogCapture log;
    std::string text;
    // Two arguments are passed for each row, so indexes 0 and 1 are valid and "{0}/{2}" fails on
    // its second item, after the first could already have been filled in. The text must still be
    // the whole format as written, not "1/" and a remainder.
    EXPECT_NO_THROW(text = CompositeFormat::Format(c.format, 1, 2));
    EXPECT_EQ(text, c.format);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find(std::string("Format \"") + c.format + "\""), std::string::npos) << log.Lines()[0];
    EXPECT_NE(log.Lines()[0].find(c.fault), std::string::npos) << log.Lines()[0];
}

// HugeIndex has a value above the largest 64-bit unsigned number, so it must be reported as a bad
// index and not wrap round to a valid one.
INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedFormats,
    ::testing::Values(MalformedCase{"Unclosed", "{0}/{1", "never closed"},
                      MalformedCase{"LoneClose", "{0}}", "closes nothing"},
                      MalformedCase{"MissingArgument", "{0}/{2}", "names argument 2 of 2"},
                      MalformedCase{"NamedIndex", "{count}", "argument number"},
                      MalformedCase{"EmptyItem", "{}", "argument number"},
                      MalformedCase{"Alignment", "{0,5}", "argument number"},
                      MalformedCase{"HugeIndex", "{99999999999999999999}", "argument number"},
                      MalformedCase{"StandardSpecifier", "{0:N2}", "pattern"},
                      MalformedCase{"TwoPoints", "{0:0.0.0}", "pattern"},
                      MalformedCase{"EmptyPattern", "{1:}", "pattern"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CompositeFormat, TakesArgumentsOfEveryKindDirectly)
{
    const std::string name = "Archer";
    // Does not fit in 32 bits, so a narrowing conversion on the way to the text would change the
    // digits.
    const long long big = -9000000000LL;
    const unsigned short level = 3;
    EXPECT_EQ(CompositeFormat::Format("{0} is now level {1} ({2}, {3})", name, level, big, 0.25),
              "Archer is now level 3 (-9000000000, 0.25)");
}

} // namespace
} // namespace engine
