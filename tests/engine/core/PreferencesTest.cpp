/*
 * Runs Preferences against real files in a temporary directory, and ResolveDataDir against chosen
 * environment variables. Setters change memory and mark the store dirty; Flush or the destructor
 * then replaces preferences.json as a whole, by way of a temp file. Tests usually prove that a
 * value reached the disk by opening a second instance on the same directory, because the first
 * could answer from memory. Loading happens in the constructor, so damaged files and the log
 * capture must be in place before the instance is made. The longest test forks a writer, kills it
 * in its save loop and checks the file it leaves.
 */
#include "engine/core/Preferences.h"

#include "engine/core/DataDir.h"
#include "engine/core/Log.h"
#include "engine/core/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <climits>
#include <fstream>
#include <iostream>
#include <pwd.h>
#include <random>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

using testsupport::ReadText;

void WriteText(const fs::path& path, const std::string& text)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // text can be read back at once. An existing file keeps its inode and mode.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

mode_t ModeOf(const fs::path& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // The mask drops the file type and keeps the permission, set-id and sticky bits, so the result
    // compares directly with values such as 0600. If stat failed, info is still zero and the
    // result is 0.
    return info.st_mode & 07777;
}

// Tells a replaced file from one rewritten in place: a rename puts another inode at the path,
// while writing into the file keeps the old one.
ino_t InodeOf(const fs::path& path)
{
    struct stat info
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// The directory's order is unspecified, so callers check the size before they use the first entry.
std::vector<fs::path> CorruptFilesIn(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
    {
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-"))
        {
            found.push_back(entry.path());
        }
    }
    return found;
}

class PreferencesTest : public ::testing::Test
{
  protected:
    fs::path File() const { return temp_.Path() / "preferences.json"; }
    const fs::path& Dir() const { return temp_.Path(); }

    // GoogleTest builds a new fixture for each test, so no test sees files left by another.
    testsupport::TempDir temp_;
};

TEST_F(PreferencesTest, ValuesSurviveANewInstanceAndTheFileIsPlainJson)
{
    // Holds characters that JSON must escape, and one three-byte UTF-8 character that has to come
    // back byte for byte.
    const std::string tricky = "quote \" backslash \\ newline \n tab \t snow \xE2\x9D\x84";
    {
        Preferences prefs(Dir());
        prefs.SetString("name", tricky);
        prefs.SetString("empty", "");
        prefs.SetString("VH_PROGRESS", R"({"Energy":5,"Heroes":[]})");
        prefs.SetInt("TutorialCompleted", 1);
        prefs.SetInt("min", INT64_MIN);
        // A detour through double would be caught here: the nearest double to INT64_MAX is
        // 9223372036854775808, one too many.
        prefs.SetInt("max", INT64_MAX);
        prefs.SetInt("negative", -1);
        // No Flush: the destructor writes.
    }
    Preferences prefs(Dir());
    EXPECT_EQ(prefs.GetString("name"), tricky);
    EXPECT_TRUE(prefs.HasKey("empty"));
    // A stored empty string counts as a value, so the fallback must not be used.
    EXPECT_EQ(prefs.GetString("empty", "fallback"), "");
    EXPECT_EQ(prefs.GetString("VH_PROGRESS"), R"({"Energy":5,"Heroes":[]})");
    EXPECT_EQ(prefs.GetInt("TutorialCompleted"), 1);
    EXPECT_EQ(prefs.GetInt("min"), INT64_MIN);
    EXPECT_EQ(prefs.GetInt("max"), INT64_MAX);
    EXPECT_EQ(prefs.GetInt("negative"), -1);
    EXPECT_FALSE(prefs.IsDirty());

    // Kinds are strict and missing keys give the default.
    EXPECT_EQ(prefs.GetString("TutorialCompleted", "none"), "none");
    EXPECT_EQ(prefs.GetInt("name", 17), 17);
    EXPECT_FALSE(prefs.HasKey("missing"));
    EXPECT_EQ(prefs.GetString("missing", "dflt"), "dflt");
    EXPECT_EQ(prefs.GetInt("missing", -9), -9);

    // A tool reading the file sees strings as strings and integers as integers.
    nlohmann::json document = nlohmann::json::parse(ReadText(File()));
    ASSERT_TRUE(document.is_object());
    EXPECT_EQ(document.size(), 7u);
    EXPECT_EQ(document["name"], tricky);
    EXPECT_EQ(document["TutorialCompleted"], 1);
    // The value looks like a JSON object but was set as text, so it must be stored as a quoted
    // string and not as a nested object.
    EXPECT_TRUE(document["VH_PROGRESS"].is_string());
    EXPECT_EQ(document["min"].get<int64_t>(), INT64_MIN);
}

TEST_F(PreferencesTest, ChangingAKindReplacesTheValue)
{
    Preferences prefs(Dir());
    prefs.SetInt("key", 5);
    prefs.SetString("key", "five");
    EXPECT_EQ(prefs.GetString("key"), "five");
    // A key holds one kind at a time: after the string is set, the old 5 is gone and the integer
    // getter gives its default.
    EXPECT_EQ(prefs.GetInt("key", -1), -1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(Preferences(Dir()).GetString("key"), "five");
}

TEST_F(PreferencesTest, ManyChangesCostOneWriteAtFlush)
{
    Preferences prefs(Dir());
    prefs.SetInt("counter", 0);
    ASSERT_TRUE(prefs.Flush());
    const std::string before = ReadText(File());
    // Text and inode are both recorded, so a rewrite with identical content would be noticed too.
    const ino_t inodeBefore = InodeOf(File());

    for (int i = 1; i <= 100; ++i)
    {
        prefs.SetInt("counter", i);
        // Cycles through key0 to key6. The last i divisible by 7 is 98, which is the value
        // expected for key0 below.
        prefs.SetString("key" + std::to_string(i % 7), std::to_string(i));
    }
    prefs.DeleteKey("key3");
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(ReadText(File()), before) << "Set and Delete must not touch the disk";
    EXPECT_EQ(InodeOf(File()), inodeBefore);

    ASSERT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_NE(InodeOf(File()), inodeBefore) << "the file is replaced by rename";
    nlohmann::json document = nlohmann::json::parse(ReadText(File()));
    EXPECT_EQ(document["counter"], 100);
    EXPECT_EQ(document["key0"], "98");
    EXPECT_FALSE(document.contains("key3"));
    EXPECT_FALSE(fs::exists(Dir() / "preferences.json.tmp"));

    // With nothing changed, Flush leaves the file alone: an edit made by hand
    // while the game runs survives a clean frame.
    WriteText(File(), "{\"edited\": \"by hand\"}");
    // Dirtiness is judged against memory, not the file: the store still holds 100 from the loop,
    // although the hand edit removed the counter from disk.
    prefs.SetInt("counter", 100); // same value, same kind
    prefs.DeleteKey("never-there");
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(ReadText(File()), "{\"edited\": \"by hand\"}");
}

TEST_F(PreferencesTest, DeletesAreStored)
{
    {
        Preferences prefs(Dir());
        prefs.SetInt("a", 1);
        prefs.SetString("b", "two");
        prefs.SetInt("c", 3);
        ASSERT_TRUE(prefs.Flush());
        // The flush above has put b on disk, so the delete has to reach the file as well. The
        // destructor writes it, as no Flush follows.
        prefs.DeleteKey("b");
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_TRUE(prefs.IsDirty());
    }
    {
        Preferences prefs(Dir());
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("a"), 1);
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.HasKey("c"));
    }
    Preferences prefs(Dir());
    EXPECT_FALSE(prefs.HasKey("a"));
    EXPECT_FALSE(prefs.HasKey("c"));
    // Clearing the store leaves a file with an empty object; the file itself is not removed.
    EXPECT_EQ(nlohmann::json::parse(ReadText(File())), nlohmann::json::object());
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.IsDirty()) << "clearing an empty store changes nothing";
}

