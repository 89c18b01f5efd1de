#pragma once
// Numbers too large for a double ("1e400", a 400-digit integer) are valid JSON, but nlohmann's parser
// rejects the whole text when it meets one. For documents where one such number must not cost every
// other value (a player's stored progress, the preferences file), the text is first rewritten with
// each of them replaced by the largest double of the same sign, which the readers then treat like any
// other number out of their range (clamped or dropped, and reported at its path).
//
// Only number tokens outside strings are touched; text that is not JSON stays exactly as invalid as it
// was, so the parser still reports it. Numbers that merely lose precision or underflow to zero are
// left alone, since the parser takes those.
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The largest finite double, written so that it reads back exactly.
inline constexpr std::string_view kSaturatedNumberText = "1.7976931348623157e308";

// The text with every overflowing number replaced, or nothing when there is none (the common case
// costs one scan and no copy).
std::optional<std::string> SaturateOverflowingNumbers(std::string_view text);

// Whether `value` is what an overflowing number was replaced with.
bool IsSaturatedNumber(double value);

} // namespace engine
