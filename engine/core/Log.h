#pragma once
// Plain text log lines, no levels. Every line goes to stderr (unless muted) and
// to any capture that is alive, so tests can read what the game wrote.
// The analytics continuation may log from a worker thread, hence the mutex.
#include <fmt/format.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

class Log
{
public:
    static void Write(std::string_view line);

    // Composite formatting with positional arguments: "{0} received {1} points of damage."
    template <typename... Args> static void Format(fmt::format_string<Args...> format, Args&&... args)
    {
        Write(fmt::format(format, std::forward<Args>(args)...));
    }

    // Runtime format strings (designer texts); a malformed format is logged, not thrown.
    static std::string FormatRuntime(std::string_view format, fmt::format_args args);

    static void SetEchoToStderr(bool echo);
};

// Collects every line written while it is alive. Nestable.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Log;
    void Append(std::string_view line);
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

} // namespace engine
