// The browser build's stand-ins for what its libc++ lacks (engine/platform/web/compat), checked
// against the standard's contract where the game relies on it. Built by the web preset and run under
// node by scripts/test; exits non-zero, naming the case, on a mismatch.
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace
{

int failures = 0;

void Expect(bool ok, const std::string& what)
{
    if (!ok)
    {
        std::printf("compat check FAILED: %s\n", what.c_str());
        ++failures;
    }
}

struct ReadCase
{
    const char* text;
    std::errc error;
    size_t used; // characters read
    double value;
};

} // namespace

int main()
{
    // from_chars reads the longest prefix in the general format and nothing a strtod would add.
    const ReadCase reads[] = {
        {"1.5e3", std::errc(), 5, 1500.0},
        {"-0.25", std::errc(), 5, -0.25},
        {"12abc", std::errc(), 2, 12.0},
        {"3.", std::errc(), 2, 3.0},
        {".5", std::errc(), 2, 0.5},
        {"7e", std::errc(), 1, 7.0},
        {"7e+", std::errc(), 1, 7.0},
        {"0x1p3", std::errc(), 1, 0.0},
        {"+1", std::errc::invalid_argument, 0, 99.0},
        {" 1", std::errc::invalid_argument, 0, 99.0},
        {".", std::errc::invalid_argument, 0, 99.0},
        {"", std::errc::invalid_argument, 0, 99.0},
        {"1e400", std::errc::result_out_of_range, 5, 99.0},
        {"-1e400", std::errc::result_out_of_range, 6, 99.0},
        {"1e-400", std::errc::result_out_of_range, 6, 99.0},
    };
    for (const ReadCase& c : reads)
    {
        double value = 99.0;
        const auto [end, error] = std::from_chars(c.text, c.text + std::strlen(c.text), value);
        const std::string name = std::string("from_chars \"") + c.text + "\"";
        Expect(error == c.error, name + ": error");
        Expect(static_cast<size_t>(end - c.text) == c.used, name + ": characters read");
        Expect(value == c.value, name + ": value (left alone on an error)");
    }
    float single = 0.0f;
    const char* big = "1e39";
    Expect(std::from_chars(big, big + 4, single).ec == std::errc::result_out_of_range, "from_chars float 1e39");

    // to_chars writes the shortest text that reads back as the same value.
    const float floats[] = {0.1f, 1.0f / 3.0f, 1e-30f, 3.4028235e38f, -2.5f, 16777217.0f, 0.0f};
    for (float f : floats)
    {
        char text[32];
        const auto [end, error] = std::to_chars(text, text + sizeof text, f);
        float back = 0.0f;
        std::from_chars(text, end, back);
        Expect(error == std::errc() && back == f, "to_chars float " + std::string(text, end));
    }
    char text[32];
    Expect(std::string(text, std::to_chars(text, text + sizeof text, 0.1f).ptr) == "0.1", "to_chars 0.1f is \"0.1\"");
    Expect(std::to_chars(text, text + 2, 0.123f).ec == std::errc::value_too_large, "to_chars into too little room");

    Expect(std::bit_cast<uint32_t>(1.0f) == 0x3f800000u, "bit_cast of 1.0f");
    Expect(std::bit_cast<double>(std::bit_cast<uint64_t>(-0.0)) == 0.0 && std::signbit(-0.0), "bit_cast keeps -0");

    std::printf(failures ? "compat check: %d failed\n" : "compat check: passed\n", failures);
    return failures ? 1 : 0;
}
