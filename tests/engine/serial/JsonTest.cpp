/*
 * Checks the JSON layer from single key lookup up to whole records, in strict and lenient mode.
 * Small record types describe their fields through RecordFields specializations; the Read helper
 * parses a text into a record, list or scalar and returns the errors as lines, so a test can
 * compare values and messages together. The specializations stand between two unnamed namespaces
 * because they must follow the types they describe and precede the first read or write that uses
 * them.
 */
#include "engine/serial/FindKey.h"
#include "engine/serial/JsonText.h"
#include "engine/serial/ReadContext.h"
#include "engine/serial/RecordCodec.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

namespace
{
enum class Difficulty
{
    Easy,
    Normal,
    // The gap leaves 3 and 4 without a member, so the enum test can tell a lookup by value from a
    // lookup by position.
    Hard = 5,
};

struct WaveConfig
{
    int Count = 0;
    // A default other than zero, so a test can tell a kept default from a cleared field.
    float Delay = 1.5f;
    std::vector<int> Ids;
};

// Days since 2000-01-01, stored in files as "day-<n>" to exercise a custom field codec.
struct Day
{
    int value = 0;
};

// A record that stands for something by its id.
struct HeroRecord
{
    // Registered as the identity, so a list drops elements whose Id is absent, empty, of the wrong
    // type or already taken.
    std::string Id;
    int Level = 0;
};

struct LevelConfig
{
    std::string Name = "untitled";
    std::vector<WaveConfig> Waves;
    // Written as null when empty, and a null in the file empties it.
    std::optional<int> BestScore;
    Difficulty Mode = Difficulty::Normal;
    glm::vec3 Spawn{0.0f};
    // The glm constructor takes w first, so this is the identity rotation; in JSON the order is x,
    // y, z, w, giving [0.0,0.0,0.0,1.0].
    glm::quat Facing{1.0f, 0.0f, 0.0f, 0.0f};
    std::int64_t Seed = 0;
    std::uint32_t Flags = 0;
    bool Hidden = false;
    double Scale = 1.0;
    Day Unlocked;
};

// Called even when the value is null, unlike the built-in readers of plain fields, for which a
// lenient null keeps the default. On failure it leaves the day unchanged.
bool ReadDay(const nlohmann::json& json, Day& day, ReadContext& context)
{
    if (json.is_null())
    {
        day.value = -1;
        return true;
    }
    const std::string prefix = "day-";
    // The type test must come first: get_ref throws when the value is not a string.
    if (!json.is_string() || !json.get_ref<const std::string&>().starts_with(prefix))
    {
        // The context adds the file and the current path, so the message here needs neither.
        context.Fail("expected a day like \"day-12\"");
        return false;
    }
    // For "day-31" the prefix takes 4 characters, which leaves "31" and gives 31.
    day.value = std::stoi(json.get<std::string>().substr(prefix.size()));
    return true;
}

void WriteDay(nlohmann::ordered_json& out, const Day& day)
{
    out = "day-" + std::to_string(day.value);
}
} // namespace

template <> struct EnumNames<Difficulty>
{
    // The order of this list is the order in the error text "expected one of Easy, Normal, Hard".
    // Each name carries its value, so the gap before Hard does no harm.
    static constexpr std::array<std::pair<Difficulty, std::string_view>, 3> values{
        {{Difficulty::Easy, "Easy"}, {Difficulty::Normal, "Normal"}, {Difficulty::Hard, "Hard"}}};
};

template <> struct RecordFields<WaveConfig>
{
    static const RecordCodec<WaveConfig>& Get()
    {
        // Built on the first call and kept for the rest of the program, so the returned reference
        // stays valid.
        static const auto codec = RecordCodec<WaveConfig>()
                                      .Field("Count", &WaveConfig::Count)
                                      .Field("Delay", &WaveConfig::Delay)
                                      .Field("Ids", &WaveConfig::Ids);
        return codec;
    }
};

template <> struct RecordFields<HeroRecord>
{
    static const RecordCodec<HeroRecord>& Get()
    {
        // IdField instead of Field is what turns on the identity checks for lists of this record.
        static const auto codec =
            RecordCodec<HeroRecord>().IdField("Id", &HeroRecord::Id).Field("Level", &HeroRecord::Level);
        return codec;
    }
};

