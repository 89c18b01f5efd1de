// Every input the fuzzers found a fault with is kept under tests/data/fuzz/<target>/ and replayed here
// through the same check the fuzz target runs, with the hand-made seeds of fuzz/seeds/<target>/, so
// the suite keeps each fault fixed without running a fuzzer. Under the asan preset a replay also
// catches the memory and undefined-behaviour faults the fuzzers saw.
#include "checks/FuzzChecks.h"
#include "checks/FuzzWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace fuzz
{
namespace
{

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir)
{
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(dir))
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir))
        {
            if (entry.is_regular_file())
            {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Names the target in gtest's messages instead of dumping its bytes.
void PrintTo(const FuzzTarget& target, std::ostream* out)
{
    *out << target.name;
}

namespace
{

class FuzzReplayTest : public ::testing::TestWithParam<FuzzTarget>
{
};

TEST_P(FuzzReplayTest, KeptCasesAndSeedsPassTheirCheck)
{
    Prepare();
    const FuzzTarget& target = GetParam();
    const std::filesystem::path source = STARBADGE_SOURCE_DIR;
    const auto kept = FilesIn(source / "tests" / "data" / "fuzz" / std::string(target.name));
    const auto seeds = FilesIn(source / "fuzz" / "seeds" / std::string(target.name));
    ASSERT_FALSE(seeds.empty()) << "every target starts from hand-made seeds";
    for (const auto* files : {&kept, &seeds})
    {
        for (const std::filesystem::path& file : *files)
        {
            SCOPED_TRACE(file.string());
            EXPECT_EQ(target.check(ReadFile(file)), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTarget, FuzzReplayTest,
                         ::testing::ValuesIn(FuzzTargets().begin(), FuzzTargets().end()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info)
                         { return std::string(info.param.name); });

} // namespace
} // namespace fuzz
