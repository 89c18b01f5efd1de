#pragma once
// Colour markup in label texts: "Deal <color=green>+25</color> damage".
//
// Tags: <color=NAME> ... </color>, where NAME is a named colour (white, black,
// red, green, blue, yellow, grey/gray, orange, cyan, magenta, purple, brown, lime;
// any letter case), #rrggbb or #rrggbbaa, optionally in double quotes. Tags nest;
// </color> closes the innermost open one.
//
// Bad markup never breaks a label: an opening tag with no matching close, a
// close with nothing open, an unknown tag (<b>, <size=3>), an unknown colour or a
// '<' with no '>' are all shown as the literal text they are, in the colour of
// whatever surrounds them. Text outside every tag has the label's base colour.
//
// How: one pass cuts the text into literal pieces and tag tokens; a stack pairs
// opens with closes and turns the unpaired ones back into literal text; a last pass
// emits runs, merging neighbours of the same colour and dropping empty ones.
#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct TextRun
{
    std::string text;
    glm::vec4 color{1.0f};

    bool operator==(const TextRun&) const = default;
};

class RichText
{
  public:
    static std::vector<TextRun> Parse(std::string_view markup, glm::vec4 baseColor);
    // The text as shown, without the tags that took effect.
    static std::string PlainText(std::string_view markup);
    // A named colour or #rrggbb / #rrggbbaa; nothing for anything else.
    static std::optional<glm::vec4> ParseColor(std::string_view name);
};

} // namespace engine