// Declared out of alphabetical order on purpose: output must follow this list.
template <> struct RecordFields<LevelConfig>
{
    static const RecordCodec<LevelConfig>& Get()
    {
        // The last entry passes its own reader and writer, because Day has no JSON form of its
        // own; the others rely on the form of their type.
        static const auto codec = RecordCodec<LevelConfig>()
                                      .Field("Name", &LevelConfig::Name)
                                      .Field("Waves", &LevelConfig::Waves)
                                      .Field("BestScore", &LevelConfig::BestScore)
                                      .Field("Mode", &LevelConfig::Mode)
                                      .Field("Spawn", &LevelConfig::Spawn)
                                      .Field("Facing", &LevelConfig::Facing)
                                      .Field("Seed", &LevelConfig::Seed)
                                      .Field("Flags", &LevelConfig::Flags)
                                      .Field("Hidden", &LevelConfig::Hidden)
                                      .Field("Scale", &LevelConfig::Scale)
                                      .Field("Unlocked", &LevelConfig::Unlocked, ReadDay, WriteDay);
        return codec;
    }
};

namespace
{
// Keeps the order in which the errors were recorded, so the expected lists below check that order
// too.
std::vector<std::string> ErrorLines(const ReadContext& context)
{
    std::vector<std::string> lines;
    for (const ReadError& error : context.Errors())
    {
        lines.push_back(error.ToString());
    }
    return lines;
}

// Reads `text` into `value` as a lone document; returns the error lines.
template <class T>
std::vector<std::string> Read(std::string_view text, T& value, ReadMode mode = ReadMode::Lenient)
{
    ReadContext context("level.json", mode);
    // The returned flag and the recorded errors have to agree; checking it here covers each test
    // that reads through this helper.
    const bool ok = ReadRecord(text, value, context);
    EXPECT_EQ(ok, context.Ok()) << text;
    return ErrorLines(context);
}

TEST(ReadContext, PathsEscapeSegmentsAndUnwindWithScopes)
{
    ReadContext context("assets/scenes/Game.json", ReadMode::Strict);
    EXPECT_EQ(context.Path(), "/");
    {
        // Enter adds a segment for as long as the returned object lives, so each one needs a named
        // variable; a discarded result would drop its segment at once.
        auto objects = context.Enter("objects");
        auto index = context.Enter(3);
        {
            // Segments are escaped as in a JSON Pointer: "/" becomes "~1" and "~" becomes "~0", so
            // "a/b~c" stays a single segment.
            auto odd = context.Enter("a/b~c");
            EXPECT_EQ(context.Path(), "/objects/3/a~1b~0c");
        }
        // The odd segment ended with its block, so this one follows /objects/3 directly.
        auto components = context.Enter("components");
        auto first = context.Enter(1);
        auto radius = context.Enter("radius");
        // The path is taken at the moment of the call; the error keeps it after the scopes have
        // closed.
        context.Fail("expected a number");
    }
    EXPECT_EQ(context.Path(), "/");
    // With no segment open, the error is placed at the root, shown as "/".
    context.Fail("expected an object");

    EXPECT_FALSE(context.Ok());
    EXPECT_EQ(ErrorLines(context),
              (std::vector<std::string>{
                  "assets/scenes/Game.json: /objects/3/components/1/radius: expected a number",
                  "assets/scenes/Game.json: /: expected an object",
              }));
}

TEST(FindKey, ExactKeyWinsThenFirstKeyIgnoringAsciiCase)
{
    struct Case
    {
        const char* object;
        const char* key;
        std::optional<int> expected;
    };
    // In the third case neither key matches exactly. Capitals sort before small letters, so
    // "COUNT" is met first and 3 is found. "Counts" shows that a longer key is no match, and the
    // last case shows that a value that is no object gives null instead of failing.
    const Case cases[] = {
        {R"({"count": 1, "Count": 2})", "Count", 2},
        {R"({"count": 1, "Count": 2})", "count", 1},
        {R"({"COUNT": 3, "count": 4})", "Count", 3}, // iteration order of nlohmann::json is sorted
        {R"({"bestscore": 5})", "BestScore", 5},
        {R"({"Counts": 6})", "Count", std::nullopt},
        {R"({"Ä": 7})", "ä", std::nullopt}, // only ASCII letters fold
        {R"({"a_1": 8})", "A_1", 8},
        {R"([1, 2])", "Count", std::nullopt},
    };
    for (const Case& c : cases)
    {
        const auto object = nlohmann::json::parse(c.object);
        // Points into the parsed object, which must therefore outlive it.
        const nlohmann::json* found = FindKey(object, c.key);
        if (c.expected)
        {
            ASSERT_NE(found, nullptr) << c.object << " " << c.key;
            EXPECT_EQ(found->get<int>(), *c.expected) << c.object << " " << c.key;
        }
        else
        {
            EXPECT_EQ(found, nullptr) << c.object << " " << c.key;
        }
    }

    const auto object = nlohmann::json::parse(R"({"bestscore": 5})");
    // The mode decides whether case may differ. A lenient match also tells the key as the file
    // spells it, here "bestscore".
    EXPECT_FALSE(FindKeyMatch(object, "BestScore", ReadMode::Strict));
    EXPECT_EQ(FindKeyMatch(object, "BestScore", ReadMode::Lenient).key, "bestscore");
}

template <class T> struct ScalarCase
{
    const char* text;
    const char* error; // nullptr: reads as `expected`
    // Ignored when an error is expected; those cases fill it with a placeholder such as 0.
    T expected;
};

// On an error the value must be left as it was.
template <class T> void CheckScalars(const std::vector<ScalarCase<T>>& cases, T sentinel)
{
    for (const auto& c : cases)
    {
        // Set anew for each case, so a value left by one case cannot hide a failed read in the
        // next.
        T value = sentinel;
        const auto errors = Read(c.text, value);
        if (c.error == nullptr)
        {
            EXPECT_TRUE(errors.empty()) << c.text << ": " << (errors.empty() ? "" : errors.front());
            EXPECT_EQ(value, c.expected) << c.text;
        }
        else
        {
            EXPECT_EQ(errors, std::vector<std::string>{std::string("level.json: /: ") + c.error}) << c.text;
            EXPECT_EQ(value, sentinel) << c.text;
        }
    }
}

TEST(JsonTraits, ScalarsCheckTypeAndRange)
{
    // The two messages separate kinds of fault: a number that is not whole or does not fit gives
    // "expected a 32-bit integer", while a value that is no number gives "expected an integer".
    // 3.0 counts as whole. A null is an error here because there is no field whose default could
    // stand in.
    CheckScalars<std::int32_t>({{"2147483647", nullptr, 2147483647},
                                {"-2147483648", nullptr, INT32_MIN},
                                {"3.0", nullptr, 3},
                                {"2147483648", "expected a 32-bit integer", 0},
                                {"-2147483649", "expected a 32-bit integer", 0},
                                {"2.5", "expected a 32-bit integer", 0},
                                {"1e10", "expected a 32-bit integer", 0},
                                {"\"7\"", "expected an integer", 0},
                                {"true", "expected an integer", 0},
                                {"null", "expected an integer", 0}},
                               42);
    // 9223372036854775808 is 2^63, one more than the largest value; converted without a check it
    // could turn negative. 9.3e18 arrives as a floating-point number and needs the same limit.
    CheckScalars<std::int64_t>({{"9223372036854775807", nullptr, INT64_MAX},
                                {"-9223372036854775808", nullptr, INT64_MIN},
                                {"9223372036854775808", "expected a 64-bit integer", 0},
                                {"9.3e18", "expected a 64-bit integer", 0},
                                {"[]", "expected an integer", 0}},
                               42);
    // -1 must be refused and not wrap round to 4294967295.
    CheckScalars<std::uint32_t>({{"4294967295", nullptr, UINT32_MAX},
                                 {"4294967296", "expected a 32-bit unsigned integer", 0},
                                 {"-1", "expected a 32-bit unsigned integer", 0}},
                                42u);
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it is refused
    // instead of becoming infinity.
    CheckScalars<float>({{"1", nullptr, 1.0f},
                         {"-0.25", nullptr, -0.25f},
                         {"1e39", "expected a number within float range", 0.0f},
                         {"\"1\"", "expected a number", 0.0f}},
                        42.0f);
    CheckScalars<double>({{"1e300", nullptr, 1e300}, {"{}", "expected a number", 0.0}}, 42.0);
    // The starting value is false, so the "true" case proves that a value was stored; a 1 is not
    // accepted as true.
    CheckScalars<bool>({{"true", nullptr, true}, {"1", "expected a boolean", false}}, false);
    CheckScalars<std::string>({{"\"Émile\"", nullptr, "Émile"}, {"5", "expected a text", ""}}, "keep");
}

TEST(JsonTraits, VectorsAndQuaternionsAreFixedSizeNumberArrays)
{
    glm::vec3 spawn{7.0f};
    EXPECT_TRUE(Read("[1, 2.5, -3]", spawn).empty());
    EXPECT_EQ(spawn, glm::vec3(1.0f, 2.5f, -3.0f));

    glm::vec2 size{7.0f};
    EXPECT_EQ(Read("[1, 2, 3]", size),
              std::vector<std::string>{"level.json: /: expected an array of 2 numbers"});
    // The first number was fine, so the path names element 1. Both failed reads leave the size at
    // 7, which the next check relies on.
    EXPECT_EQ(Read("[1, \"x\"]", size), std::vector<std::string>{"level.json: /1: expected a number"});
    EXPECT_EQ(size, glm::vec2(7.0f)) << "a half-read vector must not be stored";

    // The four numbers differ, so a wrong order would show. They do not form a unit quaternion and
    // come back unchanged, so reading does not normalize. All are exact in a float, which allows
    // plain equality.
    glm::quat facing{1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Read("[0.5, 0.25, 0.125, 2]", facing).empty());
    EXPECT_EQ(facing.x, 0.5f);
    EXPECT_EQ(facing.y, 0.25f);
    EXPECT_EQ(facing.z, 0.125f);
    EXPECT_EQ(facing.w, 2.0f);
    EXPECT_EQ(WriteCompact(facing), "[0.5,0.25,0.125,2.0]");
    EXPECT_EQ(WriteCompact(glm::vec4(1.0f, 2.0f, 3.0f, 4.0f)), "[1.0,2.0,3.0,4.0]");
}

TEST(JsonTraits, EnumsByNameStrictlyOrLeniently)
{
    struct Case
    {
        ReadMode mode;
        const char* text;
        std::optional<Difficulty> expected; // empty: an error
    };
    // Strict mode takes the exact name and nothing else. Lenient mode also takes the name in
    // another case, or a number equal to a member's value: 5 is Hard, though Hard is third in the
    // list.
    const Case cases[] = {
        {ReadMode::Strict, "\"Hard\"", Difficulty::Hard},
        {ReadMode::Strict, "\"hard\"", std::nullopt},
        {ReadMode::Strict, "5", std::nullopt},
        {ReadMode::Lenient, "\"hARD\"", Difficulty::Hard},
        {ReadMode::Lenient, "5", Difficulty::Hard},
        {ReadMode::Lenient, "0", Difficulty::Easy},
        {ReadMode::Lenient, "3", std::nullopt}, // not a member's value
        {ReadMode::Lenient, "\"Impossible\"", std::nullopt},
        {ReadMode::Lenient, "true", std::nullopt},
    };
    for (const Case& c : cases)
    {
        // Starts as Normal, which no case expects as its result, so a failed read that stored
        // something would be noticed.
        Difficulty value = Difficulty::Normal;
        const auto errors = Read(c.text, value, c.mode);
        if (c.expected)
        {
            EXPECT_TRUE(errors.empty()) << c.text;
            EXPECT_EQ(value, *c.expected) << c.text;
        }
        else
        {
            EXPECT_EQ(errors, std::vector<std::string>{"level.json: /: expected one of Easy, Normal, Hard"})
                << c.text;
            EXPECT_EQ(value, Difficulty::Normal) << c.text;
        }
    }
    EXPECT_EQ(WriteCompact(Difficulty::Hard), "\"Hard\"");
    // An enum class has a fixed underlying type, so 9 is a valid value although no member has it.
    EXPECT_EQ(WriteCompact(static_cast<Difficulty>(9)), "9") << "an unnamed value is kept as its number";
}

TEST(RecordCodec, AbsentKeysKeepDefaultsAndLenientKeysIgnoreCase)
{
    LevelConfig level;
    // Differs from the declared default of 0, so the check below shows that reading works on top
    // of what the record already holds.
    level.Seed = 99;
    // Also shows that a key without a field, here "mystery", is skipped without an error together
    // with its nested content.
    const auto errors =
        Read(R"({"name": "Moon", "SCALE": 2, "Scale": 3, "mystery": {"deep": [1]}, "hidden": null})", level);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(level.Name, "Moon");
    EXPECT_EQ(level.Scale, 3.0) << "the exact key wins over a case-insensitive one";
    EXPECT_EQ(level.Seed, 99) << "an absent key keeps the current value";
    EXPECT_EQ(level.Mode, Difficulty::Normal);
    EXPECT_FALSE(level.Hidden) << "lenient null for a plain field keeps the default";
}

TEST(RecordCodec, StrictReportsUnknownKeysAndNullsAndMatchesExactly)
{
    LevelConfig level;
    const auto errors =
        Read(R"({"name": "Moon", "Scale": 2, "extra": 1, "Hidden": null})", level, ReadMode::Strict);
    // Both unknown keys come before the error of a known field, and "extra" comes before "name"
    // although the text has them the other way round. An unknown key is reported at the path of
    // its record; a bad value is reported at the path of its field.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "level.json: /: unknown field \"extra\"",
                          "level.json: /: unknown field \"name\" (did you mean \"Name\"?)",
                          "level.json: /Hidden: expected a boolean",
                      }));
    EXPECT_EQ(level.Name, "untitled") << "a key that only matches without case is not read in strict mode";
    EXPECT_EQ(level.Scale, 2.0) << "the good fields still read";
}

