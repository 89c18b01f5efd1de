/*
 * Parse drives the work here: Tokenize cuts the markup, PairTags settles which tags count, and a
 * final loop walks the tokens with a stack of colours. Tokens are only views into the caller's
 * markup, so that text must outlive them; the runs own copies. PairTags has to come before the
 * final loop, because that loop pops a colour for each Close without checking. PlainText takes the
 * same path, so it agrees with what is drawn.
 */
#include "engine/ui/RichText.h"

#include "engine/serial/FindKey.h"

#include <array>
#include <cstdint>
#include <utility>

namespace engine
{

namespace
{

enum class TokenKind
{
    Literal,
    Open,
    Close,
};

struct Token
{
    TokenKind kind = TokenKind::Literal;
    std::string_view text; // the source characters, for showing an unpaired tag as is
    // Read only from an Open token; a literal takes its colour from the stack in Parse.
    glm::vec4 color{1.0f};
};

// Takes 0xRRGGBB and gives full alpha: 0xffa500 has bytes 255, 165, 0 and becomes about (1, 0.647,
// 0, 1).
glm::vec4 Rgb(uint32_t rgb)
{
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, 1.0f};
}

// Returns -1 for a character that is no hex digit, which ParseColor must check before combining
// two digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
    {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f')
    {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F')
    {
        return c - 'A' + 10;
    }
    return -1;
}

// "<color=...>" or "</color>" (tag names in any letter case); anything else is no tag.
std::optional<Token> ReadTag(std::string_view tag)
{
    // Drops the angle brackets. Tokenize passes at least "<>", so the subtraction cannot wrap.
    const std::string_view inner = tag.substr(1, tag.size() - 2);
    if (EqualsIgnoringAsciiCase(inner, "/color"))
    {
        return Token{TokenKind::Close, tag, {}};
    }
    constexpr std::string_view prefix = "color=";
    // The length test also rejects "color=" with no value, so value below has at least one
    // character.
    if (inner.size() <= prefix.size() || !EqualsIgnoringAsciiCase(inner.substr(0, prefix.size()), prefix))
    {
        return std::nullopt;
    }
    std::string_view value = inner.substr(prefix.size());
    // Needs two characters, or a lone quote would count as both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    {
        value = value.substr(1, value.size() - 2);
    }
    if (auto color = RichText::ParseColor(value))
    {
        return Token{TokenKind::Open, tag, *color};
    }
    return std::nullopt;
}

std::vector<Token> Tokenize(std::string_view markup)
{
    std::vector<Token> tokens;
    // Start of the text not yet emitted. It moves only when a real tag is found, so rejected tags
    // stay inside the surrounding literal.
    size_t literalStart = 0;
    size_t i = 0;
    auto flushLiteral = [&](size_t end)
    {
        if (end > literalStart)
        {
            tokens.push_back({TokenKind::Literal, markup.substr(literalStart, end - literalStart), {}});
        }
    };
    while (i < markup.size())
    {
        if (markup[i] != '<')
        {
            ++i;
            continue;
        }
        // The tag runs to the first '>' unless another '<' starts first: "a < b <color=red>"
        // keeps the first '<' as text and still reads the tag after it.
        const size_t close = markup.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || markup[close] == '<')
        {
            // Resume at the second '<', which may start a real tag, or finish if no bracket is
            // left.
            i = close == std::string_view::npos ? markup.size() : close;
            continue;
        }
        if (auto tag = ReadTag(markup.substr(i, close - i + 1)))
        {
            // The text before the tag goes first to keep source order. In "a<color=red>b" the tag
            // spans 1 to 11: "a" is flushed, the Open is added and literalStart becomes 12.
            flushLiteral(i);
            tokens.push_back(*tag);
            literalStart = close + 1;
        }
        i = close + 1;
    }
    flushLiteral(markup.size());
    return tokens;
}

// Turns every open without a matching close, and every close without an open, into literal text.
void PairTags(std::vector<Token>& tokens)
{
    // Indices of the opens still waiting for a close, innermost last.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].kind == TokenKind::Open)
        {
            open.push_back(i);
        }
        else if (tokens[i].kind == TokenKind::Close)
        {
            if (open.empty())
            {
                // Changing the kind is enough, since text still holds the tag as written.
                tokens[i].kind = TokenKind::Literal;
            }
            else
            {
                open.pop_back();
            }
        }
    }
    // What is left never found a close. In "<color=red><color=blue>x</color>" the close pairs with
    // blue, so the red tag is shown as text.
    for (size_t index : open)
    {
        tokens[index].kind = TokenKind::Literal;
    }
}

} // namespace

std::optional<glm::vec4> RichText::ParseColor(std::string_view name)
{
    static const std::array<std::pair<std::string_view, uint32_t>, 14> named{{
        {"white", 0xffffff},
        {"black", 0x000000},
        {"red", 0xff0000},
        {"green", 0x008000},
        {"blue", 0x0000ff},
        {"yellow", 0xffff00},
        {"grey", 0x808080},
        {"gray", 0x808080},
        {"orange", 0xffa500},
        {"cyan", 0x00ffff},
        {"magenta", 0xff00ff},
        {"purple", 0x800080},
        {"brown", 0xa52a2a},
        {"lime", 0x00ff00},
    }};
    for (const auto& [colorName, rgb] : named)
    {
        if (EqualsIgnoringAsciiCase(colorName, name))
        {
            return Rgb(rgb);
        }
    }
    // '#' plus six or eight digits. This also keeps an empty name from reaching front().
    if (name.size() != 7 && name.size() != 9)
    {
        return std::nullopt;
    }
    if (name.front() != '#')
    {
        return std::nullopt;
    }
    // Alpha starts at 1 because the six-digit form leaves it unset.
    std::array<float, 4> channels{0.0f, 0.0f, 0.0f, 1.0f};
    // Each channel takes two digits after the '#': size 7 runs c from 0 to 2, size 9 from 0 to 3.
    // The pair "80" gives 8 * 16 + 0 = 128, about 0.502.
    for (size_t c = 0; c * 2 + 1 < name.size(); ++c)
    {
        const int high = HexDigit(name[1 + c * 2]);
        const int low = HexDigit(name[2 + c * 2]);
        if (high < 0 || low < 0)
        {
            return std::nullopt;
        }
        channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return glm::vec4(channels[0], channels[1], channels[2], channels[3]);
}

std::vector<TextRun> RichText::Parse(std::string_view markup, glm::vec4 baseColor)
{
    std::vector<Token> tokens = Tokenize(markup);
    PairTags(tokens);
    // The base colour stays at the bottom: after PairTags every Close has an earlier Open, so
    // back() always has an element.
    std::vector<glm::vec4> colors{baseColor};
    std::vector<TextRun> runs;
    for (const Token& token : tokens)
    {
        switch (token.kind)
        {
        case TokenKind::Open:
            colors.push_back(token.color);
            break;
        case TokenKind::Close:
            colors.pop_back();
            break;
        case TokenKind::Literal:
            // Joins pieces that tokenizing split apart: "a</color>b" arrives as three literals and
            // leaves as one run.
            if (!runs.empty() && runs.back().color == colors.back())
            {
                runs.back().text += token.text;
            }
            else
            {
                runs.push_back({std::string(token.text), colors.back()});
            }
            break;
        }
    }
    return runs;
}

std::string RichText::PlainText(std::string_view markup)
{
    std::string plain;
    // The colour passed is arbitrary, as only the text is kept.
    for (const TextRun& run : Parse(markup, glm::vec4(1.0f)))
    {
        plain += run.text;
    }
    return plain;
}

} // namespace engine