// With umask 0 only our own modes narrow the permissions, so a file created
// 0644 or a directory created 0755 would show here.
TEST_F(PreferencesTest, FileIsPrivateAndMissingDirectoriesAreCreatedPrivate)
{
    const mode_t oldMask = ::umask(0);
    // Two levels are missing, so the mode of the intermediate directory is checked along with that
    // of the last one.
    const fs::path nested = Dir() / "share" / "starbadge";
    {
        Preferences prefs(nested);
        EXPECT_FALSE(fs::exists(Dir() / "share")) << "nothing is created before a write";
        prefs.SetInt("x", 1);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_EQ(ModeOf(Dir() / "share"), 0700u);
    EXPECT_EQ(ModeOf(nested), 0700u);
    EXPECT_EQ(ModeOf(nested / "preferences.json"), 0600u);

    // A file left readable by someone else, and a temp file left by a crash,
    // come out private after the next write.
    ::chmod((nested / "preferences.json").c_str(), 0644);
    // Opening an existing file keeps its mode, even when it is truncated, so asking for 0600 at
    // creation would not be enough to narrow this leftover.
    WriteText(nested / "preferences.json.tmp", "half a file");
    ::chmod((nested / "preferences.json.tmp").c_str(), 0666);
    {
        Preferences prefs(nested);
        EXPECT_EQ(prefs.GetInt("x"), 1);
        // The value has to differ from the stored 1, or Flush would find nothing to write and the
        // modes would stay as they are.
        prefs.SetInt("x", 2);
        ASSERT_TRUE(prefs.Flush());
    }
    ::umask(oldMask);
    EXPECT_EQ(ModeOf(nested / "preferences.json"), 0600u);
    EXPECT_FALSE(fs::exists(nested / "preferences.json.tmp"));
    EXPECT_EQ(Preferences(nested).GetInt("x"), 2);
}

struct CorruptCase
{
    const char* name;
    std::string contents;
    const char* fault; // fragment of the log line
};

// Joins the temporary directory helpers of the fixture with GetParam, so each damaged file gets a
// directory of its own.
class PreferencesCorruptFile : public PreferencesTest, public ::testing::WithParamInterface<CorruptCase>
{
};

TEST_P(PreferencesCorruptFile, IsMovedAsideIntactAndTheStoreStartsEmpty)
{
    const CorruptCase& param = GetParam();
    WriteText(File(), param.contents);
    LogCapture log;
    {
        Preferences prefs(Dir());
        // Nothing is salvaged from a corrupt file: the KeyTwice case holds a valid "a": 1, and
        // even that must be absent.
        EXPECT_FALSE(prefs.HasKey("a"));
        EXPECT_FALSE(prefs.IsDirty());
        // Makes the store dirty so that the destructor writes a new preferences.json beside the
        // file that was moved aside.
        prefs.SetString("fresh", "start");
    }
    // The capture covers loading and the destructor's save, so this also shows that the save
    // logged nothing.
    ASSERT_EQ(log.Lines().size(), 1u) << "one line per corrupt file";
    const std::string line = log.Lines()[0];
    EXPECT_NE(line.find(File().string()), std::string::npos) << line;
    EXPECT_NE(line.find(param.fault), std::string::npos) << line;

    std::vector<fs::path> moved = CorruptFilesIn(Dir());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_TRUE(std::regex_match(moved[0].filename().string(),
                                 std::regex(R"(preferences\.json\.corrupt-\d{8}T\d{6}Z)")))
        << moved[0];
    EXPECT_NE(line.find(moved[0].string()), std::string::npos) << "the log says where it went: " << line;
    EXPECT_EQ(ReadText(moved[0]), param.contents);
    EXPECT_EQ(Preferences(Dir()).GetString("fresh"), "start");
}

// Three cases fail in the parser. Array and String are valid JSON with the wrong top level, and
// KeyTwice is valid too, but a plain parse would keep just one of the two values.
INSTANTIATE_TEST_SUITE_P(
    Files, PreferencesCorruptFile,
    ::testing::Values(CorruptCase{"Empty", "", "parse error"},
                      CorruptCase{"Truncated", "{\"a\": \"half", "parse error"},
                      CorruptCase{"NotJson", "a=1\nb=2\n", "parse error"},
                      CorruptCase{"Array", "[{\"a\": 1}]", "expected a JSON object, found array"},
                      CorruptCase{"String", "\"a\"", "expected a JSON object, found string"},
                      // The second, empty progress would silently replace the first.
                      CorruptCase{"KeyTwice", "{\"VH_PROGRESS\": \"{\\\"Coins\\\":5}\", \"a\": 1, \"VH_PROGRESS\": \"{}\"}",
                                  "the key at /VH_PROGRESS appears twice"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, WrongKindsAreDroppedAndTheGoodKeysKept)
{
    // Sits on the limits: big is INT64_MAX, the largest integer kept; huge is 2^64 - 1, which fits
    // an unsigned 64-bit integer but not a signed one; 1e400 is beyond the range of a double.
    const std::string original = R"({
  "name": "Ada",
  "count": 3,
  "big": 9223372036854775807,
  "flag": true,
  "ratio": 0.5,
  "huge": 18446744073709551615,
  "nested": {"x": 1},
  "nothing": null,
  "overflow": 1e400
})";
    WriteText(File(), original);
    LogCapture log;
    Preferences prefs(Dir());

    EXPECT_EQ(prefs.GetString("name"), "Ada");
    EXPECT_EQ(prefs.GetInt("count"), 3);
    EXPECT_EQ(prefs.GetInt("big"), INT64_MAX);
    // Wrong kinds are not converted: true does not become 1, and 0.5 is not rounded.
    for (const char* dropped : {"flag", "ratio", "huge", "nested", "nothing", "overflow"})
    {
        EXPECT_FALSE(prefs.HasKey(dropped)) << dropped;
    }

    ASSERT_EQ(log.Count(File().string()), 1u);
    // One line has to name all six dropped keys, so the loop below searches this same string each
    // time.
    const std::string line = log.Lines()[0];
    for (const char* named : {"\"flag\" is boolean", "\"ratio\" is a number that is not an integer",
                              "\"huge\" is an integer too large", "\"nested\" is object",
                              "\"nothing\" is null", "\"overflow\" is a number too large to hold"})
    {
        EXPECT_NE(line.find(named), std::string::npos) << named << " in " << line;
    }

    // The original is kept for repair, and the cleaned file is already on disk.
    std::vector<fs::path> moved = CorruptFilesIn(Dir());
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(ReadText(moved[0]), original);
    // Loading has already written the cleaned store, so the instance is clean without a call to
    // Flush.
    EXPECT_FALSE(prefs.IsDirty());
    nlohmann::json cleaned = nlohmann::json::parse(ReadText(File()));
    // Comparing parsed documents leaves key order and spacing free.
    EXPECT_EQ(cleaned, nlohmann::json::parse(R"({"name": "Ada", "count": 3, "big": 9223372036854775807})"));
}

// Unlike a corrupt file, one that cannot be read has unknown contents. It is therefore neither
// moved aside nor replaced, and the store keeps its changes in memory.
TEST_F(PreferencesTest, UnreadableFileIsNeverSavedOver)
{
    // A directory in the file's place reads as an I/O error, even for root.
    fs::create_directory(File());
    LogCapture log;
    Preferences prefs(Dir());
    EXPECT_EQ(log.Count(File().string()), 1u);
    prefs.SetInt("x", 1);
    EXPECT_FALSE(prefs.Flush());
    // The second call must fail like the first; a refusal that lasted for one call would let the
    // next frame save over the file.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(log.Count("could not save: the file on disk could not be read"), 1u) << "said once, not every frame";
    EXPECT_TRUE(fs::is_directory(File()));
    EXPECT_TRUE(CorruptFilesIn(Dir()).empty());
}

TEST_F(PreferencesTest, FailedWriteIsLoggedOnceAndRetried)
{
    const fs::path blocked = Dir() / "data";
    // A regular file where the directory should be blocks the save for root as well, which
    // permission bits would not do.
    WriteText(blocked, "a file where the data directory should be");
    LogCapture log;
    Preferences prefs(blocked);
    prefs.SetInt("x", 7);
    // Each pass stands for a frame that tries the save again. All five fail, yet the log gets one
    // line.
    for (int frame = 0; frame < 5; ++frame)
    {
        EXPECT_FALSE(prefs.Flush());
    }
    EXPECT_TRUE(prefs.IsDirty());
    EXPECT_EQ(log.Count("could not save"), 1u);
    EXPECT_EQ(log.Count(blocked.string()), 1u);

    // A second cause is said once too, and the first is not said again when it comes back.
    fs::remove(blocked);
    // A file cannot be renamed over a directory, so the save now fails for a different cause.
    fs::create_directories(blocked / "preferences.json" / "in the way");
    EXPECT_FALSE(prefs.Flush());
    EXPECT_FALSE(prefs.Flush());
    fs::remove_all(blocked);
    WriteText(blocked, "a file again");
    // Brings the first cause back. It has now failed 5 + 1 = 6 times and the second cause 2 times,
    // 8 in all, with one log line for each cause.
    EXPECT_FALSE(prefs.Flush());
    EXPECT_EQ(log.Count("could not save"), 2u);
    ASSERT_EQ(prefs.SaveFailures().size(), 2u);
    EXPECT_EQ(prefs.SaveFailures()[0].count, 6u);
    EXPECT_EQ(prefs.SaveFailures()[1].count, 2u);
    EXPECT_EQ(prefs.FailedSaveCount(), 8u);

    // With the obstacle gone, the next Flush creates the directory and writes the 7 that stayed in
    // memory through all the failures.
    fs::remove(blocked);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.IsDirty());
    EXPECT_EQ(Preferences(blocked).GetInt("x"), 7);
}

