/*
 * Collects read errors, each stamped with the file name and a copy of the path at that moment.
 * Entering a value appends to one shared path string, and the returned scope cuts it back on
 * destruction. Fail takes its path from that string, so call it while the value's scope is alive.
 */
#include "engine/serial/ReadContext.h"

#include <cassert>
#include <utility>

namespace engine
{

std::string ReadError::ToString() const
{
    std::string text;
    text.reserve(file.size() + path.size() + message.size() + 4);
    text.append(file).append(": ").append(path).append(": ").append(message);
    return text;
}

std::string EscapePointerSegment(std::string_view segment)
{
    std::string escaped;
    escaped.reserve(segment.size());
    for (char c : segment)
    {
        // One pass over the input keeps a new "~1" from being escaped again: "a/~b" becomes
        // "a~1~0b".
        if (c == '~')
        {
            escaped += "~0";
        }
        else if (c == '/')
        {
            escaped += "~1";
        }
        else
        {
            escaped += c;
        }
    }
    return escaped;
}

ReadContext::ReadContext(std::string file, ReadMode mode) : file_(std::move(file)), mode_(mode) {}

ReadContext::Scope::Scope(ReadContext& context, std::size_t previousLength, std::size_t depth)
    : context_(context), previousLength_(previousLength), depth_(depth)
{
}

ReadContext::Scope::~Scope()
{
    // If an outer scope ended first, the inner one's resize would lengthen the path with null
    // characters.
    assert(context_.depth_ == depth_ && "ReadContext scopes must end in the reverse order they were entered");
    context_.path_.resize(previousLength_);
    context_.depth_ = depth_ - 1;
}

ReadContext::Scope ReadContext::Enter(std::string_view key)
{
    const std::size_t previous = path_.size();
    path_ += '/';
    if (key.find_first_of("~/") == std::string_view::npos)
    {
        path_ += key;
    }
    else
    {
        path_ += EscapePointerSegment(key);
    }
    return Scope(*this, previous, ++depth_);
}

ReadContext::Scope ReadContext::Enter(std::size_t index)
{
    // Measured before the slash, so leaving "/objects/3" restores length 8, "/objects".
    const std::size_t previous = path_.size();
    path_ += '/';
    path_ += std::to_string(index);
    return Scope(*this, previous, ++depth_);
}

std::string ReadContext::Path() const
{
    return path_.empty() ? std::string("/") : path_;
}

void ReadContext::Fail(std::string message)
{
    errors_.push_back(ReadError{file_, Path(), std::move(message)});
}

std::string ReadContext::ErrorText() const
{
    std::string joined;
    for (const ReadError& error : errors_)
    {
        // No error's text is empty, so this is true only for the first.
        if (!joined.empty())
        {
            joined += '\n';
        }
        joined += error.ToString();
    }
    return joined;
}

void ReadContext::FailAt(std::string path, std::string message)
{
    // Unlike Fail, an empty path is stored as it is, not as "/".
    errors_.push_back(ReadError{file_, std::move(path), std::move(message)});
}

} // namespace engine
