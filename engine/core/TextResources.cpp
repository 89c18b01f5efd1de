/*
 * Finds and reads JSON text files by plain name under an assets root. Load checks the name before
 * PathOf builds the path, then reads the whole file; every failure goes through Report and returns
 * an empty optional. PathOf itself checks nothing, so a direct caller must supply a plain name.
 */
#include "engine/core/TextResources.h"

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

#include <cstdlib>

namespace engine
{
namespace
{
// Why a name is refused, or nullptr when it is fine.
const char* NameFault(std::string_view name)
{
    if (name.empty())
    {
        return "the name is empty";
    }
    if (name == "." || name == "..")
    {
        return "the name is a directory reference";
    }
    // The explicit length 3 keeps the NUL in the search set; without it the view would end at the
    // NUL and hold only the two separators.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos)
    {
        return "the name holds a path separator or NUL; resources are plain names";
    }
    return nullptr;
}

void Report(std::string* error, std::string message)
{
    // Written only on failure: after a successful Load the caller's string still holds whatever it
    // held before.
    if (error)
    {
        *error = std::move(message);
    }
    else
    {
        Log::Write(message);
    }
}
} // namespace

TextResources::TextResources(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

std::filesystem::path TextResources::PathOf(std::string_view name) const
{
    // The suffix is appended as text, so a name with a dot keeps it: "a.b" becomes "a.b.json".
    return root_ / "resources" / (std::string(name) + ".json");
}

std::optional<std::string> TextResources::Load(std::string_view name, std::string* error) const
{
    if (const char* fault = NameFault(name))
    {
        Report(error, fmt::format("Text resource \"{}\" refused: {}", name, fault));
        return std::nullopt;
    }
    std::filesystem::path path = PathOf(name);
    FileReadResult read = ReadWholeFile(path);
    switch (read.status)
    {
    case FileReadResult::Status::Ok:
        return std::move(read.contents);
    case FileReadResult::Status::NotFound:
        Report(error, fmt::format("Text resource \"{}\" not found: no file {}", name, path.string()));
        return std::nullopt;
    case FileReadResult::Status::Error:
        // Leaves the switch for the shared report below, which passes on the reader's own error
        // text.
        break;
    }
    Report(error, fmt::format("Text resource \"{}\": {}", name, read.error));
    return std::nullopt;
}

std::filesystem::path DefaultAssetDir()
{
    const char* fromEnv = std::getenv("STARBADGE_ASSETS");
    if (fromEnv != nullptr && *fromEnv != '\0')
    {
        return fromEnv;
    }
    return STARBADGE_ASSET_DIR;
}

} // namespace engine
