/*
 * Serves a label's parsed runs from a cache that is refreshed on reading, once text or color
 * differs from what was last parsed.
 */
#include "engine/ui/TextLabel.h"

#include "engine/ui/CanvasGroup.h"

namespace engine
{

// The reference points into the cache, so a later reparse replaces its contents.
const std::vector<TextRun>& TextLabel::Runs() const
{
    if (parsedText_ != text || parsedColor_ != color)
    {
        runs_ = RichText::Parse(text, color);
        parsedText_ = text;
        parsedColor_ = color;
    }
    return runs_;
}

std::string TextLabel::PlainText() const
{
    std::string plain;
    for (const TextRun& run : Runs())
    {
        plain += run.text;
    }
    return plain;
}

float TextLabel::EffectiveAlpha() const
{
    return CanvasGroup::AlphaAt(Object());
}

} // namespace engine