TEST(RecordCodec, ErrorsInsideNestedRecordsNameTheFullPath)
{
    LevelConfig level;
    // Reading goes on after each error, so one pass reports four faults.
    const auto errors =
        Read(R"({"waves": [{"Count": 1}, {"Count": 2, "Ids": [1, "two", 3]}, {"Count": "many"}],
                                 "Spawn": [0, 0], "Unlocked": 12})",
             level);
    // The path shows "waves" as the file spells it, not the declared "Waves". The groups follow
    // the declared field order: Waves, Spawn, Unlocked.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "level.json: /waves/1/Ids/1: expected an integer",
                          "level.json: /waves/2/Count: expected an integer",
                          "level.json: /Spawn: expected an array of 3 numbers",
                          "level.json: /Unlocked: expected a day like \"day-12\"",
                      }));
    // Elements that failed are defaults; their neighbours are kept.
    ASSERT_EQ(level.Waves.size(), 3u);
    EXPECT_EQ(level.Waves[0].Count, 1);
    // The failed "two" keeps its place as 0; dropping it would move the 3 to index 1.
    EXPECT_EQ(level.Waves[1].Ids, (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(level.Waves[2].Count, 0);
    EXPECT_EQ(level.Waves[2].Delay, 1.5f);

    ReadContext context("level.json", ReadMode::Strict);
    // "Delay" is present and is read, so in strict mode "delay" is left over as an unknown key.
    EXPECT_FALSE(ReadRecord(R"({"Waves": [{"Count": 1, "Delay": 2, "delay": 3}]})", level, context));
    EXPECT_EQ(
        ErrorLines(context),
        std::vector<std::string>{"level.json: /Waves/0: unknown field \"delay\" (did you mean \"Delay\"?)"});
}

TEST(RecordCodec, ListsOfRecordsLeaveOutElementsThatStandForNothing)
{
    std::vector<HeroRecord> heroes;
    // Of the eleven elements, those at 0, 7 and 9 are kept. The one at 7 spells its key "id",
    // which lenient mode accepts.
    const auto errors = Read(R"([{"Id": "a", "Level": 1}, 5, null, {"Level": 2}, {"Id": null}, {"Id": ""},
                                 {"Id": 3}, {"id": "b", "Level": "x"}, ["c"], {"Id": "c"}, {"Id": "a", "Level": 9}])",
                             heroes);
    // The numbers in the paths are positions in the file, not in the resulting list, which closes
    // up over the elements left out. Only the line for /7/Level lacks "the element is left out",
    // as a bad field alone does not cost a record its place.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "level.json: /1: expected an object; the element is left out",
                          "level.json: /2: expected an object; the element is left out",
                          "level.json: /3: no \"Id\"; the element is left out",
                          "level.json: /4: no \"Id\"; the element is left out",
                          "level.json: /5/Id: an empty text; the element is left out",
                          "level.json: /6/Id: expected a text; the element is left out",
                          "level.json: /7/Level: expected an integer",
                          "level.json: /8: expected an object; the element is left out",
                          "level.json: /10/Id: \"a\" is an earlier element's too; the element is left out",
                      }));
    ASSERT_EQ(heroes.size(), 3u);
    EXPECT_EQ(heroes[0].Id, "a");
    EXPECT_EQ(heroes[0].Level, 1) << "the first element of an identity is its record";
    EXPECT_EQ(heroes[1].Id, "b") << "an object with a bad field keeps what read";
    EXPECT_EQ(heroes[1].Level, 0);
    EXPECT_EQ(heroes[2].Id, "c");

    // Without an identity only what is no object at all is left out.
    LevelConfig level;
    // WaveConfig has no IdField, so the empty object is kept as a record of defaults, while the 7
    // is dropped.
    EXPECT_EQ(Read(R"({"Waves": [{"Count": 1}, 7, {}]})", level),
              std::vector<std::string>{"level.json: /Waves/1: expected an object; the element is left out"});
    ASSERT_EQ(level.Waves.size(), 2u);
    EXPECT_EQ(level.Waves[0].Count, 1);
    EXPECT_EQ(level.Waves[1].Count, 0);
}

