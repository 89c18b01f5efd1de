/*
 * Checks that colour markup is split into runs of text with one colour each, and that a label
 * keeps its runs in step with its text and colour. The parser tests pass markup and a base colour
 * and compare the runs in order. The label test goes through TextLabel, whose plain text and runs
 * both come from the same markup.
 */
#include "engine/ui/RichText.h"
#include "engine/ui/TextLabel.h"

#include "engine/scene/World.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// Differs from the colours used in the tags below, so text that wrongly took or lost a tag colour
// shows up.
const glm::vec4 kBase{0.9f, 0.9f, 0.9f, 1.0f};
const glm::vec4 kRed{1, 0, 0, 1};
// The name "green" stands for half-intensity green, not (0, 1, 0).
const glm::vec4 kGreen{0, 128 / 255.0f, 0, 1};
const glm::vec4 kGrey{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

struct ParseCase
{
    const char* markup;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, ParsesColourTagsIntoRuns)
{
    // Neighbouring pieces of the same colour join into one run, and empty pieces give none. A
    // closing tag pairs with the nearest open one, and its end brings back the colour outside it.
    // An opening tag left without a partner turns back into text: in the "outer" case the inner
    // pair still works while the outer tag is shown. In eight-digit hex the last pair is alpha, so
    // 80 gives 128 / 255.
    const ParseCase cases[] = {
        {"plain", {{"plain", kBase}}},
        {"", {}},
        {"Deal <color=green>+25</color> damage", {{"Deal ", kBase}, {"+25", kGreen}, {" damage", kBase}}},
        {"<color=grey>a</color><color=gray>b</color>", {{"ab", kGrey}}},
        {"<COLOR=Red>x</Color>", {{"x", kRed}}},
        {"<color=\"blue\">q</color>", {{"q", kBlue}}},
        {"<color=#ff0000>hex</color>", {{"hex", kRed}}},
        {"<color=#00ff0080>half</color>", {{"half", {0, 1, 0, 128 / 255.0f}}}},
        {"<color=red>r<color=blue>b</color>r</color>n",
         {{"r", kRed}, {"b", kBlue}, {"r", kRed}, {"n", kBase}}},
        {"<color=red></color>", {}},
        // Malformed markup shows as written, in the colour around it.
        {"<color=red>never closed", {{"<color=red>never closed", kBase}}},
        {"stray </color> close", {{"stray </color> close", kBase}}},
        {"<b>bold</b>", {{"<b>bold</b>", kBase}}},
        {"<color=chartreuse>x</color>", {{"<color=chartreuse>x</color>", kBase}}},
        {"<color=#12345>x</color>", {{"<color=#12345>x</color>", kBase}}},
        {"<color=#gg0000>x</color>", {{"<color=#gg0000>x</color>", kBase}}},
        {"<color=>x</color>", {{"<color=>x</color>", kBase}}},
        {"a < b and <color=red>c</color>", {{"a < b and ", kBase}, {"c", kRed}}},
        {"ends with <color=red", {{"ends with <color=red", kBase}}},
        {"<<color=red>x</color>>", {{"<", kBase}, {"x", kRed}, {">", kBase}}},
        {"<color=red>outer <color=blue>inner</color> open",
         {{"<color=red>outer ", kBase}, {"inner", kBlue}, {" open", kBase}}},
        {"<color=red>a</color></color>", {{"a", kRed}, {"</color>", kBase}}},
        {"<color=red><color=blue>x</color>", {{"<color=red>", kBase}, {"x", kBlue}}},
    };
    for (const ParseCase& c : cases)
    {
        const auto runs = RichText::Parse(c.markup, kBase);
        // Fatal, because the loop indexes the expected runs with the actual count.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.markup;
        for (size_t i = 0; i < runs.size(); ++i)
        {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.markup << " run " << i;
            for (int ch = 0; ch < 4; ++ch)
            {
                EXPECT_NEAR(runs[i].color[ch], c.runs[i].color[ch], 1e-5f) << c.markup << " run " << i;
            }
        }
    }
}

TEST(RichTextTest, EveryNamedColourIsKnown)
{
    for (const char* name :
         {"white", "black", "red", "green", "blue", "yellow", "grey", "gray", "orange", "cyan", "magenta"})
    {
        EXPECT_TRUE(RichText::ParseColor(name).has_value()) << name;
    }
    EXPECT_EQ(RichText::ParseColor("orange"), glm::vec4(1, 165 / 255.0f, 0, 1));
    // A leading # tells hex from names, so bare digits are looked up as a name and give no value.
    EXPECT_FALSE(RichText::ParseColor("ff0000").has_value()) << "hex needs its #";
}

TEST(RichTextTest, LabelFollowsItsTextAndColour)
{
    World world;
    auto& label = world.CreateObject("Label").AddComponent<TextLabel>();
    label.text = "Gold: <color=yellow>12</color>";
    EXPECT_EQ(label.PlainText(), "Gold: 12");
    ASSERT_EQ(label.Runs().size(), 2u);
    // The runs were already read once with the earlier colour, so this catches runs that are kept
    // and not refreshed.
    label.color = kRed;
    EXPECT_EQ(label.Runs()[0].color, kRed) << "untagged text takes the label colour, even after a change";
    // Dropping the closing tag makes the markup malformed, so the tag becomes part of the visible
    // text.
    label.text = "Gold: <color=yellow>13";
    EXPECT_EQ(label.PlainText(), "Gold: <color=yellow>13");
    EXPECT_EQ(RichText::PlainText("<color=red>a</color>b"), "ab");
}

} // namespace
