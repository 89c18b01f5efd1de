// Text layout over the real font's metrics: decoding, wrapping, line breaks,
// alignment and run colours.
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include <unistd.h>

namespace
{

using engine::FontAtlas;
using engine::LayoutRun;
using engine::LayoutText;
using engine::TextStyle;

const FontAtlas& Font()
{
    static std::shared_ptr<const FontAtlas> font = []
    {
        std::string error;
        auto f = FontAtlas::Shared(FontAtlas::kDefaultFont, error);
        if (!f)
        {
            ADD_FAILURE() << error;
        }
        return f;
    }();
    return *font;
}

float Left(const engine::TextBlock& b)
{
    float x = 1e9f;
    for (const auto& g : b.glyphs)
    {
        x = std::min(x, g.min.x);
    }
    return x;
}

float Right(const engine::TextBlock& b)
{
    float x = -1e9f;
    for (const auto& g : b.glyphs)
    {
        x = std::max(x, g.max.x);
    }
    return x;
}

TEST(TextLayout, DecodesUtf8AndMarksBrokenBytes)
{
    EXPECT_EQ(engine::DecodeUtf8("a\xC3\xA9\xE2\x98\x85"), U"a\u00E9\u2605");
    EXPECT_EQ(engine::DecodeUtf8("\xF0\x9F\x98\x80"), U"\U0001F600");
    EXPECT_EQ(engine::DecodeUtf8("x\xFFy"), U"x\uFFFDy");
    EXPECT_EQ(engine::DecodeUtf8("\xE2\x98"), U"\uFFFD\uFFFD"); // cut short
}

TEST(TextLayout, AFontThatIsNotThereIsAClearError)
{
    std::string error;
    EXPECT_EQ(FontAtlas::Shared("/nonexistent/Font.ttf", error), nullptr);
    EXPECT_NE(error.find("/nonexistent/Font.ttf"), std::string::npos);
}

// stb_truetype crashed on these before the file was checked; now each is the same clear error as
// an empty font, and the UI plays on without text.
TEST(TextLayout, ACorruptFontIsAClearErrorNotACrash)
{
    std::ifstream shipped(FontAtlas::kDefaultFont, std::ios::binary);
    std::string whole((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    ASSERT_GT(whole.size(), 20480u);
    std::string noise = std::string("\x00\x01\x00\x00\xff\xff", 6);
    for (int i = 0; i < 4090; ++i)
    {
        noise.push_back(static_cast<char>((i * 7919 + 13) % 251));
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("starbadge-fonts-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const auto& [name, bytes] : {std::pair{"empty.ttf", std::string()},
                                      std::pair{"first-20k.ttf", whole.substr(0, 20480)},
                                      std::pair{"noise.ttf", noise}})
    {
        const std::filesystem::path file = dir / name;
        std::ofstream(file, std::ios::binary) << bytes;
        std::string error;
        EXPECT_EQ(FontAtlas::Shared(file, error), nullptr) << name;
        EXPECT_EQ(error.rfind(file.string() + ": not a TrueType font", 0), 0u) << error;
    }
    std::filesystem::remove_all(dir);
}

TEST(TextLayout, EveryVisibleCharacterGetsAGlyphInItsRunsColour)
{
    const glm::vec4 red(1, 0, 0, 1);
    const glm::vec4 green(0, 1, 0, 1);
    const auto block = LayoutText(Font(), {LayoutRun{"ab c", red}, LayoutRun{"\u00E9\u2605", green}},
                                  TextStyle{}, glm::vec2(1000, 100));
    ASSERT_EQ(block.glyphs.size(), 5u); // the space takes room but draws nothing
    EXPECT_EQ(block.glyphs[0].colour, red);
    EXPECT_EQ(block.glyphs[2].colour, red);
    EXPECT_EQ(block.glyphs[3].colour, green);
    EXPECT_EQ(block.glyphs[4].colour, green);
    for (size_t i = 1; i < block.glyphs.size(); ++i)
    {
        EXPECT_GT(block.glyphs[i].min.x, block.glyphs[i - 1].min.x); // left to right
    }
    EXPECT_EQ(block.lines, 1);
}

TEST(TextLayout, LongTextWrapsAtSpacesAndNewlinesAlwaysBreak)
{
    TextStyle style;
    style.size = 20;
    const auto wide = LayoutText(Font(), {LayoutRun{"one two three"}}, style, glm::vec2(1000, 200));
    EXPECT_EQ(wide.lines, 1);
    const auto narrow =
        LayoutText(Font(), {LayoutRun{"one two three"}}, style, glm::vec2(wide.size.x * 0.75f, 200));
    EXPECT_EQ(narrow.lines, 2);
    EXPECT_LE(narrow.size.x, wide.size.x * 0.75f);
    EXPECT_FLOAT_EQ(narrow.size.y, wide.size.y * 2);
    const auto broken = LayoutText(Font(), {LayoutRun{"one\ntwo"}}, style, glm::vec2(1000, 200));
    EXPECT_EQ(broken.lines, 2);
    // A single word longer than the box stays whole on its line.
    const auto word = LayoutText(Font(), {LayoutRun{"unbreakable"}}, style, glm::vec2(10, 200));
    EXPECT_EQ(word.lines, 1);
    // Without wrapping, the narrow box keeps one line.
    style.wrap = false;
    EXPECT_EQ(LayoutText(Font(), {LayoutRun{"one two three"}}, style, glm::vec2(10, 200)).lines, 1);
}

// Wrapping never leaves a paragraph's last word alone on its line when the word before it can go
// down with it: "strikes on its / own / at anything in reach." reads "strikes on / its own / ...".
TEST(TextLayout, WrappingLeavesNoParagraphsLastWordAlone)
{
    TextStyle style;
    style.size = 40.0f;
    style.align = {0.0f, 0.0f};
    auto width = [&](std::string_view text) {
        TextStyle one = style;
        one.wrap = false;
        return engine::LayoutText(Font(), {{text}}, one, {0, 0}).size.x;
    };
    struct Case
    {
        const char* name;
        const char* text;
        float box;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"the lone word takes the one before it down", "strikes on its own\nat anything",
         width("strikes on its") + 2.0f, {U"strikes on", U"its own", U"at anything"}},
        {"so does the text's last paragraph", "at anything in reach now", width("at anything in reach") + 2.0f,
         {U"at anything in", U"reach now"}},
        {"a line above of one word keeps it", "extraordinary it", width("extraordinary") + 2.0f,
         {U"extraordinary", U"it"}},
        {"a pair too wide for the box stays apart", "a bb cccccccccc dddddddddd", width("a bb cccccccccc") + 2.0f,
         {U"a bb cccccccccc", U"dddddddddd"}},
        {"a short last line of two words is left alone", "one two three four five", width("one two three") + 2.0f,
         {U"one two three", U"four five"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const engine::TextBlock block = engine::LayoutText(Font(), {{c.text}}, style, {c.box, 1000.0f});
        EXPECT_EQ(block.lineText, c.lines);
        EXPECT_LE(block.size.x, c.box);
        EXPECT_EQ(block.lines, static_cast<int>(c.lines.size()));
    }
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheBox)
{
    const glm::vec2 box(400, 200);
    TextStyle style;
    style.size = 30;
    style.align = {0.0f, 0.0f};
    const float size = style.size;
    const auto left = LayoutText(Font(), {LayoutRun{"Play"}}, style, box);
    style.align = {0.5f, 0.5f};
    const auto centre = LayoutText(Font(), {LayoutRun{"Play"}}, style, box);
    style.align = {1.0f, 1.0f};
    const auto right = LayoutText(Font(), {LayoutRun{"Play"}}, style, box);

    // Glyph boxes carry the distance field's margin around the ink.
    const float margin = Font().Spread() * size;
    EXPECT_LT(Left(left), 3.0f);
    EXPECT_GE(Left(left), -margin);
    EXPECT_GT(Right(right), box.x - 8.0f);
    EXPECT_LE(Right(right), box.x + margin + 1.0f);
    // Centred: the same room either side, within the glyphs' side bearings.
    EXPECT_NEAR(Left(centre), box.x - Right(centre), 6.0f);
    // Vertically: upper text starts at the top, lower text ends at the bottom.
    EXPECT_LT(left.glyphs[0].min.y, 30.0f);
    EXPECT_GT(right.glyphs[0].max.y, box.y - 30.0f);
    // Bigger type, bigger glyphs.
    style.size = 60;
    const auto big = LayoutText(Font(), {LayoutRun{"Play"}}, style, box);
    EXPECT_NEAR(big.size.x, right.size.x * 2, 1.0f);
}

} // namespace
