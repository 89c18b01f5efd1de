#pragma once
// Typed reading and writing of JSON values.
//
// JsonTraits<T> has
//   static bool Read(const nlohmann::json& json, T& value, ReadContext& context);
//   static void Write(nlohmann::ordered_json& out, const T& value);
// Read returns false after noting at least one error in `context`. A value of the
// wrong JSON type ("expected a number") leaves `value` as it was, so the caller's
// default survives. Containers read as much as they can: a vector keeps its
// elements in place, and an element that failed to read is a value-initialised T;
// an optional is only set when its whole value read cleanly.
// Lists of records are the exception (RecordCodec.h): an element that is no object,
// lacks the record's identity field or repeats an identity an earlier element has,
// stands for nothing (of its own) and is left out, with an error at its index; an
// object with some bad fields is kept with the fields that read.
//
// Provided here: bool, int32_t, int64_t, uint32_t, float, double, std::string,
// glm::vec2/vec3/vec4 (arrays of 2/3/4 numbers), glm::quat (the array [x, y, z, w],
// not glm's constructor order), enums registered in EnumNames (by member name),
// std::vector<T> and std::optional<T> (null means empty and is written as null).
// Records come from RecordCodec.h.
//
// Integers must be whole numbers in range; 3.0 counts as the integer 3 because
// tools that write JSON through doubles produce it. Floats accept integers.
// Writing goes through nlohmann's own number formatting, so a float is widened to
// a double first (0.1f is written 0.10000000149011612).
#include "engine/serial/EnumNames.h"
#include "engine/serial/ReadContext.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine
{

template <class T> struct JsonTraits;

template <class T>
concept JsonSerializable = requires(const nlohmann::json& json, T& value, const T& constValue,
                                    ReadContext& context, nlohmann::ordered_json& out)
{
    {
        JsonTraits<T>::Read(json, value, context)
        } -> std::same_as<bool>;
    JsonTraits<T>::Write(out, constValue);
};

namespace detail
{
// The whole value of a JSON number that fits in an int64_t.
bool JsonWholeNumber(const nlohmann::json& json, std::int64_t& out);

template <class T> inline constexpr bool kIsJsonOptional = false;
template <class T> inline constexpr bool kIsJsonOptional<std::optional<T>> = true;
} // namespace detail

template <> struct JsonTraits<bool>
{
    static bool Read(const nlohmann::json& json, bool& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, bool value) { out = value; }
};

template <> struct JsonTraits<std::int32_t>
{
    static bool Read(const nlohmann::json& json, std::int32_t& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, std::int32_t value) { out = value; }
};

template <> struct JsonTraits<std::int64_t>
{
    static bool Read(const nlohmann::json& json, std::int64_t& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, std::int64_t value) { out = value; }
};

template <> struct JsonTraits<std::uint32_t>
{
    static bool Read(const nlohmann::json& json, std::uint32_t& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, std::uint32_t value) { out = value; }
};

template <> struct JsonTraits<float>
{
    static bool Read(const nlohmann::json& json, float& value, ReadContext& context);
    // Written as the shortest decimal that reads back as the same float (0.05, not
    // 0.05000000074505806), so files and dumps show what a designer typed.
    static void Write(nlohmann::ordered_json& out, float value);
};

template <> struct JsonTraits<double>
{
    static bool Read(const nlohmann::json& json, double& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, double value) { out = value; }
};

template <> struct JsonTraits<std::string>
{
    static bool Read(const nlohmann::json& json, std::string& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, const std::string& value) { out = value; }
};

template <> struct JsonTraits<glm::vec2>
{
    static bool Read(const nlohmann::json& json, glm::vec2& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, const glm::vec2& value);
};

template <> struct JsonTraits<glm::vec3>
{
    static bool Read(const nlohmann::json& json, glm::vec3& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, const glm::vec3& value);
};

template <> struct JsonTraits<glm::vec4>
{
    static bool Read(const nlohmann::json& json, glm::vec4& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, const glm::vec4& value);
};

// [x, y, z, w]; not normalised on reading, so what the file says is what you get.
template <> struct JsonTraits<glm::quat>
{
    static bool Read(const nlohmann::json& json, glm::quat& value, ReadContext& context);
    static void Write(nlohmann::ordered_json& out, const glm::quat& value);
};

// By member name. Lenient readers also take a name in any letter case and the
// member's integer value; strict readers want the exact name. A value with no
// registered name is written as its integer so nothing is lost.
template <NamedEnum E> struct JsonTraits<E>
{
    static bool Read(const nlohmann::json& json, E& value, ReadContext& context)
    {
        if (json.is_string())
        {
            if (auto member = EnumFromName<E>(json.get_ref<const std::string&>(), !context.Strict()))
            {
                value = *member;
                return true;
            }
        }
        else if (!context.Strict() && json.is_number())
        {
            std::int64_t number = 0;
            if (detail::JsonWholeNumber(json, number))
            {
                for (const auto& [member, name] : EnumNames<E>::values)
                {
                    if (static_cast<std::int64_t>(member) == number)
                    {
                        value = member;
                        return true;
                    }
                }
            }
        }
        context.Fail("expected " + EnumNameList<E>());
        return false;
    }

    static void Write(nlohmann::ordered_json& out, E value)
    {
        if (std::string_view name = EnumName(value); !name.empty())
        {
            out = std::string(name);
        }
        else
        {
            out = static_cast<std::underlying_type_t<E>>(value);
        }
    }
};

template <class T> struct JsonTraits<std::vector<T>>
{
    static bool Read(const nlohmann::json& json, std::vector<T>& value, ReadContext& context)
    {
        if (!json.is_array())
        {
            context.Fail("expected an array");
            return false;
        }
        std::vector<T> items;
        items.reserve(json.size());
        // Of records with an identity, those already in the list.
        std::unordered_set<std::string> identities;
        bool ok = true;
        for (std::size_t i = 0; i < json.size(); ++i)
        {
            auto scope = context.Enter(i);
            T item{};
            if constexpr (requires(bool& keep, std::unordered_set<std::string>& seen) {
                              JsonTraits<T>::ReadListElement(json[i], item, context, keep, seen);
                          })
            {
                bool keep = true;
                ok = JsonTraits<T>::ReadListElement(json[i], item, context, keep, identities) && ok;
                if (!keep)
                {
                    continue;
                }
            }
            else
            {
                ok = JsonTraits<T>::Read(json[i], item, context) && ok;
            }
            items.push_back(std::move(item));
        }
        value = std::move(items);
        return ok;
    }

    static void Write(nlohmann::ordered_json& out, const std::vector<T>& value)
    {
        out = nlohmann::ordered_json::array();
        for (const auto& item : value)
        {
            nlohmann::ordered_json element;
            JsonTraits<T>::Write(element, item);
            out.push_back(std::move(element));
        }
    }
};

template <class T> struct JsonTraits<std::optional<T>>
{
    static bool Read(const nlohmann::json& json, std::optional<T>& value, ReadContext& context)
    {
        if (json.is_null())
        {
            value.reset();
            return true;
        }
        T item = value.has_value() ? *value : T{};
        if (!JsonTraits<T>::Read(json, item, context))
        {
            return false;
        }
        value = std::move(item);
        return true;
    }

    static void Write(nlohmann::ordered_json& out, const std::optional<T>& value)
    {
        if (value.has_value())
        {
            JsonTraits<T>::Write(out, *value);
        }
        else
        {
            out = nullptr;
        }
    }
};

} // namespace engine