TEST(RecordCodec, OptionalNullAndCustomCodecsRoundTrip)
{
    LevelConfig level;
    // Set beforehand so that the null has something to clear; with an empty optional the check
    // would prove nothing.
    level.BestScore = 7;
    EXPECT_TRUE(Read(R"({"BestScore": null, "Unlocked": null})", level).empty());
    EXPECT_FALSE(level.BestScore.has_value());
    EXPECT_EQ(level.Unlocked.value, -1) << "a custom reader sees null and decides";

    EXPECT_TRUE(Read(R"({"BestScore": 120, "Unlocked": "day-31"})", level).empty());
    EXPECT_EQ(level.BestScore, 120);
    EXPECT_EQ(level.Unlocked.value, 31);

    EXPECT_EQ(Read(R"({"BestScore": "high"})", level),
              std::vector<std::string>{"level.json: /BestScore: expected an integer"});
    // The failed read leaves the 120 from the read before it.
    EXPECT_EQ(level.BestScore, 120);
}

TEST(RecordCodec, CompactOutputFollowsDeclaredOrder)
{
    LevelConfig level;
    level.Name = "Émile's \"moon\"";
    // The second wave is all defaults and is still written in full: the writer leaves no field out
    // for being at its default.
    level.Waves = {{3, 0.5f, {1, 2}}, {}};
    level.Mode = Difficulty::Hard;
    level.Spawn = {1.0f, -2.5f, 0.0f};
    // Below the 32-bit range, as the flags on the next line are above the signed one, so a writer
    // that narrowed either number would be caught.
    level.Seed = -9000000000;
    level.Flags = 4000000000u;
    level.Hidden = true;
    level.Scale = 0.1;
    level.Unlocked.value = 12;

    const std::string expected =
        R"({"Name":"Émile's \"moon\"","Waves":[{"Count":3,"Delay":0.5,"Ids":[1,2]},{"Count":0,"Delay":1.5,"Ids":[]}],)"
        R"("BestScore":null,"Mode":"Hard","Spawn":[1.0,-2.5,0.0],"Facing":[0.0,0.0,0.0,1.0],"Seed":-9000000000,)"
        R"("Flags":4000000000,"Hidden":true,"Scale":0.1,"Unlocked":"day-12"})";
    EXPECT_EQ(WriteCompact(level), expected);

    // LevelConfig has no equality operator, so the round trip is judged by writing the second
    // record and comparing texts. Strict mode also proves that the written keys match the declared
    // names exactly.
    LevelConfig again;
    ReadContext context("level.json", ReadMode::Strict);
    // The streamed part runs only when the read has failed, so front() is not asked of an empty
    // list.
    ASSERT_TRUE(ReadRecord(expected, again, context)) << ErrorLines(context).front();
    EXPECT_EQ(WriteCompact(again), expected);
}

