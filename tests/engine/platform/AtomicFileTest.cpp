/*
 * Checks that moving a file aside does not overwrite an earlier copy, that an atomic write
 * replaces the whole content or reports an error, and that the timestamp has the expected shape.
 */
#include "engine/platform/AtomicFile.h"

#include "engine/core/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

using testsupport::ReadText;

TEST(AtomicFile, MovingAsideNeverReplacesAnEarlierCopy)
{
    testsupport::TempDir temp;
    const fs::path file = temp.Path() / "save.json";
    std::ofstream(temp.Path() / "save.json.bad") << "first";
    std::ofstream(temp.Path() / "save.json.bad-2") << "second";
    std::ofstream(file) << "third";

    std::string error;
    // The names .bad and .bad-2 are taken, so the search for a free one goes on to .bad-3.
    auto moved = MoveAsideWithoutReplacing(file, ".bad", &error);
    ASSERT_TRUE(moved) << error;
    EXPECT_EQ(*moved, temp.Path() / "save.json.bad-3");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(ReadText(temp.Path() / "save.json.bad"), "first");
    EXPECT_EQ(ReadText(temp.Path() / "save.json.bad-2"), "second");
    EXPECT_EQ(ReadText(*moved), "third");

    EXPECT_FALSE(MoveAsideWithoutReplacing(file, ".bad", &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
}

TEST(AtomicFile, WriteReplacesTheWholeFileAndReportsFailures)
{
    testsupport::TempDir temp;
    const fs::path file = temp.Path() / "data.json";
    // Long first, then short: a write that only overwrote the start would leave the old tail
    // behind.
    ASSERT_EQ(WriteFileAtomically(file, "a long first version of the file", 0600), std::nullopt);
    ASSERT_EQ(WriteFileAtomically(file, "short", 0600), std::nullopt);
    EXPECT_EQ(ReadText(file), "short");
    EXPECT_FALSE(fs::exists(temp.Path() / "data.json.tmp"));

    // The parent directory does not exist, so the temporary file cannot be made, and the error
    // names that .tmp path rather than the target.
    auto error = WriteFileAtomically(temp.Path() / "missing" / "data.json", "x", 0600);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find((temp.Path() / "missing" / "data.json.tmp").string()), std::string::npos) << *error;
}

TEST(AtomicFile, TimestampLooksLikeUtcBasicFormat)
{
    EXPECT_TRUE(std::regex_match(UtcTimestampForFileName(), std::regex(R"(\d{8}T\d{6}Z)")));
}

} // namespace
} // namespace engine
