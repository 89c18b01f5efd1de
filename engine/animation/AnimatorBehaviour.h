#pragma once
// Code attached to animator states in the controller file, by the name its
// type was registered under (AnimatorBehaviourRegistry). Each animator gets
// its own copy of every behaviour of its controller, made from the values the
// file gives its registered fields, so a behaviour may keep state.
//
// Calls arrive from inside the animator's update or a Play() call: on a state
// change, every behaviour of the state being left gets OnStateExit (in the
// order the file lists them), then every behaviour of the state entered gets
// OnStateEnter. The default state of each layer is entered on the animator's
// first update. A behaviour may set parameters or call Play(); a Play() made
// while a change is in progress on the same layer happens right after it.
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/scene/Serializable.h"

namespace engine
{

class Animator;

class AnimatorBehaviour : public Serializable
{
  public:
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/)
    {
    }
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layerIndex*/)
    {
    }
};

} // namespace engine
