/*
 * Arranges child rectangles in a row or column inside the padded rectangle of their parent.
 * FitToContent resizes the parent to its children and ApplyLayout places the children in the
 * parent as it then stands, so fitting has to come first to affect the placement.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine
{

std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const
{
    std::vector<RectTransform*> children;
    for (Transform* child : GetTransform().Children())
    {
        SceneObject& o = child->Object();
        // Inactive children take up neither space nor a spacing gap.
        if (o.IsDestroyed() || !o.ActiveSelf())
        {
            continue;
        }
        if (RectTransform* rect = o.GetComponent<RectTransform>())
        {
            children.push_back(rect);
        }
    }
    return children;
}

void LayoutGroup::FitToContent()
{
    RectTransform* own = Object().GetComponent<RectTransform>();
    // When the group sets the children's lengths from its own, fitting its length to theirs would
    // be circular.
    if (!fitContent || ControlsAlongAxis() || !own)
    {
        return;
    }
    // Vectors are indexed by axis (0 = x, 1 = y) so one body serves both directions.
    const int along = vertical_ ? 1 : 0;
    const UiRect rect = own->CanvasRect();
    float needed = vertical_ ? padding.y + padding.w : padding.x + padding.z;
    const auto children = LaidOutChildren();
    for (size_t i = 0; i < children.size(); ++i)
    {
        needed += children[i]->RectIn(rect).Size()[along] + (i > 0 ? spacing : 0.0f);
    }
    // Adds the difference instead of assigning the length. A row 300 wide with padding 10 on both
    // sides, three children of 100 and spacing 5 needs 330, so sizeDelta grows by 30.
    own->sizeDelta[along] += needed - rect.Size()[along];
}

void LayoutGroup::ApplyLayout()
{
    const RectTransform* own = Object().GetComponent<RectTransform>();
    if (!own)
    {
        return;
    }
    const int along = vertical_ ? 1 : 0;
    const int across = 1 - along;
    const UiRect rect = own->CanvasRect();
    const glm::vec2 innerPos(rect.x + padding.x, rect.y + padding.y);
    // Padding wider than the rectangle leaves an inner size of zero, not a negative one.
    const glm::vec2 innerSize(std::max(0.0f, rect.width - padding.x - padding.z),
                              std::max(0.0f, rect.height - padding.y - padding.w));
    const glm::vec2 align(HorizontalFraction(childAlignment), VerticalFraction(childAlignment));

    const auto children = LaidOutChildren();
    if (children.empty())
    {
        return;
    }
    const float gaps = spacing * static_cast<float>(children.size() - 1);
    std::vector<glm::vec2> sizes;
    sizes.reserve(children.size());
    for (RectTransform* child : children)
    {
        glm::vec2 size = child->RectIn(rect).Size();
        if (ControlsAlongAxis())
        {
            // Equal shares of what the gaps leave: 300 units, three children and spacing 10 give
            // 280 / 3, about 93.3 each.
            size[along] = std::max(0.0f, (innerSize[along] - gaps) / static_cast<float>(children.size()));
        }
        if (ControlsAcrossAxis())
        {
            size[across] = innerSize[across];
        }
        sizes.push_back(size);
    }
    float total = gaps;
    for (const glm::vec2& size : sizes)
    {
        total += size[along];
    }

    // The free space is split by the alignment fraction. Three children of 80 with spacing 10
    // total 260, so in 300 units a fraction of 0.5 starts them 20 in. Children that overflow make
    // this negative, and a centred line sticks out equally at both ends.
    float cursor = innerPos[along] + (innerSize[along] - total) * align[along];
    for (size_t i = 0; i < children.size(); ++i)
    {
        glm::vec2 pos;
        pos[along] = cursor;
        pos[across] = innerPos[across] + (innerSize[across] - sizes[i][across]) * align[across];
        children[i]->SetRectIn(rect, {pos.x, pos.y, sizes[i].x, sizes[i].y});
        cursor += sizes[i][along] + spacing;
    }
}

} // namespace engine
