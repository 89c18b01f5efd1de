#pragma once
// nlohmann keeps the last of two equal keys in an object and says nothing, so a stored file with a
// key twice would lose the first value silently. Stored files treat that as corrupt instead; this
// finds the first repeat.
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The JSON pointer of the first key that repeats an earlier key of its object ("/VH_PROGRESS",
// "/CharactersProgress/0/Id"), or nothing when there is none or `text` is not valid JSON.
std::optional<std::string> FindDuplicateKey(std::string_view text);

} // namespace engine
