/*
 * Each lookup yields a non-empty string or nullopt, so the resolver is a chain of early returns in
 * which the first usable candidate wins. A relative path from the command line or
 * STARBADGE_DATA_DIR is returned as given, so what it points to depends on the working directory.
 */
#include "engine/core/DataDir.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace engine
{
namespace
{
std::optional<std::string> NonEmptyEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
    {
        return std::nullopt;
    }
    return std::string(value);
}

std::optional<std::string> HomeDirectory()
{
    if (auto home = NonEmptyEnv("HOME"))
    {
        return home;
    }
    // Services and some sandboxes run without HOME; the account still has one.
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr && *entry->pw_dir != '\0')
    {
        // Copied out, because getpwuid returns shared storage that a later password lookup may
        // overwrite.
        return std::string(entry->pw_dir);
    }
    return std::nullopt;
}
} // namespace

std::filesystem::path ResolveDataDir(std::optional<std::string> cliDataDir)
{
    if (cliDataDir && !cliDataDir->empty())
    {
        return *cliDataDir;
    }
    if (auto dir = NonEmptyEnv("STARBADGE_DATA_DIR"))
    {
        return *dir;
    }
    // With "/data" the result is /data/starbadge; with "data" the search falls through to the home
    // directory.
    if (auto xdg = NonEmptyEnv("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute())
    {
        return std::filesystem::path(*xdg) / "starbadge";
    }
    if (auto home = HomeDirectory())
    {
        return std::filesystem::path(*home) / ".local" / "share" / "starbadge";
    }
    Log::Write("No home directory and no --data-dir: keeping player data in ./starbadge-data");
    return "starbadge-data";
}

} // namespace engine
