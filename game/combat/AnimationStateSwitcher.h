#pragma once
// Attached to animator states: entering the state switches on, and leaving it
// switches off, every active AnimationStateSwitcherController with the same key
// on the animator's object or below it.
#include "engine/animation/AnimatorBehaviour.h"

#include <string>

namespace game
{

class AnimationStateSwitcher final : public engine::AnimatorBehaviour
{
  public:
    // Field, set in the controller file.
    std::string key;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                     int layerIndex) override;

  private:
    void Switch(engine::Animator& animator, bool on) const;
};

} // namespace game
