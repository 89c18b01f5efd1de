#pragma once
// Whole documents: JSON text in, typed values out, and back.
//
// WriteCompact is nlohmann's compact dump of the ordered value (no spaces, keys
// in declared order, non-ASCII UTF-8 as is). One difference: text that is not
// valid UTF-8 is written with U+FFFD in place of the bad bytes instead of
// throwing, so a mangled player name cannot make saving fail.
//
// Invalid JSON text is an error at the root, with the parser's byte position:
//   saves/progress.json: /: invalid JSON at byte 17: syntax error while parsing ...
#include "engine/serial/JsonTraits.h"
#include "engine/serial/ReadContext.h"
#include "engine/serial/RecordCodec.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace engine
{

enum class NumberOverflow
{
    // A number beyond a double's range makes the whole text invalid, as nlohmann has it.
    Reject,
    // Such a number reads as the largest double of its sign (see OverflowingNumbers.h), so one
    // absurd value cannot cost a document all the others. If the text is invalid anyway, the fault's
    // byte position counts in the text with those numbers replaced.
    Saturate,
};

// Parses `text` into `out`; on failure notes the error and leaves `out` alone.
bool ParseJson(std::string_view text, nlohmann::json& out, ReadContext& context,
               NumberOverflow overflow = NumberOverflow::Reject);

std::string DumpCompact(const nlohmann::ordered_json& json);

template <JsonSerializable T> bool ReadJson(const nlohmann::json& json, T& value, ReadContext& context)
{
    return JsonTraits<T>::Read(json, value, context);
}

template <JsonSerializable T> nlohmann::ordered_json ToJson(const T& value)
{
    nlohmann::ordered_json out;
    JsonTraits<T>::Write(out, value);
    return out;
}

template <JsonSerializable T> std::string WriteCompact(const T& value)
{
    return DumpCompact(ToJson(value));
}

// Parses and reads in one go; `out` keeps its values where the text does not say otherwise.
template <JsonSerializable T> bool ReadRecord(std::string_view text, T& out, ReadContext& context)
{
    nlohmann::json json;
    if (!ParseJson(text, json, context))
    {
        return false;
    }
    return JsonTraits<T>::Read(json, out, context);
}

} // namespace engine
