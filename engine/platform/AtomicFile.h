#pragma once
// Small POSIX file helpers for anything that keeps the player's data on disk.
//
// WriteFileAtomically replaces a file so that a crash or power cut at any
// moment leaves either the old or the new contents, never a mix: the data goes
// to "<path>.tmp" in the same directory, is fsynced, renamed over the target,
// and the directory is fsynced so the rename itself is durable. One writer per
// target is assumed (the temp name is fixed so a crash leaves no litter).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine
{

struct FileReadResult
{
    enum class Status
    {
        Ok,
        NotFound,
        Error,
    };
    Status status = Status::Error;
    std::string contents; // Ok only
    std::string error;    // Error only: names the path and the system's reason
};

// Reads the whole file. A missing file is NotFound, not an error.
FileReadResult ReadWholeFile(const std::filesystem::path& path);

// Creates `dir` and any missing parents, each new one with `mode`.
// Returns an error text naming the directory, or nothing on success.
std::optional<std::string> CreateDirectories(const std::filesystem::path& dir, mode_t mode);

// Atomically and durably replaces `path` with `contents`; the new file has
// `mode` (the umask may only narrow it). Returns an error text or nothing.
std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                               mode_t mode);

// Moves `path` to the first free name of "<path><suffix>", "<path><suffix>-2",
// "<path><suffix>-3", ... without ever replacing an existing file. Returns the
// new path, or nothing with `error` set.
std::optional<std::filesystem::path> MoveAsideWithoutReplacing(const std::filesystem::path& path,
                                                               std::string_view suffix, std::string* error);

// "20261222T231500Z" for the current UTC time; used to name moved-aside files.
std::string UtcTimestampForFileName();

} // namespace engine