TEST(JsonText, BadUtf8IsReplacedRatherThanThrown)
{
    WaveConfig wave;
    // The byte 0xFF cannot occur in UTF-8. It comes out as the replacement character U+FFFD, whose
    // three bytes are EF BF BD; the JSON library's default would be to throw.
    EXPECT_EQ(WriteCompact(std::string("ab\xFF")), "\"ab\xEF\xBF\xBD\"");
    EXPECT_EQ(WriteCompact(wave), R"({"Count":0,"Delay":1.5,"Ids":[]})");
}

TEST(JsonText, InvalidTextIsReportedWithItsBytePosition)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // Bytes are counted from 1: in the first text the closing brace is the 11th. The empty text
    // fails at byte 1. A number overflow is reported without a position.
    const Case cases[] = {
        {R"({"Count": })", "level.json: /: invalid JSON at byte 11: syntax error while parsing value - "
                           "unexpected '}'; expected '[', "
                           "'{', or a literal"},
        {"",
         "level.json: /: invalid JSON at byte 1: syntax error while parsing value - unexpected end of input; "
         "expected '[', '{', or a literal"},
        {R"({"Count": 1e400})", "level.json: /: invalid JSON: number overflow parsing '1e400'"},
    };
    for (const Case& c : cases)
    {
        WaveConfig wave;
        // Differs from the default of 0, so the last check would notice a record that had been
        // reset before the text was found to be invalid.
        wave.Count = 5;
        EXPECT_EQ(Read(c.text, wave), std::vector<std::string>{c.error});
        EXPECT_EQ(wave.Count, 5);
    }
}
TEST(JsonText, NumbersBeyondADoubleCanSaturateInsteadOfFailingTheText)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    ReadContext context("progress.json");
    nlohmann::json json;
    // The last key contains an escaped quote followed by 1e400, so taking that quote for the end
    // of the text would change the key. Its value, 400 nines, has no exponent, which shows that a
    // plain run of digits beyond a double saturates too.
    ASSERT_TRUE(ParseJson(R"({"a": 1e400, "b": [-1E+400, 1e-400, 2], "c": "1e400", "d\"1e400": )" +
                              std::string(400, '9') + "}",
                          json, context, NumberOverflow::Saturate));
    EXPECT_EQ(json["a"].get<double>(), kMax);
    // Saturation keeps the sign, so -1E+400 becomes the lowest double; the capital E and the plus
    // sign are understood as well.
    EXPECT_EQ(json["b"][0].get<double>(), -kMax);
    EXPECT_EQ(json["b"][1].get<double>(), 0.0) << "underflow is the parser's business, and it takes it";
    EXPECT_EQ(json["b"][2], 2);
    EXPECT_EQ(json["c"], "1e400") << "texts are left alone";
    EXPECT_EQ(json["d\"1e400"].get<double>(), kMax) << "an escaped quote does not end a text";
    EXPECT_TRUE(context.Ok());

    // Saturating never makes invalid text valid, and the fault is the syntax error, not the number.
    for (const char* text : {"[01e400]", R"({"a": 1e400)", "[1e400x]", "[-01e400]"})
    {
        SCOPED_TRACE(text);
        // The four texts have a leading zero, an object left open, a stray letter after the
        // number, and a leading zero behind a minus sign. Each also holds an oversized number,
        // which must not be what gets reported.
        ReadContext failed("progress.json");
        nlohmann::json untouched = 5;
        EXPECT_FALSE(ParseJson(text, untouched, failed, NumberOverflow::Saturate));
        ASSERT_EQ(failed.Errors().size(), 1u);
        // The overflow message has no byte position, so this prefix already tells the two faults
        // apart.
        EXPECT_TRUE(failed.Errors()[0].message.starts_with("invalid JSON at byte ")) << failed.ErrorText();
        EXPECT_NE(failed.Errors()[0].message.find("syntax error"), std::string::npos) << failed.ErrorText();
        // A failed parse leaves the output as it was.
        EXPECT_EQ(untouched, 5);
    }
}

} // namespace

} // namespace engine
