#pragma once
// A count as the small boxes of the screens show it: exact up to `exactDigits` digits (seven, what a
// pill holds at its font size), then in thousands, millions or billions, with a decimal only when
// one digit comes before it, cut rather than rounded so a label never shows more than there is:
// 12345678 "12M", 1250000 "1.2M", 2147483647 "2.1B", -2147483648 "-2.1B"; with four exact digits
// 100000 "100K". Every 32-bit value takes at most five characters once shortened.
#include <cstdint>
#include <string>

namespace game
{

std::string CompactNumber(std::int64_t value, int exactDigits = 7);

} // namespace game
