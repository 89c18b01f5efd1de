#pragma once
#include <string>

namespace engine
{

// Outcome of loading a scene or a file; `error` names the file and the JSON path.
struct LoadResult
{
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

} // namespace engine
