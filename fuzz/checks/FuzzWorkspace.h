#pragma once
// Scratch space for the fuzz checks: folders on a RAM disk when there is one (/dev/shm), since most
// loaders read files and the preferences store syncs every write, and a private copy of the shipped
// assets per check, into which a check writes its input as one more file. Made on first use and
// removed when the process ends normally (a crash leaves it for a look).
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace fuzz
{

class FuzzWorkspace
{
  public:
    static FuzzWorkspace& Get();

    ~FuzzWorkspace();
    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

    // The folder `name`, emptied now.
    std::filesystem::path FreshDir(std::string_view name);
    // A copy of the shipped assets for `name`, made once; what a check writes into it stays until it
    // writes the same file again.
    const std::filesystem::path& Assets(std::string_view name);

  private:
    FuzzWorkspace();

    std::filesystem::path root_;
    std::map<std::string, std::filesystem::path, std::less<>> assets_;
};

// Writes `text` as the file `path`, folders included.
void WriteFile(const std::filesystem::path& path, std::string_view text);
// The whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

} // namespace fuzz