// A storage that must be told to keep what was written (the browser's IndexedDB) is told after each
// change to the data directory and only then: a real write, a file moved aside; not a flush that had
// nothing to write, nor one that failed.
TEST_F(PreferencesTest, DiskChangesCountWhatReachedTheDataDirectory)
{
    Preferences prefs(Dir());
    EXPECT_EQ(prefs.DiskChanges(), 0u) << "no file yet: loading changed nothing";
    prefs.SetInt("x", 1);
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.DiskChanges(), 1u);
    ASSERT_TRUE(prefs.Flush());
    prefs.SetInt("x", 1); // same value
    ASSERT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.DiskChanges(), 1u) << "a clean flush writes nothing";

    const fs::path blocked = Dir() / "blocked";
    WriteText(blocked, "a file where the data directory should be");
    LogCapture log;
    Preferences failing(blocked);
    failing.SetInt("x", 2);
    EXPECT_FALSE(failing.Flush());
    EXPECT_EQ(failing.DiskChanges(), 0u) << "a failed write reached nothing";

    WriteText(File(), "{not json");
    // The count starts at 0 for each instance. Here the move is the one change, since the store is
    // empty and there is nothing to write.
    EXPECT_EQ(Preferences(Dir()).DiskChanges(), 1u) << "the bad file was moved aside";
    WriteText(File(), R"({"good": 1, "bad": [2]})");
    // Two changes: the original is moved aside, then a file holding just "good" is written.
    EXPECT_EQ(Preferences(Dir()).DiskChanges(), 2u) << "moved aside, then the good keys written";
}

