#pragma once
// Plays an animator controller (docs/animator.md): parameters by name, one
// state per layer, all layers running at once, transitions, clip events sent
// to the object's components, and state behaviours.
//
// Each frame the AnimatorSystem advances every layer, in layer order:
//   1. the first update enters each layer's default state (its behaviours' OnStateEnter);
//   2. the state's clip time moves on by dt × speed (× its speed parameter);
//   3. every event of the clip whose time lies in the stretch just played
//      fires once, in time order, each loop's events in turn when a long frame
//      wraps a looping clip several times (an event at time 0 fires when the
//      state starts and at every wrap);
//   4. the first transition that holds (any-state transitions first, then the
//      state's own, each in file order) switches the layer at once to its
//      target at time 0. One switch per layer per frame; time left over in the
//      frame is not carried into the new state.
// An event is delivered to every live component on the animator's object whose
// registered type declares an operation of that name (enabled or not). An event
// that no component takes is logged once per World and controller.
//
// Parameters: reading or writing a parameter the controller declares with
// another kind is logged once and ignored (reads give 0 / false). Writing one it
// does not declare is logged once and kept on the side, so a read gives it back
// and a controller assigned later picks it up. Without a controller (none named,
// or a bad file) the animator is inert: values are kept, nothing plays.
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

class AnimatorBehaviour;

class Animator : public Component
{
  public:
    // Field: the controller's asset name, assets/animators/<controller>.json.
    std::string controller;

    void OnCreated() override;
    void OnEnabled() override;

    // Switches to another controller; layers restart in their default states and
    // parameters the new one declares with the same kind keep their values.
    void SetController(std::string name);
    // A controller is loaded and playing.
    bool IsReady() const { return controller_ != nullptr; }
    const AnimatorController* Controller() const { return controller_.get(); }

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    int GetInt(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;

    // Jumps to a state at time 0 (restarting it if it is the current one), with
    // the behaviours' exit and enter calls. `layer` -1: the first layer that has
    // such a state. An unknown state is logged once and ignored.
    void Play(std::string_view state, int layer = -1);

    int LayerCount() const { return static_cast<int>(layers_.size()); }
    // The state a layer is in; an empty name when there is no such layer or no controller.
    AnimatorStateInfo CurrentState(int layer = 0) const;

    // Moves every layer on by `deltaTime` seconds; the AnimatorSystem calls it once a frame.
    // Does nothing before the animator has started.
    void Advance(double deltaTime);

  private:
    friend class AnimatorSystem;

    struct Value
    {
        AnimatorParameterKind kind = AnimatorParameterKind::Float;
        float floatValue = 0.0f;
        int intValue = 0;
        bool boolValue = false;
    };
    struct LayerRun
    {
        int state = 0;
        double time = 0.0;        // clip seconds since the state was entered
        bool enterPending = true; // the layer's first state is entered on the first update
        bool fromStart = true;    // the next stretch includes its start (events at the very start)
        uint32_t serial = 0;      // counts state changes, so a pass sees when an event switched state
        bool changing = false;    // exit/enter calls in progress
        int queued = -1;          // a Play() made during those calls
        // Per state, this animator's own copies of the state's behaviours.
        std::vector<std::vector<std::shared_ptr<AnimatorBehaviour>>> behaviours;
    };
    // What a pass checks after every call out: is the animator still there, still on the same controller?
    struct Guard
    {
        std::shared_ptr<LifeAnchor> anchor;
        uint32_t generation = 0;
    };
    enum class Call
    {
        Enter,
        Exit,
    };

    bool EnsureLoaded();
    void BuildRuntime();
    Value* Find(std::string_view name, AnimatorParameterKind kind, bool writing);
    const Value* Find(std::string_view name, AnimatorParameterKind kind) const;
    bool Interrupted(const Guard& guard) const;
    Guard MakeGuard() const { return Guard{Anchor(), generation_}; }
    void AdvanceLayer(size_t layer, double deltaTime, const Guard& guard);
    bool FireEvents(size_t layer, const AnimationClip& clip, double from, double to, bool inclusive,
                    const Guard& guard);
    void Deliver(const AnimationEvent& event, const AnimationClip& clip, const Guard& guard);
    bool Holds(const AnimatorTransition& transition, double normalizedTime) const;
    int PickTransition(size_t layer) const;
    void ChangeState(size_t layer, int target, const Guard& guard);
    void CallBehaviours(size_t layer, int state, Call call, const Guard& guard);
    AnimatorStateInfo Info(size_t layer) const;
    void Notice(const std::string& key, std::string_view message) const;
    std::string Describe() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::string loadedName_;
    bool loadAttempted_ = false;
    uint32_t generation_ = 0;
    std::vector<Value> values_; // one per declared parameter, in declared order
    std::vector<std::pair<std::string, Value>> looseValues_;
    std::vector<LayerRun> layers_;
    bool tracked_ = false;
};

} // namespace engine
