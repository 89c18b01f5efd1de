#pragma once
// Shrinks a panel laid out for a tall screen, and all that is in it, by one factor, so that it
// ends bottomMargin above its parent's bottom edge on a short one (a landscape window, where a
// width-matched canvas is only a few hundred units tall). Its top edge stays where it was placed
// (under a HUD, say) and its pivot's x with it; it never grows past the size it was made at.
// The sizes, offsets and font sizes of the panel and its descendants are taken as made when the
// first layout pass meets them and scaled from those on every pass, so the panel grows back when
// the screen does. For a panel pinned at a point (equal anchors); what joins it later is not scaled.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine
{

class RectTransform;
class TextLabel;

class FitToHeight final : public Component, public ILayoutController
{
  public:
    float bottomMargin = 20.0f;

    void ApplyLayout() override;

    // The factor of the last pass: 1 where the panel fits as made.
    float Scale() const { return scale_; }

  private:
    struct MadeRect
    {
        Ref<RectTransform> rect;
        glm::vec2 sizeDelta;
        glm::vec2 anchoredPosition;
    };
    struct MadeLabel
    {
        Ref<TextLabel> label;
        float fontSize;
    };
    void TakeAsMade(SceneObject& object, bool isRoot);

    bool taken_ = false;
    glm::vec2 rootSize_{0.0f};
    glm::vec2 rootPosition_{0.0f};
    std::vector<MadeRect> rects_;
    std::vector<MadeLabel> labels_;
    float scale_ = 1.0f;
};

} // namespace engine
