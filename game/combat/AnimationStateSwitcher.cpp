/*
 * Turns an animator state's entry and exit into Enable and Disable calls on controllers. Both
 * callbacks go through Switch, which works in two passes: it first gathers the controllers whose
 * key matches, then calls them.
 */
#include "game/combat/AnimationStateSwitcher.h"

#include "game/combat/AnimationStateSwitcherController.h"

#include "engine/animation/Animator.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace game
{

void AnimationStateSwitcher::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int)
{
    Switch(animator, true);
}

void AnimationStateSwitcher::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo&, int)
{
    Switch(animator, false);
}

void AnimationStateSwitcher::Switch(engine::Animator& animator, bool on) const
{
    // Handles, not pointers: an effect switched on may end up destroying a controller further down the list.
    std::vector<engine::Ref<AnimationStateSwitcherController>> matching;
    // A controller that is inactive or disabled when the state ends is not found, so it gets no
    // Disable call from that exit.
    for (AnimationStateSwitcherController* controller :
         animator.Object().GetComponentsInChildren<AnimationStateSwitcherController>(
             engine::Search::ActiveAndEnabled))
    {
        if (controller->HasKey(key))
        {
            matching.emplace_back(*controller);
        }
    }
    for (const auto& controller : matching)
    {
        // An earlier call in this loop may have destroyed this controller; its handle then gives
        // null and is skipped.
        if (AnimationStateSwitcherController* live = controller.Get())
        {
            on ? live->Enable() : live->Disable();
        }
    }
}

} // namespace game