// The writer is killed at random moments in the middle of its save loop. Every
// save replaces the whole state (a counter, the counter as text and a trail
// whose length and content depend on it), so any torn or mixed write shows up
// as a parse error or a mismatch. The counter never goes backwards: a kill
// leaves the old or the new state.
namespace
{
// Repeats the counter counter % 1000 times: 3 gives "3,3,3,", 1002 gives "1002,1002," and 1000
// gives an empty text. The length changes with each save, so leftovers of a longer state would
// show.
std::string TrailFor(int64_t counter)
{
    std::string trail;
    const std::string piece = std::to_string(counter) + ",";
    for (int64_t i = 0; i < counter % 1000; ++i)
    {
        trail += piece;
    }
    return trail;
}

// Signals on `ready` once loaded, so the parent's random delay starts inside
// the save loop and not in process start-up (slow under ASan).
[[noreturn]] void WriteUntilKilled(const fs::path& dir, int ready)
{
    Preferences prefs(dir);
    // Carries on from the state the last killed writer left, so the counter grows across all the
    // children and the parent can demand that it never falls.
    int64_t counter = prefs.GetInt("counter", 0);
    const char byte = 'r';
    // On failure the child leaves through _exit, which skips destructors and the exit handlers
    // copied from the test process. The codes 5 and 4 tell the parent whether the signal or a save
    // failed.
    if (::write(ready, &byte, 1) != 1)
    {
        ::_exit(5);
    }
    for (;;)
    {
        ++counter;
        // These three values must change together before Flush; the parent recomputes echo and
        // trail from the counter to detect a mix of two states.
        prefs.SetInt("counter", counter);
        prefs.SetString("echo", std::to_string(counter));
        prefs.SetString("trail", TrailFor(counter));
        if (!prefs.Flush())
        {
            ::_exit(4);
        }
    }
}
} // namespace

