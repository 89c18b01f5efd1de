/*
 * Answers alpha, interaction and raycast questions by folding over the enabled groups from an
 * object up to the top of its tree. With no such group the answers are 1, true and true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/scene/SceneObject.h"

#include <algorithm>

namespace engine
{

namespace
{
// Calls `visit` with every enabled group on `object` and its ancestors, nearest first.
template <class F> void ForEachGroup(const SceneObject& object, F&& visit)
{
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    {
        for (const CanvasGroup* group : t->Object().GetComponents<CanvasGroup>())
        {
            if (group->IsActiveAndEnabled())
            {
                visit(*group);
            }
        }
    }
}
} // namespace

float CanvasGroup::EffectiveAlpha() const
{
    // Starts from the object, so other enabled groups on it count too, and this group adds nothing
    // while disabled.
    return AlphaAt(Object());
}

float CanvasGroup::AlphaAt(const SceneObject& object)
{
    float alpha = 1.0f;
    // Two groups at 0.5 give 0.25; clamping keeps a group set to 3 from cancelling another's fade.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= std::clamp(g.alpha, 0.0f, 1.0f); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const SceneObject& object)
{
    bool interactable = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { interactable = interactable && g.interactable; });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const SceneObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

} // namespace engine
