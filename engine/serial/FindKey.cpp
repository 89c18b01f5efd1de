/*
 * Looks up members of a JSON object and compares keys without regard to ASCII case. Lenient
 * lookups try the map's own search first and scan the members only when that misses, while strict
 * ones stop after the search.
 */
#include "engine/serial/FindKey.h"

namespace engine
{

namespace
{
// The plain range test does not depend on the locale and leaves bytes above 127 alone.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    // Folding maps one byte to one byte, so texts of different length can never match.
    if (a.size() != b.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
        {
            return false;
        }
    }
    return true;
}

KeyMatch FindKeyMatch(const nlohmann::json& object, std::string_view key)
{
    if (!object.is_object())
    {
        return {};
    }
    // Taken by reference, not copied, because the returned key and value point into this map.
    const auto& members = object.get_ref<const nlohmann::json::object_t&>();
    if (auto exact = members.find(key); exact != members.end())
    {
        return {exact->first, &exact->second};
    }
    for (const auto& [name, value] : members)
    {
        if (EqualsIgnoringAsciiCase(name, key))
        {
            return {name, &value};
        }
    }
    return {};
}

KeyMatch FindKeyMatch(const nlohmann::json& object, std::string_view key, ReadMode mode)
{
    if (mode == ReadMode::Lenient)
    {
        return FindKeyMatch(object, key);
    }
    if (!object.is_object())
    {
        return {};
    }
    const auto& members = object.get_ref<const nlohmann::json::object_t&>();
    if (auto exact = members.find(key); exact != members.end())
    {
        return {exact->first, &exact->second};
    }
    return {};
}

const nlohmann::json* FindKey(const nlohmann::json& object, std::string_view key)
{
    return FindKeyMatch(object, key).value;
}

} // namespace engine