TEST_F(PreferencesTest, KilledWriterAlwaysLeavesAWholeFile)
{
    constexpr int kKills = 200;
    // Under a loaded machine a run of 200 can fall short of evidence; keep
    // killing (up to a bound) until both kinds of kill have been seen enough.
    constexpr int kMaxKills = 5 * kKills;
    // The fixed seed repeats the same delays, but where in a save each kill lands still depends on
    // scheduling.
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<int> sleepMicros(0, 5000);
    int64_t lastCounter = 0;
    int advanced = 0;
    int killedMidSave = 0;
    const auto started = std::chrono::steady_clock::now();
    int kill = 0;
    // Runs at least 200 kills, then goes on until both counts have reached 20, and stops at 1000
    // in any case.
    for (; kill < kMaxKills && (kill < kKills || advanced < kKills / 10 || killedMidSave < kKills / 10);
         ++kill)
    {
        // Each child gets a new pipe, so a byte from an earlier writer cannot be mistaken for its
        // signal.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1) << "fork failed";
        if (child == 0)
        {
            ::close(ready[0]);
            // Does not return, so the child cannot fall through into the parent's half of the
            // loop.
            WriteUntilKilled(Dir(), ready[1]);
        }
        ::close(ready[1]);
        char byte = 0;
        ssize_t got;
        // The parent has closed its own write end, so if the child dies before signalling, read
        // returns 0 and does not block. A read interrupted by a signal is repeated.
        while ((got = ::read(ready[0], &byte, 1)) < 0 && errno == EINTR)
        {
        }
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(sleepMicros(rng)));
        // The :: is needed because the loop counter hides the function's name. A child that has
        // already exited but has not been waited for can still be signalled, so the status below
        // is what shows an early exit.
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        // Waiting comes before any look at the files, so the writer is certainly gone and nothing
        // changes during the checks. It also reaps the child before the assertions on got and
        // status can end the test.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_EQ(got, 1) << "the writer died before loading, at kill " << kill;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself (exit " << WEXITSTATUS(status) << ") at kill " << kill;

        // A temp file left behind means the kill landed inside a save.
        killedMidSave += fs::exists(Dir() / "preferences.json.tmp") ? 1 : 0;
        // The file may be missing only until a first save has been seen; after that, replacing it
        // by rename must leave either the old or the new one at the path.
        if (!fs::exists(File()))
        {
            ASSERT_EQ(lastCounter, 0) << "the file vanished after a save, at kill " << kill;
            continue;
        }
        const std::string text = ReadText(File());
        nlohmann::json document;
        ASSERT_NO_THROW(document = nlohmann::json::parse(text)) << "torn file at kill " << kill << ":\n"
                                                                << text;
        ASSERT_TRUE(document.is_object());
        // Indexing a missing key gives null here, so a file without a counter fails at this line
        // and its text is printed.
        ASSERT_TRUE(document["counter"].is_number_integer()) << text;
        const int64_t counter = document["counter"].get<int64_t>();
        ASSERT_EQ(document["echo"], std::to_string(counter)) << "mixed state at kill " << kill;
        ASSERT_EQ(document["trail"], TrailFor(counter)) << "mixed state at kill " << kill;
        // Equal is allowed: a kill may land before the child finishes its first save, and then the
        // earlier state is still there.
        ASSERT_GE(counter, lastCounter) << "a kill rolled the file back past a finished save";
        advanced += counter > lastCounter ? 1 : 0;
        lastCounter = counter;
        // Each writer loads what the previous kill left, and would have moved it aside if it had
        // found it damaged.
        ASSERT_TRUE(CorruptFilesIn(Dir()).empty()) << "a writer found a corrupt file at kill " << kill;
    }
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The bounds are loose so a slow machine or ASan passes, but a writer
    // that never got to save, or kills that never hit a save, prove nothing.
    EXPECT_GE(advanced, kKills / 10) << "saves finished between only " << advanced << " of " << kill
                                     << " kills";
    EXPECT_GE(killedMidSave, kKills / 10) << "only " << killedMidSave << " kills landed inside a save";
    std::cout << "[ info ] " << lastCounter << " saves, " << advanced << " of " << kill
              << " kills after progress, " << killedMidSave << " inside a save, " << seconds << " s\n";
}

