/*
 * Turns JSON text into a document and back into compact text. Parser exceptions end here: they
 * become messages in the read context and a false return.
 */
#include "engine/serial/JsonText.h"

#include "engine/serial/OverflowingNumbers.h"

namespace engine
{

namespace
{
// nlohmann's messages start "[json.exception.parse_error.101] parse error at line 1,
// column 18: "; the byte position replaces that part.
std::string_view ParserReason(std::string_view what)
{
    const std::size_t tag = what.find("] ");
    if (tag == std::string_view::npos)
    {
        return what;
    }
    std::string_view rest = what.substr(tag + 2);
    if (rest.starts_with("parse error"))
    {
        if (const std::size_t colon = rest.find(": "); colon != std::string_view::npos)
        {
            return rest.substr(colon + 2);
        }
    }
    return rest;
}
} // namespace

bool ParseJson(std::string_view text, nlohmann::json& out, ReadContext& context, NumberOverflow overflow)
{
    // Owns the rewritten text that source may view, so it has to outlive the parse.
    std::optional<std::string> saturated;
    if (overflow == NumberOverflow::Saturate)
    {
        saturated = SaturateOverflowingNumbers(text);
    }
    const std::string_view source = saturated ? std::string_view(*saturated) : text;
    try
    {
        // A failed parse throws before the assignment, which is why out keeps its old value.
        out = nlohmann::json::parse(source.begin(), source.end());
        return true;
    }
    catch (const nlohmann::json::parse_error& error)
    {
        // parse_error derives from the general exception below, so it has to be caught first to
        // keep the byte position.
        context.Fail("invalid JSON at byte " + std::to_string(error.byte) + ": " +
                     std::string(ParserReason(error.what())));
    }
    catch (const nlohmann::json::exception& error)
    {
        // Numbers too large for a double arrive as out_of_range, without a position.
        context.Fail("invalid JSON: " + std::string(ParserReason(error.what())));
    }
    return false;
}

std::string DumpCompact(const nlohmann::ordered_json& json)
{
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

} // namespace engine
