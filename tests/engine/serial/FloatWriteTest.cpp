/*
 * Checks that a float is written with the fewest digits that still give the same float, alone and
 * inside a vector.
 */
#include "engine/serial/JsonTraits.h"

#include <gtest/gtest.h>

namespace engine
{

TEST(FloatWrite, ShortestTextThatReadsBackAsTheSameFloat)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already 16777216 before
    // it is written.
    for (const Case& c : {Case{0.05f, "0.05"}, Case{0.1f, "0.1"}, Case{1.0f, "1.0"}, Case{-2.5f, "-2.5"},
                          Case{16777217.0f, "16777216.0"}, Case{3.4028235e38f, "3.4028235e+38"}})
    {
        nlohmann::ordered_json out;
        JsonTraits<float>::Write(out, c.value);
        EXPECT_EQ(out.dump(), c.text);
        EXPECT_EQ(out.get<float>(), c.value) << c.text;
    }
    nlohmann::ordered_json vec;
    JsonTraits<glm::vec3>::Write(vec, glm::vec3(0.05f, 0.06f, 0.1f));
    EXPECT_EQ(vec.dump(), "[0.05,0.06,0.1]");
}

} // namespace engine
