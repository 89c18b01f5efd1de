/*
 * Reads and writes the basic JSON values: booleans, integers, floats, texts, vectors and
 * quaternions. Each reader checks the JSON type and range first, notes a message in the context on
 * failure and assigns the target only on success. The integer readers share one path through a
 * 64-bit value, and the vector and quaternion ones share the fixed-size float array helpers, which
 * in turn use the single float reader and writer.
 */
#include "engine/serial/JsonTraits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine
{

namespace detail
{
// Accepts a number in any of the three forms the JSON library stores, as long as it is whole and
// fits 64 signed bits. So 2.0 gives 2, while 2.5 is refused. On false, out is untouched.
bool JsonWholeNumber(const nlohmann::json& json, std::int64_t& out)
{
    switch (json.type())
    {
    case nlohmann::json::value_t::number_integer:
        out = json.get<std::int64_t>();
        return true;
    case nlohmann::json::value_t::number_unsigned:
    {
        const auto number = json.get<std::uint64_t>();
        // The parser stores non-negative integers as unsigned, so ordinary values such as 5 come
        // through here. Anything above 9223372036854775807 would turn negative in the cast below.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        {
            return false;
        }
        out = static_cast<std::int64_t>(number);
        return true;
    }
    case nlohmann::json::value_t::number_float:
    {
        // [-2^63, 2^63) is exactly the doubles that convert to int64_t without
        // undefined behaviour; both bounds are exact in a double.
        const double number = json.get<double>();
        constexpr double kLimit = 9223372036854775808.0;
        // The range test is written as a negation so that NaN, which fails both comparisons, is
        // refused as well.
        if (!(number >= -kLimit && number < kLimit) || std::trunc(number) != number)
        {
            return false;
        }
        out = static_cast<std::int64_t>(number);
        return true;
    }
    default:
        return false;
    }
}
} // namespace detail

namespace
{
// The caller's expected text is used for numbers that are fractional or out of range; values that
// are not numbers get the general message.
template <class T>
bool ReadInteger(const nlohmann::json& json, T& value, ReadContext& context, const char* expected)
{
    if (!json.is_number())
    {
        context.Fail("expected an integer");
        return false;
    }
    std::int64_t number = 0;
    // The conversion is tested first, so the limits are compared only with a number that was
    // really read. For a 32-bit unsigned target, 4294967295 passes and -1 is refused.
    if (!detail::JsonWholeNumber(json, number) ||
        number < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        number > static_cast<std::int64_t>(std::numeric_limits<T>::max()))
    {
        context.Fail(expected);
        return false;
    }
    value = static_cast<T>(number);
    return true;
}

// Needs exactly N elements; a shorter or longer array is refused before any element is read.
template <std::size_t N> bool ReadFloats(const nlohmann::json& json, float (&out)[N], ReadContext& context)
{
    if (!json.is_array() || json.size() != N)
    {
        context.Fail("expected an array of " + std::to_string(N) + " numbers");
        return false;
    }
    // Elements are collected here first, so one bad element cannot leave out half updated.
    float read[N];
    bool ok = true;
    for (std::size_t i = 0; i < N; ++i)
    {
        // The scope lasts for one pass of the loop, so a failure is noted while its element's
        // index is entered.
        auto scope = context.Enter(i);
        read[i] = 0.0f;
        // The read stands to the left of && so that it still runs after an earlier failure, and
        // one pass reports every bad element.
        ok = JsonTraits<float>::Read(json[i], read[i], context) && ok;
    }
    if (ok)
    {
        for (std::size_t i = 0; i < N; ++i)
        {
            out[i] = read[i];
        }
    }
    return ok;
}

template <std::size_t N> void WriteFloats(nlohmann::ordered_json& out, const float (&values)[N])
{
    // Replaces whatever out held, so the array ends up with exactly N items.
    out = nlohmann::ordered_json::array();
    for (float value : values)
    {
        nlohmann::ordered_json item;
        JsonTraits<float>::Write(item, value);
        out.push_back(std::move(item));
    }
}
} // namespace

bool JsonTraits<bool>::Read(const nlohmann::json& json, bool& value, ReadContext& context)
{
    if (!json.is_boolean())
    {
        context.Fail("expected a boolean");
        return false;
    }
    value = json.get<bool>();
    return true;
}

bool JsonTraits<std::int32_t>::Read(const nlohmann::json& json, std::int32_t& value, ReadContext& context)
{
    return ReadInteger(json, value, context, "expected a 32-bit integer");
}

