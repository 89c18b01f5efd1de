/*
 * Each layout pass puts the root back to its recorded size, measures the room below its top edge,
 * and writes one factor into the root, the descendants' rectangles and the label fonts. Working
 * from recorded values keeps repeated passes from compounding.
 */
#include "engine/ui/FitToHeight.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <algorithm>

namespace engine
{

void FitToHeight::TakeAsMade(SceneObject& object, bool isRoot)
{
    // The root is kept apart because its position needs a pivot correction, not plain scaling; its
    // own label is still recorded.
    if (RectTransform* rect = object.GetComponent<RectTransform>(); rect && !isRoot)
    {
        rects_.push_back({Ref<RectTransform>(*rect), rect->sizeDelta, rect->anchoredPosition});
    }
    if (TextLabel* label = object.GetComponent<TextLabel>())
    {
        labels_.push_back({Ref<TextLabel>(*label), label->fontSize});
    }
    for (const Transform* child : object.GetTransform().Children())
    {
        TakeAsMade(child->Object(), false);
    }
}

void FitToHeight::ApplyLayout()
{
    RectTransform* root = Object().GetComponent<RectTransform>();
    if (!root)
    {
        return;
    }
    if (!taken_)
    {
        taken_ = true;
        rootSize_ = root->sizeDelta;
        rootPosition_ = root->anchoredPosition;
        TakeAsMade(Object(), true);
    }
    // Measuring the already shrunk panel would give a factor of 1 and make its size flip between
    // passes.
    root->sizeDelta = rootSize_;
    root->anchoredPosition = rootPosition_;
    const UiRect parent = root->ParentRect();
    const UiRect made = root->RectIn(parent);
    // Parent 600 tall at 0, top at 100, margin 20: room is 480, so a panel 800 tall gets 0.6.
    // Negative room clamps to 0.
    const float room = parent.y + parent.height - bottomMargin - made.y;
    scale_ = made.height > 0.0f ? std::clamp(room / made.height, 0.0f, 1.0f) : 1.0f;

    root->sizeDelta = rootSize_ * scale_;
    // The pivot moves with the size; put it back so the top edge stays.
    root->anchoredPosition.y = rootPosition_.y - rootSize_.y * (1.0f - scale_) * root->pivot.y;
    for (const MadeRect& each : rects_)
    {
        if (RectTransform* rect = each.rect.Get())
        {
            rect->sizeDelta = each.sizeDelta * scale_;
            rect->anchoredPosition = each.anchoredPosition * scale_;
        }
    }
    for (const MadeLabel& each : labels_)
    {
        if (TextLabel* label = each.label.Get())
        {
            label->fontSize = each.fontSize * scale_;
        }
    }
}

} // namespace engine
