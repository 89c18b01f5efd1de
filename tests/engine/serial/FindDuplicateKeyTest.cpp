#include "engine/serial/FindDuplicateKey.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(FindDuplicateKey, NamesTheFirstRepeatByItsPointer)
{
    struct Case
    {
        const char* text;
        std::optional<std::string> repeat;
    };
    const Case cases[] = {
        {R"({"a":1,"b":2})", std::nullopt},
        {R"({"a":1,"a":2})", "/a"},
        {R"({"a":{"x":1},"b":{"x":2}})", std::nullopt}, // the same key in two objects
        {R"({"list":[{"Id":"x"},{"Id":"y","Level":1,"Level":2}]})", "/list/1/Level"},
        {R"({"list":[[1,2],{"k":0,"k":1}]})", "/list/1/k"},
        {R"({"a/b":{"~":1,"~":2}})", "/a~1b/~0"},
        {R"({"big":1e999,"a":1,"a":2})", "/a"}, // past a number beyond a double's range
        {R"({"A":1,"a":2})", std::nullopt},     // keys differ in case: the reader decides
        {R"([1,2,3])", std::nullopt},
        {R"({"a":1,)", std::nullopt},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(FindDuplicateKey(c.text), c.repeat) << c.text;
    }
}

} // namespace
} // namespace engine