// In the optional fields nullopt means not set at all, while an empty string means set to nothing.
// Both must be passed over, and the cases try them separately.
struct DataDirCase
{
    const char* name;
    std::optional<std::string> cli;
    std::optional<std::string> dataDirEnv;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected; // "<passwd>" stands for the account's home directory
};

class ResolveDataDirTest : public ::testing::TestWithParam<DataDirCase>
{
};

TEST_P(ResolveDataDirTest, PicksTheFirstSourceThatIsSet)
{
    const DataDirCase& param = GetParam();
    // All three variables are given a state in every case, so the environment of whoever runs the
    // tests does not decide the result. The objects are named so that they last until the end of
    // the test.
    test::ScopedEnv dataDir("STARBADGE_DATA_DIR", param.dataDirEnv);
    test::ScopedEnv xdg("XDG_DATA_HOME", param.xdgDataHome);
    test::ScopedEnv home("HOME", param.home);

    std::string expected = param.expected;
    if (expected.starts_with("<passwd>"))
    {
        const passwd* entry = ::getpwuid(::getuid());
        ASSERT_NE(entry, nullptr);
        // The marker is 8 characters long, so substr(8) keeps the rest, such as
        // "/.local/share/starbadge". The account's home differs between machines and has to be
        // looked up at run time.
        expected = std::string(entry->pw_dir) + expected.substr(8);
    }
    EXPECT_EQ(ResolveDataDir(param.cli), fs::path(expected));
}

