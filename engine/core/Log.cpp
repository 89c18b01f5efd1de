/*
 * Sends each line to stderr and to the live captures, under one process-wide mutex that also
 * guards the echo flag and the list of captures. Captures register their own address on
 * construction and take it out on destruction. Each capture keeps its lines under a second mutex,
 * always taken after the shared one when a line is written.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine
{
namespace
{
std::mutex& SinkMutex()
{
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> captures;
    return captures;
}
bool& Echo()
{
    static bool echo = true;
    return echo;
}
} // namespace

void Log::Write(std::string_view line)
{
    std::lock_guard lock(SinkMutex());
    if (Echo())
    {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (LogCapture* capture : Captures())
    {
        capture->Append(line);
    }
}

std::string Log::FormatRuntime(std::string_view format, fmt::format_args args)
{
    try
    {
        return fmt::vformat(format, args);
    }
    catch (const fmt::format_error& e)
    {
        // Write takes the sink mutex itself, so it must not be held here. The raw text is returned
        // so the caller still has something to show: "{0" comes back as "{0".
        Write(fmt::format("Bad format string \"{}\": {}", format, e.what()));
        return std::string(format);
    }
}

void Log::SetEchoToStderr(bool echo)
{
    std::lock_guard lock(SinkMutex());
    Echo() = echo;
}

LogCapture::LogCapture()
{
    std::lock_guard lock(SinkMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture()
{
    // Waits for a Write in progress, so no line is appended to a capture that is going away.
    std::lock_guard lock(SinkMutex());
    auto& captures = Captures();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Append(std::string_view line)
{
    std::lock_guard lock(mutex_);
    lines_.emplace_back(line);
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const
{
    std::lock_guard lock(mutex_);
    // Counts lines, not occurrences: "a a" counts once for "a", and an empty fragment matches
    // every line.
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace engine
