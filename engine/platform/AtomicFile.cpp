/*
 * POSIX file helpers that read a file whole, create a directory chain, replace a file's contents
 * in one step and move a file aside under a free name. Failures come back as text built from
 * errno, never as a half-finished result presented as success. The replacing path depends on its
 * order: write a temp file, sync it, close it, rename it, then sync the directory.
 */
#include "engine/platform/AtomicFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
std::string Reason(int err)
{
    return std::strerror(err);
}

// Closes on scope exit; the explicit Close() reports the error close() can
// return (on some file systems that is where a failed write surfaces).
class FileDescriptor
{
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
        {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor twice, and the second close could hit a file opened
    // in between.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }
    int Close()
    {
        int fd = fd_;
        // Cleared before closing, so the destructor does not close the number again even when
        // close() reports an error.
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

  private:
    int fd_;
};

// Returns 0 or an errno value. write() may accept only part of the data: if it takes 4096 of 10000
// bytes, the loop goes on with the remaining 5904.
int WriteAll(int fd, std::string_view data)
{
    while (!data.empty())
    {
        ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0)
        {
            // A signal arrived before anything was written, so the same bytes are tried again.
            if (errno == EINTR)
            {
                continue;
            }
            return errno;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

std::filesystem::path DirectoryOf(const std::filesystem::path& path)
{
    std::filesystem::path dir = path.parent_path();
    // A bare file name has an empty parent, which open() would reject; "." names the same
    // directory.
    return dir.empty() ? std::filesystem::path(".") : dir;
}
} // namespace

// A missing file gets its own status, so callers can tell it from one that exists but cannot be
// read. Other failures fill in `error`, and Ok is set only after end of file.
FileReadResult ReadWholeFile(const std::filesystem::path& path)
{
    FileReadResult result;
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid())
    {
        // Saved at once, because later library calls may overwrite errno.
        int err = errno;
        // ENOTDIR: a file sits where a parent directory should be, so this
        // file cannot exist either.
        if (err == ENOENT || err == ENOTDIR)
        {
            result.status = FileReadResult::Status::NotFound;
            return result;
        }
        result.error = fmt::format("cannot open {}: {}", path.string(), Reason(err));
        return result;
    }
    char buffer[16384];
    for (;;)
    {
        ssize_t got = ::read(fd.Get(), buffer, sizeof buffer);
        if (got < 0)
        {
            if (errno == EINTR)
            {
                continue;
            }
            result.error = fmt::format("cannot read {}: {}", path.string(), Reason(errno));
            // Drops the part already read, so a failed read never hands back a truncated file.
            result.contents.clear();
            return result;
        }
        if (got == 0)
        {
            break;
        }
        result.contents.append(buffer, static_cast<size_t>(got));
    }
    result.status = FileReadResult::Status::Ok;
    return result;
}

// Grows the path one part at a time: "a/b/c" makes a, then a/b, then a/b/c. Returns nullopt on
// success; directories that already exist keep their mode.
std::optional<std::string> CreateDirectories(const std::filesystem::path& dir, mode_t mode)
{
    std::filesystem::path prefix;
    for (const auto& part : dir)
    {
        prefix /= part;
        // The root needs no creating, and a trailing slash yields an empty last part.
        if (part.empty() || part == "/")
        {
            continue;
        }
        // Creating first and examining the error afterwards also copes with another process making
        // the same directory at that moment.
        if (::mkdir(prefix.c_str(), mode) == 0)
        {
            continue;
        }
        int err = errno;
        struct stat info
        {
        };
        // stat() follows links, so a link to a directory is accepted as one.
        if (err == EEXIST && ::stat(prefix.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        {
            continue;
        }
        if (err == EEXIST)
        {
            return fmt::format("cannot create directory {}: a file of that name is in the way",
                               prefix.string());
        }
        return fmt::format("cannot create directory {}: {}", prefix.string(), Reason(err));
    }
    return std::nullopt;
}

std::optional<std::string> WriteFileAtomically(const std::filesystem::path& path, std::string_view contents,
                                               mode_t mode)
{
    // The temp file sits beside the target because rename() cannot cross file systems.
    std::filesystem::path temp = path;
    temp += ".tmp";
    // O_NOFOLLOW: never write through a link someone left under the temp name.
    FileDescriptor fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
    if (!fd.Valid())
    {
        return fmt::format("cannot create {}: {}", temp.string(), Reason(errno));
    }
    // Takes the error as an argument, so the caller's errno is read before formatting or unlink()
    // can change it.
    auto fail = [&](std::string_view what, int err)
    {
        std::string message = fmt::format("cannot {} {}: {}", what, temp.string(), Reason(err));
        ::unlink(temp.c_str());
        return message;
    };
    // A temp file left by a crash keeps its old mode through O_CREAT; set it again.
    if (::fchmod(fd.Get(), mode) != 0)
    {
        return fail("set the mode of", errno);
    }
    if (int err = WriteAll(fd.Get(), contents))
    {
        return fail("write", err);
    }
    // Must come before the rename; otherwise a power cut could leave the final name on contents
    // that never reached the disk.
    if (::fsync(fd.Get()) != 0)
    {
        return fail("sync", errno);
    }
    // Closed before the rename, so a write error that surfaces only here still leaves the old file
    // in place.
    if (int err = fd.Close())
    {
        return fail("close", err);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0)
    {
        int err = errno;
        ::unlink(temp.c_str());
        return fmt::format("cannot rename {} to {}: {}", temp.string(), path.string(), Reason(err));
    }
    // The new contents are in place; syncing the directory makes the rename
    // survive a power cut. A failure here still leaves a whole file behind.
    std::filesystem::path dir = DirectoryOf(path);
    FileDescriptor dirFd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dirFd.Valid())
    {
        return fmt::format("cannot open directory {} to sync it: {}", dir.string(), Reason(errno));
    }
    if (::fsync(dirFd.Get()) != 0)
    {
        return fmt::format("cannot sync directory {}: {}", dir.string(), Reason(errno));
    }
    return std::nullopt;
}

// Tries path plus suffix, then the same with "-2", "-3" and so on up to "-1000", and returns the
// name that worked. `error` may be null.
std::optional<std::filesystem::path> MoveAsideWithoutReplacing(const std::filesystem::path& path,
                                                               std::string_view suffix, std::string* error)
{
    constexpr int kMaxAttempts = 1000;
    for (int attempt = 1; attempt <= kMaxAttempts; ++attempt)
    {
        std::filesystem::path target = path;
        target += std::string(suffix);
        if (attempt > 1)
        {
            target += fmt::format("-{}", attempt);
        }
        // link() refuses an existing target, which rename() would silently replace.
        if (::link(path.c_str(), target.c_str()) == 0)
        {
            // Until this unlink the file has both names, so a crash in between loses nothing. If
            // it fails, the new name is removed again and the original stays as it was.
            if (::unlink(path.c_str()) != 0)
            {
                int err = errno;
                ::unlink(target.c_str());
                if (error)
                {
                    *error = fmt::format("cannot remove {} after copying it aside: {}", path.string(),
                                         Reason(err));
                }
                return std::nullopt;
            }
            return target;
        }
        int err = errno;
        if (err == EEXIST)
        {
            continue;
        }
        // File systems without hard links: check, then rename (not race-free,
        // but nothing else writes our data directory).
        if (err == EPERM || err == EOPNOTSUPP || err == EMLINK)
        {
            struct stat info
            {
            };
            // lstat() does not follow links, so even a dangling link counts as a taken name.
            if (::lstat(target.c_str(), &info) == 0)
            {
                continue;
            }
            if (::rename(path.c_str(), target.c_str()) == 0)
            {
                return target;
            }
            // The message should give the rename's reason, not the earlier refusal of link().
            err = errno;
        }
        if (error)
        {
            *error = fmt::format("cannot move {} to {}: {}", path.string(), target.string(), Reason(err));
        }
        return std::nullopt;
    }
    if (error)
    {
        *error = fmt::format("cannot move {} aside: {} names are taken", path.string(), kMaxAttempts);
    }
    return std::nullopt;
}

// Fixed-width fields from year down to second make names sort in time order, and the text has no
// colons or spaces.
std::string UtcTimestampForFileName()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

} // namespace engine
