/*
 * Gives each fuzzing process one scratch root, with folders that are emptied on request and asset
 * copies that are made once and then reused.
 */
#include "FuzzWorkspace.h"

#include "engine/core/TextResources.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace fuzz
{

namespace
{
std::filesystem::path ScratchBase()
{
    // Passing an error code makes a missing folder read as false instead of throwing.
    std::error_code error;
    const std::filesystem::path shm = "/dev/shm";
    if (std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0)
    {
        return shm;
    }
    return std::filesystem::temp_directory_path();
}
} // namespace

FuzzWorkspace& FuzzWorkspace::Get()
{
    static FuzzWorkspace workspace;
    return workspace;
}

// The process id keeps parallel runs apart, and clearing the root first drops leftovers from an
// earlier process with the same id.
FuzzWorkspace::FuzzWorkspace() : root_(ScratchBase() / ("starbadge-fuzz-" + std::to_string(::getpid())))
{
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
}

FuzzWorkspace::~FuzzWorkspace()
{
    // The error is swallowed because an exception leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path FuzzWorkspace::FreshDir(std::string_view name)
{
    const std::filesystem::path dir = root_ / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

const std::filesystem::path& FuzzWorkspace::Assets(std::string_view name)
{
    // The map's transparent comparison lets a string_view be looked up without building a string.
    if (auto found = assets_.find(name); found != assets_.end())
    {
        return found->second;
    }
    const std::filesystem::path dir = root_ / (std::string(name) + "-assets");
    std::filesystem::remove_all(dir);
    std::filesystem::copy(engine::DefaultAssetDir(), dir, std::filesystem::copy_options::recursive);
    // Map entries stay put when others are added, so the returned reference remains valid for
    // later calls.
    return assets_.emplace(std::string(name), dir).first->second;
}

void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the input's bytes unchanged, and truncating removes the tail of a longer
    // earlier input.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace fuzz
