#pragma once
// Names for enum members, so files say "Hard" rather than 2. An enum opts in with
//   template <> struct engine::EnumNames<Difficulty>
//   {
//       static constexpr std::array<std::pair<Difficulty, std::string_view>, 3> values{
//           {{Difficulty::Easy, "Easy"}, {Difficulty::Normal, "Normal"}, {Difficulty::Hard, "Hard"}}};
//   };
// The order of `values` is the order error messages list the names in.
#include "engine/serial/FindKey.h"

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine
{

template <class E> struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    {
        EnumNames<E>::values.size()
        } -> std::convertible_to<std::size_t>;
};

// The registered name of `value`, or an empty view for a value with no name.
template <NamedEnum E> std::string_view EnumName(E value)
{
    for (const auto& [member, name] : EnumNames<E>::values)
    {
        if (member == value)
        {
            return name;
        }
    }
    return {};
}

template <NamedEnum E> std::optional<E> EnumFromName(std::string_view name, bool ignoreCase)
{
    for (const auto& [member, memberName] : EnumNames<E>::values)
    {
        if (memberName == name)
        {
            return member;
        }
    }
    if (ignoreCase)
    {
        for (const auto& [member, memberName] : EnumNames<E>::values)
        {
            if (EqualsIgnoringAsciiCase(memberName, name))
            {
                return member;
            }
        }
    }
    return std::nullopt;
}

// "one of Easy, Normal, Hard"
template <NamedEnum E> std::string EnumNameList()
{
    std::string list = "one of ";
    bool first = true;
    for (const auto& [member, name] : EnumNames<E>::values)
    {
        if (!first)
        {
            list += ", ";
        }
        list += name;
        first = false;
    }
    return list;
}

} // namespace engine
