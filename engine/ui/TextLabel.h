#pragma once
// A line (or block) of text with colour markup (see RichText.h). The front end
// draws Runs() in order at fontSize (canvas units), placed by `alignment` inside
// the object's rectangle, each run's alpha times EffectiveAlpha().
#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UiAlignment.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec4.hpp>

#include <string>
#include <vector>

namespace engine
{

class TextLabel : public Component, public IRaycastTarget
{
  public:
    // The markup as written; set freely, the runs follow.
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 36.0f;
    UiAlignment alignment = UiAlignment::MiddleCenter;
    bool raycastTarget = true;
    // Drawn smaller when the text would not fit the rectangle at fontSize (a counter that grows).
    bool shrinkToFit = false;

    // Coloured runs of the text; untagged text has `color`.
    const std::vector<TextRun>& Runs() const;
    std::string PlainText() const;
    // The alpha of every CanvasGroup above.
    float EffectiveAlpha() const;

    bool IsRaycastTarget() const override { return raycastTarget; }

  private:
    // Parsed once per text and colour: labels are read every frame and change rarely.
    mutable std::string parsedText_;
    mutable glm::vec4 parsedColor_{-1.0f};
    mutable std::vector<TextRun> runs_;
};

} // namespace engine