// Most cases also set the lower-ranked sources, so a wrong order would give a different path. The
// command line and STARBADGE_DATA_DIR are used as they stand, XDG_DATA_HOME gets "starbadge"
// appended, and a home directory gets ".local/share/starbadge".
INSTANTIATE_TEST_SUITE_P(
    Order, ResolveDataDirTest,
    ::testing::Values(
        DataDirCase{"CommandLineWins", "/cli", "/env", "/xdg", "/home/p", "/cli"},
        DataDirCase{"EmptyCommandLineIgnored", "", "/env", "/xdg", "/home/p", "/env"},
        DataDirCase{"EnvironmentBeforeXdg", std::nullopt, "/env", "/xdg", "/home/p", "/env"},
        DataDirCase{"EmptyEnvironmentIgnored", std::nullopt, "", "/xdg", "/home/p", "/xdg/starbadge"},
        DataDirCase{"XdgDataHome", std::nullopt, std::nullopt, "/xdg", "/home/p", "/xdg/starbadge"},
        DataDirCase{"RelativeXdgIgnored", std::nullopt, std::nullopt, "rel/xdg", "/home/p",
                    "/home/p/.local/share/starbadge"},
        DataDirCase{"Home", std::nullopt, std::nullopt, std::nullopt, "/home/p",
                    "/home/p/.local/share/starbadge"},
        DataDirCase{"NoHomeUsesTheAccount", std::nullopt, std::nullopt, "", std::nullopt,
                    "<passwd>/.local/share/starbadge"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace engine
