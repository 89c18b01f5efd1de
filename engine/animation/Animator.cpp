/*
 * Plays an AnimatorController for one component, keeping a state, a clip time and behaviour copies
 * per layer. Parameter writes and Play load the controller on demand; Advance then takes the
 * layers in order, making a pending enter call, moving the clip time, firing the events passed and
 * following at most one transition. Behaviours and event receivers may destroy the animator or
 * swap its controller, so a Guard made at the start is checked after they run, and the pass ends
 * if it no longer matches.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorBehaviourRegistry.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/core/HookGuard.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <fmt/format.h>

#include <cmath>
#include <typeindex>

namespace engine
{

namespace
{
// A behaviour whose enter call plays another state, whose enter call plays
// another... is a loop in the controller's code; stop it rather than hang.
constexpr int kMaxChainedChanges = 16;

// Deliver gives this to its HookGuard instead of the plain component description, so the text also
// says that an animation event made the call.
std::string DescribeEventReceiver(const void* component)
{
    return Component::DescribeForLog(component) + " from an animation event";
}

} // namespace

// ------------------------------------------------------------ loading

void Animator::OnCreated()
{
    if (!controller.empty())
    {
        EnsureLoaded();
    }
}

void Animator::OnEnabled()
{
    AnimatorSystem::Of(GetWorld()).Track(*this);
}

// Setting the name already in use changes nothing: EnsureLoaded returns early, so states keep
// playing and are not restarted.
void Animator::SetController(std::string name)
{
    controller = std::move(name);
    EnsureLoaded();
}

// Brings controller_ in line with the controller field, which may have been changed directly.
// Returns false for an empty name or a failed load; parameter values then live in looseValues_.
bool Animator::EnsureLoaded()
{
    if (loadAttempted_ && loadedName_ == controller)
    {
        return controller_ != nullptr;
    }
    // Recorded before the outcome is known, so a name that failed to load is not tried again on
    // every call, only after the field has held another name.
    loadAttempted_ = true;
    loadedName_ = controller;
    // Tells passes already running further up the stack that the layers they were working on are
    // gone; see Interrupted.
    ++generation_;
    // Declared values go to the side so the next controller can take them over.
    if (controller_)
    {
        for (size_t i = 0; i < values_.size(); ++i)
        {
            looseValues_.emplace_back(controller_->parameters[i].name, values_[i]);
        }
    }
    controller_.reset();
    values_.clear();
    layers_.clear();
    if (!controller.empty())
    {
        controller_ = AnimatorSystem::Of(GetWorld()).Load(controller).controller;
    }
    if (controller_)
    {
        BuildRuntime();
    }
    return controller_ != nullptr;
}

// Fills values_ and layers_ in the controller's own order, since parameters, layers and states are
// looked up by index everywhere else. Expects both to be empty.
void Animator::BuildRuntime()
{
    for (const AnimatorParameter& p : controller_->parameters)
    {
        Value value{p.kind, p.floatDefault, p.intDefault, p.boolDefault};
        for (auto it = looseValues_.begin(); it != looseValues_.end(); ++it)
        {
            // A value set earlier replaces the default only if the kind matches too: a loose Int
            // "speed" stays loose when the controller declares "speed" as Float.
            if (it->first == p.name && it->second.kind == p.kind)
            {
                value = it->second;
                looseValues_.erase(it);
                break;
            }
        }
        values_.push_back(value);
    }
    const AnimatorBehaviourRegistry& registry = AnimatorBehaviourRegistry::Global();
    for (const AnimatorLayer& layer : controller_->layers)
    {
        LayerRun run;
        run.state = layer.defaultState;
        run.behaviours.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s)
        {
            for (const AnimatorBehaviourSpec& spec : layer.states[s].behaviours)
            {
                // Each animator gets its own copies of the prototypes, so what a behaviour stores
                // is not shared with other animators on the same controller.
                run.behaviours[s].push_back(registry.Copy(*spec.type, *spec.prototype));
            }
        }
        layers_.push_back(std::move(run));
    }
}

// ------------------------------------------------------------ parameters

std::string Animator::Describe() const
{
    return "Animator on \"" + Object().Path() + "\"";
}

void Animator::Notice(const std::string& key, std::string_view message) const
{
    AnimatorSystem::Of(GetWorld()).Notice(key, message);
}

// Looks among the declared parameters first, then among loose ones. Only a write loads the
// controller, reports an undeclared name or adds a loose value. A declared parameter of another
// kind gives null for reads and writes alike. Use the pointer at once, as a later load clears
// values_.
Animator::Value* Animator::Find(std::string_view name, AnimatorParameterKind kind, bool writing)
{
    if (writing)
    {
        EnsureLoaded();
    }
    if (controller_)
    {
        const int index = controller_->FindParameter(name);
        if (index >= 0)
        {
            Value& value = values_[static_cast<size_t>(index)];
            if (value.kind != kind)
            {
                Notice(controller_->file + "|kind|" + std::string(name),
                       fmt::format("{0}: parameter \"{1}\" of {2} is {3}, not {4}", Describe(), name,
                                   controller_->file, ParameterKindName(value.kind), ParameterKindName(kind)));
                return nullptr;
            }
            return &value;
        }
        if (writing)
        {
            Notice(
                controller_->file + "|missing|" + std::string(name),
                fmt::format("{0}: {1} declares no parameter \"{2}\"", Describe(), controller_->file, name));
        }
    }
    for (auto& [looseName, value] : looseValues_)
    {
        if (looseName == name)
        {
            // A loose value has no declared kind, so the last write decides it: after SetInt and
            // then SetFloat on one name, GetInt finds nothing and returns 0.
            if (writing)
            {
                value.kind = kind;
            }
            return value.kind == kind ? &value : nullptr;
        }
    }
    if (!writing)
    {
        return nullptr;
    }
    looseValues_.emplace_back(std::string(name), Value{kind});
    return &looseValues_.back().second;
}

// The cast is sound because Find with writing off neither loads, adds nor alters a value.
const Animator::Value* Animator::Find(std::string_view name, AnimatorParameterKind kind) const
{
    return const_cast<Animator*>(this)->Find(name, kind, false);
}

void Animator::SetFloat(std::string_view name, float value)
{
    if (Value* v = Find(name, AnimatorParameterKind::Float, true))
    {
        v->floatValue = value;
    }
}

float Animator::GetFloat(std::string_view name) const
{
    const Value* v = Find(name, AnimatorParameterKind::Float);
    return v ? v->floatValue : 0.0f;
}

void Animator::SetInt(std::string_view name, int value)
{
    if (Value* v = Find(name, AnimatorParameterKind::Int, true))
    {
        v->intValue = value;
    }
}

int Animator::GetInt(std::string_view name) const
{
    const Value* v = Find(name, AnimatorParameterKind::Int);
    return v ? v->intValue : 0;
}

void Animator::SetBool(std::string_view name, bool value)
{
    if (Value* v = Find(name, AnimatorParameterKind::Bool, true))
    {
        v->boolValue = value;
    }
}

bool Animator::GetBool(std::string_view name) const
{
    const Value* v = Find(name, AnimatorParameterKind::Bool);
    return v && v->boolValue;
}

// ------------------------------------------------------------ states

AnimatorStateInfo Animator::Info(size_t layer) const
{
    const LayerRun& run = layers_[layer];
    const AnimatorState& state = controller_->layers[layer].states[static_cast<size_t>(run.state)];
    const AnimationClip& clip = controller_->clips[static_cast<size_t>(state.clip)];
    // Time is not wrapped for looping clips: 3.0 into a clip of length 2.0 gives 1.5, the second
    // time round at its middle.
    return AnimatorStateInfo{state.name, static_cast<float>(run.time / clip.length), clip.length, clip.loop};
}

AnimatorStateInfo Animator::CurrentState(int layer) const
{
    if (!controller_ || layer < 0 || layer >= LayerCount())
    {
        return {};
    }
    return Info(static_cast<size_t>(layer));
}

// A negative layer means the first layer that has the state. Playing the current state again
// restarts it, with its exit and enter calls. A name or layer that is not found leaves everything
// as it was, apart from the notice.
void Animator::Play(std::string_view stateName, int layer)
{
    if (IsDestroyed() || !EnsureLoaded())
    {
        return;
    }
    int found = -1;
    size_t layerIndex = 0;
    if (layer < 0)
    {
        for (size_t i = 0; i < layers_.size() && found < 0; ++i)
        {
            found = controller_->layers[i].FindState(stateName);
            layerIndex = i;
        }
    }
    else if (layer < LayerCount())
    {
        layerIndex = static_cast<size_t>(layer);
        found = controller_->layers[layerIndex].FindState(stateName);
    }
    if (found < 0)
    {
        const std::string where = layer < 0 ? "any layer" : "layer " + std::to_string(layer);
        Notice(controller_->file + "|play|" + std::to_string(layer) + "|" + std::string(stateName),
               fmt::format("{0}: {1} has no state \"{2}\" on {3}", Describe(), controller_->file, stateName,
                           where));
        return;
    }
    ChangeState(layerIndex, found, MakeGuard());
}

// True once the animator is destroyed or has reloaded since the guard was made. The anchor is
// tested first so that generation_ is read only while the animator is alive.
bool Animator::Interrupted(const Guard& guard) const
{
    return !guard.anchor->alive || generation_ != guard.generation;
}

void Animator::CallBehaviours(size_t layer, int state, Call call, const Guard& guard)
{
    // A copy: a behaviour may swap the controller, which drops the animator's own list.
    const auto list = layers_[layer].behaviours[static_cast<size_t>(state)];
    if (list.empty())
    {
        return;
    }
    // Taken once before the calls, so all behaviours of the state see the same snapshot. On exit
    // it describes the state being left, on enter the new one at time 0.
    const AnimatorStateInfo info = Info(layer);
    HookGuard hookGuard(&Component::DescribeForLog);
    for (const auto& behaviour : list)
    {
        AnimatorBehaviour* b = behaviour.get();
        if (call == Call::Enter)
        {
            hookGuard.Run("OnStateEnter", this, [&] { b->OnStateEnter(*this, info, static_cast<int>(layer)); });
        }
        else
        {
            hookGuard.Run("OnStateExit", this, [&] { b->OnStateExit(*this, info, static_cast<int>(layer)); });
        }
        if (Interrupted(guard))
        {
            return;
        }
    }
}

// Exits the current state and enters the target, then repeats for a change requested meanwhile by
// a behaviour. The loop replaces recursion: Play inside a behaviour only sets queued and returns.
void Animator::ChangeState(size_t layer, int target, const Guard& guard)
{
    auto enter = [this, layer](int state)
    {
        LayerRun& run = layers_[layer];
        run.state = state;
        run.time = 0.0;
        run.fromStart = true;
        ++run.serial;
    };
    // There is one slot, so the latest request wins. One made during an exit call does not cancel
    // the switch under way: that target is still entered, then left.
    if (layers_[layer].changing)
    {
        layers_[layer].queued = target;
        return;
    }
    if (layers_[layer].enterPending)
    {
        // Not entered yet: the first update enters whatever state it is in then.
        enter(target);
        return;
    }
    layers_[layer].changing = true;
    for (int changes = 1;; ++changes)
    {
        CallBehaviours(layer, layers_[layer].state, Call::Exit, guard);
        // After an interruption layers_ may have been emptied or rebuilt, so it must not be
        // touched, not even to clear changing.
        if (Interrupted(guard))
        {
            return;
        }
        enter(target);
        CallBehaviours(layer, target, Call::Enter, guard);
        if (Interrupted(guard))
        {
            return;
        }
        LayerRun& run = layers_[layer];
        if (run.queued < 0)
        {
            break;
        }
        target = run.queued;
        run.queued = -1;
        // The request just taken from the slot is dropped here: after 16 switches a 17th is not
        // made, and the layer stays in the state entered last.
        if (changes >= kMaxChainedChanges)
        {
            Notice(
                controller_->file + "|chain",
                fmt::format("{0}: state behaviours of {1} keep switching states; stopped after {2} switches",
                            Describe(), controller_->file, kMaxChainedChanges));
            break;
        }
    }
    layers_[layer].changing = false;
}

// All conditions must hold, and with neither conditions nor an exit time the transition holds at
// once. As normalizedTime keeps growing, an exit time of 0.9 is met from 1.8 into a clip of length
// 2.0 and stays met in later loops.
bool Animator::Holds(const AnimatorTransition& transition, double normalizedTime) const
{
    if (transition.exitTime && normalizedTime < static_cast<double>(*transition.exitTime))
    {
        return false;
    }
    for (const AnimatorCondition& c : transition.conditions)
    {
        const Value& v = values_[static_cast<size_t>(c.parameter)];
        bool holds = false;
        switch (c.op)
        {
        case AnimatorConditionOp::Greater:
            holds = v.kind == AnimatorParameterKind::Float ? v.floatValue > c.floatValue
                                                           : v.intValue > c.intValue;
            break;
        case AnimatorConditionOp::Less:
            holds = v.kind == AnimatorParameterKind::Float ? v.floatValue < c.floatValue
                                                           : v.intValue < c.intValue;
            break;
        case AnimatorConditionOp::Equals:
            holds = v.intValue == c.intValue;
            break;
        case AnimatorConditionOp::NotEquals:
            holds = v.intValue != c.intValue;
            break;
        case AnimatorConditionOp::True:
            holds = v.boolValue;
            break;
        case AnimatorConditionOp::False:
            holds = !v.boolValue;
            break;
        }
        if (!holds)
        {
            return false;
        }
    }
    return true;
}

// Returns the target state or -1. Any-state transitions come before the state's own, and within
// each list the first that holds wins, so list order is priority.
int Animator::PickTransition(size_t layer) const
{
    const LayerRun& run = layers_[layer];
    const AnimatorLayer& definition = controller_->layers[layer];
    const AnimatorState& state = definition.states[static_cast<size_t>(run.state)];
    const double normalized = run.time / controller_->clips[static_cast<size_t>(state.clip)].length;
    for (int index : definition.anyStateTransitions)
    {
        const AnimatorTransition& t = definition.transitions[static_cast<size_t>(index)];
        // Re-entering the state it is in would restart it every frame the conditions hold.
        if (t.to != run.state && Holds(t, normalized))
        {
            return t.to;
        }
    }
    for (int index : state.transitions)
    {
        const AnimatorTransition& t = definition.transitions[static_cast<size_t>(index)];
        // Unlike above, a state's own transition may lead back to itself and restart it.
        if (Holds(t, normalized))
        {
            return t.to;
        }
    }
    return -1;
}

// ------------------------------------------------------------ update

void Animator::Advance(double deltaTime)
{
    // Not started: nothing plays, so no event or behaviour reaches the object before its start.
    if (IsDestroyed() || !HasStarted() || !EnsureLoaded())
    {
        return;
    }
    const Guard guard = MakeGuard();
    // Keeps clips and states alive for this pass even if an event swaps the controller.
    const std::shared_ptr<const AnimatorController> keep = controller_;
    for (size_t layer = 0; layer < layers_.size(); ++layer)
    {
        AdvanceLayer(layer, deltaTime, guard);
        if (Interrupted(guard))
        {
            return;
        }
    }
}

void Animator::AdvanceLayer(size_t layer, double deltaTime, const Guard& guard)
{
    if (layers_[layer].enterPending)
    {
        layers_[layer].enterPending = false;
        // Makes a Play from these first enter calls go to the queue instead of starting a nested
        // change.
        layers_[layer].changing = true;
        CallBehaviours(layer, layers_[layer].state, Call::Enter, guard);
        if (Interrupted(guard))
        {
            return;
        }
        layers_[layer].changing = false;
        if (const int queued = layers_[layer].queued; queued >= 0)
        {
            // Cleared first, or ChangeState would find it after the switch and make the same
            // change again.
            layers_[layer].queued = -1;
            ChangeState(layer, queued, guard);
            if (Interrupted(guard))
            {
                return;
            }
        }
    }
    // Looked up only now, since the enter calls above may have moved the layer to another state.
    LayerRun& run = layers_[layer];
    const AnimatorState& state = controller_->layers[layer].states[static_cast<size_t>(run.state)];
    const AnimationClip& clip = controller_->clips[static_cast<size_t>(state.clip)];
    double speed = state.speed;
    if (state.speedParameter >= 0)
    {
        speed *= values_[static_cast<size_t>(state.speedParameter)].floatValue;
    }
    if (!(speed > 0.0)) // negative and NaN multipliers hold the clip still
    {
        speed = 0.0;
    }
    const double from = run.time;
    const double to = from + deltaTime * speed;
    const bool inclusive = run.fromStart;
    // Written before the events fire: a receiver that calls Play resets time and fromStart for the
    // new state, and writing them afterwards would undo that.
    run.fromStart = false;
    run.time = to;
    if (!FireEvents(layer, clip, from, to, inclusive, guard))
    {
        return;
    }
    if (const int target = PickTransition(layer); target >= 0)
    {
        ChangeState(layer, target, guard);
    }
}

// Fires the events later than from and up to and including to; an event exactly at from counts
// only when inclusive, which lets one at time 0 fire on a state's first update. Returns false if
// the state was left or restarted or the pass was interrupted, and the caller then skips
// transitions.
bool Animator::FireEvents(size_t layer, const AnimationClip& clip, double from, double to, bool inclusive,
                          const Guard& guard)
{
    if (clip.events.empty() || to < from)
    {
        return true;
    }
    // Every entry raises serial, so a receiver that replays the same state is noticed as well.
    const uint32_t serial = layers_[layer].serial;
    const double length = clip.length;
    // Event times are compared as absolute clip times (loop × length + time),
    // always computed the same way, so an event on a frame boundary belongs to
    // exactly one frame.
    const auto firstLoop = clip.loop ? static_cast<long long>(std::floor(from / length)) : 0LL;
    // With length 2.0, moving from 1.9 to 2.3 covers loops 0 and 1, so an event at 0.1 is skipped
    // at 0.1 and fires at 2.1.
    const auto lastLoop = clip.loop ? static_cast<long long>(std::floor(to / length)) : 0LL;
    for (long long loop = firstLoop; loop <= lastLoop; ++loop)
    {
        const double base = static_cast<double>(loop) * length;
        for (const AnimationEvent& event : clip.events)
        {
            const double at = base + static_cast<double>(event.time);
            // Stopping here relies on the clip's events being sorted by time.
            if (at > to)
            {
                break;
            }
            if (at < from || (at == from && !inclusive))
            {
                continue;
            }
            Deliver(event, clip, guard);
            if (Interrupted(guard) || layers_[layer].serial != serial)
            {
                return false;
            }
        }
    }
    return true;
}

// Runs the event's operation on every live component of the object that has it, not just the
// first.
void Animator::Deliver(const AnimationEvent& event, const AnimationClip& clip, const Guard& guard)
{
    const TypeRegistry& registry = TypeRegistry::Global();
    const auto& components = Object().Components();
    // Components added by a receiver wait for the next event.
    const size_t count = components.size();
    bool delivered = false;
    HookGuard hookGuard(&DescribeEventReceiver);
    for (size_t i = 0; i < count; ++i)
    {
        Component& component = *components[i];
        // Checked at each step because an earlier receiver may have destroyed this one.
        if (component.IsDestroyed())
        {
            continue;
        }
        // Components added in code rather than from a file carry no type; look it up.
        const ComponentType* type = component.Type();
        if (!type)
        {
            type = registry.Find(std::type_index(typeid(component)));
        }
        const OperationFn* operation = type ? type->FindOperation(event.operation) : nullptr;
        if (!operation)
        {
            continue;
        }
        delivered = true;
        hookGuard.Run(event.operation, &component, [&] { (*operation)(component, event.argument); });
        // Only destruction stops delivery. After a controller swap the remaining components still
        // get this event, and FireEvents ends the pass afterwards.
        if (!guard.anchor->alive)
        {
            return;
        }
    }
    if (!delivered)
    {
        // No receiver has run if this is reached, so controller_ is still the one the clip came
        // from.
        Notice(controller_->file + "|event|" + event.operation,
               fmt::format("{0}: no component takes the event \"{1}\" of clip \"{2}\" in {3}", Describe(),
                           event.operation, clip.name, controller_->file));
    }
}

} // namespace engine
