#pragma once
// Lays coloured runs of UTF-8 text out in a box: line breaks at '\n', word
// wrapping at spaces when the box is too narrow (never leaving a paragraph's
// last word alone on its line when the word before it can go down too),
// horizontal and vertical alignment. Pure arithmetic over the font's metrics, so it is tested
// without a GL context; the UI pass turns the glyph boxes into quads.
#include "engine/render/FontAtlas.h"

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine
{

struct LayoutRun
{
    std::string_view text;
    glm::vec4 colour{1.0f};
};

struct TextStyle
{
    float size = 32.0f;          // pixels per em
    glm::vec2 align{0.5f, 0.5f}; // 0 left/top, 0.5 centre, 1 right/bottom
    bool wrap = true;
    float lineSpacing = 1.0f; // times the font's line height
    // Text too big for the box is laid out smaller, on the lines it has, until it fits; never larger.
    bool shrinkToFit = false;
};

struct PlacedGlyph
{
    glm::vec2 min{0.0f}; // pixels from the box's top-left, y down
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};
    glm::vec2 uvMax{0.0f};
    glm::vec4 colour{1.0f};
};

struct TextBlock
{
    std::vector<PlacedGlyph> glyphs;
    glm::vec2 size{0.0f}; // of the laid-out text
    int lines = 0;
    // Each line's characters, and whether it ends its paragraph (the text's end or a '\n'): what
    // the wrapping did, for checks of the shipped texts.
    std::vector<std::u32string> lineText;
    std::vector<bool> paragraphEnds;
};

// UTF-8 to code points; malformed bytes become U+FFFD so bad text shows as '?'.
std::u32string DecodeUtf8(std::string_view text);

TextBlock LayoutText(const FontAtlas& font, const std::vector<LayoutRun>& runs, const TextStyle& style,
                     glm::vec2 boxSize);

} // namespace engine
