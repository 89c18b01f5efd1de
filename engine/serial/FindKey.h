#pragma once
// Key lookup that forgives letter case. Progress documents written by older
// builds spelled some keys differently ("bestScore" vs "BestScore"), so lenient
// readers look for the exact key first and then for any key equal to it when
// ASCII letters are compared without case. The first such key in the object's
// iteration order wins; the exact key always wins when both are present.
#include "engine/serial/ReadContext.h"

#include <nlohmann/json.hpp>

#include <string_view>

namespace engine
{

struct KeyMatch
{
    // The key as written in the document; points into the object it was found in.
    std::string_view key;
    const nlohmann::json* value = nullptr;

    explicit operator bool() const { return value != nullptr; }
};

// Both return nothing when `object` is not a JSON object.
KeyMatch FindKeyMatch(const nlohmann::json& object, std::string_view key);
const nlohmann::json* FindKey(const nlohmann::json& object, std::string_view key);

// What a reader in `mode` matches: the exact key only when strict, FindKeyMatch otherwise.
KeyMatch FindKeyMatch(const nlohmann::json& object, std::string_view key, ReadMode mode);

// Only ASCII letters are folded; other bytes (UTF-8 included) must be equal.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace engine