bool JsonTraits<std::int64_t>::Read(const nlohmann::json& json, std::int64_t& value, ReadContext& context)
{
    return ReadInteger(json, value, context, "expected a 64-bit integer");
}

bool JsonTraits<std::uint32_t>::Read(const nlohmann::json& json, std::uint32_t& value, ReadContext& context)
{
    return ReadInteger(json, value, context, "expected a 32-bit unsigned integer");
}

bool JsonTraits<float>::Read(const nlohmann::json& json, float& value, ReadContext& context)
{
    if (!json.is_number())
    {
        context.Fail("expected a number");
        return false;
    }
    // Narrowing a double beyond float's range is undefined, so refuse it here.
    const double number = json.get<double>();
    // The largest float is about 3.4e38, so 1e39 is refused although a double holds it. Values
    // inside the range are rounded to the nearest float.
    if (std::abs(number) > static_cast<double>(std::numeric_limits<float>::max()))
    {
        context.Fail("expected a number within float range");
        return false;
    }
    value = static_cast<float>(number);
    return true;
}

bool JsonTraits<double>::Read(const nlohmann::json& json, double& value, ReadContext& context)
{
    if (!json.is_number())
    {
        context.Fail("expected a number");
        return false;
    }
    // Integers are accepted too, but those beyond 2^53 may be rounded, since a double cannot hold
    // them all exactly.
    value = json.get<double>();
    return true;
}

bool JsonTraits<std::string>::Read(const nlohmann::json& json, std::string& value, ReadContext& context)
{
    if (!json.is_string())
    {
        context.Fail("expected a text");
        return false;
    }
    value = json.get_ref<const std::string&>();
    return true;
}

bool JsonTraits<glm::vec2>::Read(const nlohmann::json& json, glm::vec2& value, ReadContext& context)
{
    float parts[2] = {value.x, value.y};
    if (!ReadFloats(json, parts, context))
    {
        return false;
    }
    value = glm::vec2(parts[0], parts[1]);
    return true;
}

void JsonTraits<glm::vec2>::Write(nlohmann::ordered_json& out, const glm::vec2& value)
{
    const float parts[2] = {value.x, value.y};
    WriteFloats(out, parts);
}

bool JsonTraits<glm::vec3>::Read(const nlohmann::json& json, glm::vec3& value, ReadContext& context)
{
    float parts[3] = {value.x, value.y, value.z};
    if (!ReadFloats(json, parts, context))
    {
        return false;
    }
    value = glm::vec3(parts[0], parts[1], parts[2]);
    return true;
}

void JsonTraits<glm::vec3>::Write(nlohmann::ordered_json& out, const glm::vec3& value)
{
    const float parts[3] = {value.x, value.y, value.z};
    WriteFloats(out, parts);
}

bool JsonTraits<glm::vec4>::Read(const nlohmann::json& json, glm::vec4& value, ReadContext& context)
{
    float parts[4] = {value.x, value.y, value.z, value.w};
    if (!ReadFloats(json, parts, context))
    {
        return false;
    }
    value = glm::vec4(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

void JsonTraits<glm::vec4>::Write(nlohmann::ordered_json& out, const glm::vec4& value)
{
    const float parts[4] = {value.x, value.y, value.z, value.w};
    WriteFloats(out, parts);
}

bool JsonTraits<glm::quat>::Read(const nlohmann::json& json, glm::quat& value, ReadContext& context)
{
    // The file order is x, y, z, w, the same as in Write; changing one side alone would scramble
    // saved rotations.
    float parts[4] = {value.x, value.y, value.z, value.w};
    if (!ReadFloats(json, parts, context))
    {
        return false;
    }
    // glm's constructor takes w first.
    value = glm::quat(parts[3], parts[0], parts[1], parts[2]);
    return true;
}

void JsonTraits<glm::quat>::Write(nlohmann::ordered_json& out, const glm::quat& value)
{
    const float parts[4] = {value.x, value.y, value.z, value.w};
    WriteFloats(out, parts);
}

} // namespace engine

namespace engine
{

// Makes the output show the short decimal form of a float. Widening 0.1f directly would give
// 0.10000000149011612; going through the shortest text that reads back as the same float gives
// 0.1.
void JsonTraits<float>::Write(nlohmann::ordered_json& out, float value)
{
    if (!std::isfinite(value))
    {
        out = value; // nlohmann writes null for these
        return;
    }
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    // to_chars adds no terminating zero, so the text is cut at result.ptr and copied to a string
    // before strtod reads it.
    out = std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

} // namespace engine
