/*
 * Turns controller JSON into an AnimatorController whose names are already resolved to indices.
 * Sections are read in a fixed order, parameters, clips, then layers, and within a layer states
 * before transitions, because each later part looks up names stored by an earlier one. Problems
 * are recorded in the ReadContext and reading goes on where it can, so one load can report several
 * mistakes. A controller with any recorded failure is dropped at the end. The scopes entered
 * around each value tell the ReadContext which place in the file a message belongs to.
 */
#include "engine/animation/AnimatorControllerReader.h"

#include "engine/animation/AnimatorBehaviourRegistry.h"
#include "engine/scene/LoadContext.h"
#include "engine/serial/JsonTraits.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>

namespace engine
{

namespace
{
// Accepted as a transition's "from" only. ReadState refuses it as a state name, since a transition
// could not tell the two apart.
constexpr std::string_view kAnyState = "AnyState";


struct OpName
{
    std::string_view name;
    AnimatorConditionOp op;
};
constexpr OpName kOps[] = {
    {"greater", AnimatorConditionOp::Greater}, {"less", AnimatorConditionOp::Less},
    {"equals", AnimatorConditionOp::Equals},   {"notEquals", AnimatorConditionOp::NotEquals},
    {"true", AnimatorConditionOp::True},       {"false", AnimatorConditionOp::False},
};

// Keeps conditions to tests that make sense for the parameter's kind, so "equals" on a float or
// "greater" on a bool is refused at load. The Int case is written by exclusion: an op added to the
// enum is accepted for ints unless it is ruled out there.
bool OpFits(AnimatorConditionOp op, AnimatorParameterKind kind)
{
    switch (kind)
    {
    case AnimatorParameterKind::Float:
        return op == AnimatorConditionOp::Greater || op == AnimatorConditionOp::Less;
    case AnimatorParameterKind::Int:
        return op != AnimatorConditionOp::True && op != AnimatorConditionOp::False;
    case AnimatorParameterKind::Bool:
        return op == AnimatorConditionOp::True || op == AnimatorConditionOp::False;
    }
    return false;
}

// Holds the state of one read, so the helper methods can reach the context and the half-built
// controller without passing them along.
class Parser
{
  public:
    Parser(ReadContext& read, AssetStore& assets) : read_(read), assets_(assets) {}

    std::shared_ptr<AnimatorController> Run(const nlohmann::json& json)
    {
        auto controller = std::make_shared<AnimatorController>();
        controller->file = read_.File();
        out_ = controller.get();
        if (!IsObject(json))
        {
            return nullptr;
        }
        CheckKeys(json, {"parameters", "clips", "layers"});
        ForEach(json, "parameters", false, [this](const nlohmann::json& p) { ReadParameter(p); });
        // Must come after the last parameter and before the layers: speed parameters and
        // conditions are looked up through this index, and without it every such name would be
        // unknown.
        out_->IndexParameters();
        ForEach(json, "clips", false, [this](const nlohmann::json& c) { ReadClip(c); });
        ForEach(json, "layers", true, [this](const nlohmann::json& l) { ReadLayer(l); });
        // ForEach has already reported a missing "layers" or one that is not an array; an empty
        // array passes through it without a message.
        if (IsEmptyArray(json, "layers"))
        {
            auto scope = read_.Enter("layers");
            read_.Fail("a controller needs at least one layer");
        }
        // Fallback values and half-read entries may be in the controller by now, which is
        // acceptable only because a recorded failure keeps it from being returned.
        return read_.Ok() ? controller : nullptr;
    }

  private:
    // Reports the failure itself, so callers just return on false.
    bool IsObject(const nlohmann::json& json)
    {
        if (!json.is_object())
        {
            read_.Fail("expected an object");
            return false;
        }
        return true;
    }

    // False for a missing key or another JSON type, so callers do not add a second message to the
    // one ForEach gave.
    static bool IsEmptyArray(const nlohmann::json& json, const char* key)
    {
        auto it = json.find(key);
        return it != json.end() && it->is_array() && it->empty();
    }

    // Optional fields are skipped without a message when absent, so a misspelt one, such as
    // "looping" for "loop", would otherwise leave the default in place unnoticed. Any field added
    // to the format must also be added to the caller's list.
    void CheckKeys(const nlohmann::json& json, std::initializer_list<std::string_view> allowed)
    {
        for (const auto& [key, value] : json.items())
        {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
            {
                auto scope = read_.Enter(key);
                read_.Fail("unknown field \"" + key + "\"");
            }
        }
    }

    // Calls `each` inside the scope of every element of the array at `key`.
    template <class F> void ForEach(const nlohmann::json& json, const char* key, bool required, F&& each)
    {
        auto it = json.find(key);
        if (it == json.end())
        {
            if (required)
            {
                // Reported before the key's scope is entered, because the key has no place of its
                // own in the file; the message belongs to the enclosing object.
                read_.Fail(std::string("missing \"") + key + "\"");
            }
            return;
        }
        // Stays open for the whole loop so that the element scopes nest inside it: a fault in the
        // second clip is placed under "clips", then index 1.
        auto scope = read_.Enter(key);
        if (!it->is_array())
        {
            read_.Fail("expected an array");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i)
        {
            auto item = read_.Enter(i);
            each((*it)[i]);
        }
    }

    // Returns true only when a value was present and read. An absent key leaves `value` untouched,
    // so callers set the default beforehand, and a range check joined with && runs only on a value
    // that came from the file.
    template <class T> bool ReadValue(const nlohmann::json& json, const char* key, bool required, T& value)
    {
        auto it = json.find(key);
        if (it == json.end())
        {
            if (required)
            {
                read_.Fail(std::string("missing \"") + key + "\"");
            }
            return false;
        }
        auto scope = read_.Enter(key);
        return JsonTraits<T>::Read(*it, value, read_);
    }

    // The key is always required here; for an optional name, such as "defaultState", the caller
    // tests contains() first.
    bool ReadName(const nlohmann::json& json, const char* key, std::string& value)
    {
        if (!ReadValue(json, key, true, value))
        {
            return false;
        }
        if (value.empty())
        {
            auto scope = read_.Enter(key);
            read_.Fail("expected a name, not an empty text");
            return false;
        }
        return true;
    }

    void ReadParameter(const nlohmann::json& json)
    {
        if (!IsObject(json))
        {
            return;
        }
        CheckKeys(json, {"name", "kind", "default"});
        AnimatorParameter parameter;
        if (ReadName(json, "name", parameter.name))
        {
            // Compares with the list directly because the name index is not built until all
            // parameters have been read.
            for (const auto& other : out_->parameters)
            {
                if (other.name == parameter.name)
                {
                    auto scope = read_.Enter("name");
                    read_.Fail("a second parameter named \"" + parameter.name + "\"");
                }
            }
        }
        std::string kind;
        if (ReadValue(json, "kind", true, kind))
        {
            if (kind == "float")
            {
                parameter.kind = AnimatorParameterKind::Float;
            }
            else if (kind == "int")
            {
                parameter.kind = AnimatorParameterKind::Int;
            }
            else if (kind == "bool")
            {
                parameter.kind = AnimatorParameterKind::Bool;
            }
            else
            {
                auto scope = read_.Enter("kind");
                read_.Fail("expected one of float, int, bool");
            }
        }
        // The kind decides which default is filled; the other two keep their initial values. After
        // a missing or unknown kind this is still Float, so "default" is then read as a float.
        switch (parameter.kind)
        {
        case AnimatorParameterKind::Float:
            ReadValue(json, "default", false, parameter.floatDefault);
            break;
        case AnimatorParameterKind::Int:
            ReadValue(json, "default", false, parameter.intDefault);
            break;
        case AnimatorParameterKind::Bool:
            ReadValue(json, "default", false, parameter.boolDefault);
            break;
        }
        // Stored even after a failure, so that later uses of its name do not each add an "unknown
        // parameter" message.
        out_->parameters.push_back(std::move(parameter));
    }

    void ReadClip(const nlohmann::json& json)
    {
        if (!IsObject(json))
        {
            return;
        }
        CheckKeys(json, {"name", "length", "loop", "events"});
        AnimationClip clip;
        // The clip joins the list only at the end of this method, so the search cannot find the
        // clip itself.
        if (ReadName(json, "name", clip.name) && out_->FindClip(clip.name) >= 0)
        {
            auto scope = read_.Enter("name");
            read_.Fail("a second clip named \"" + clip.name + "\"");
        }
        // Written as a negated comparison so that NaN, which compares false with everything, is
        // refused along with zero and negative lengths.
        if (ReadValue(json, "length", true, clip.length) && !(clip.length > 0.0f))
        {
            auto scope = read_.Enter("length");
            read_.Fail("a clip must last longer than 0 seconds");
            // Gives the event checks below a usable range. With a length of 0 left in place, an
            // event at 0.5 would be reported too, although only the length is wrong.
            clip.length = 1.0f;
        }
        ReadValue(json, "loop", false, clip.loop);
        ForEach(json, "events", false,
                [&](const nlohmann::json& e)
                {
                    if (!IsObject(e))
                    {
                        return;
                    }
                    CheckKeys(e, {"time", "operation", "argument"});
                    AnimationEvent event;
                    // Both ends are allowed: in a clip of 2 seconds, events at 0 and 2 pass and
                    // one at 2.1 fails.
                    if (ReadValue(e, "time", true, event.time) &&
                        (event.time < 0.0f || event.time > clip.length))
                    {
                        auto scope = read_.Enter("time");
                        read_.Fail(fmt::format("an event time must lie within the clip (0 to {} seconds)",
                                               clip.length));
                    }
                    ReadName(e, "operation", event.operation);
                    ReadValue(e, "argument", false, event.argument);
                    clip.events.push_back(std::move(event));
                });
        // The sort must be stable to keep file order among equal times: events A at 0.5, B at 0.2
        // and C at 0.5 become B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        out_->clips.push_back(std::move(clip));
    }

    // A parameter by name, noting an unknown one at `key`.
    int FindParameter(const nlohmann::json& json, const char* key)
    {
        std::string name;
        if (!ReadName(json, key, name))
        {
            return -1;
        }
        const int index = out_->FindParameter(name);
        if (index < 0)
        {
            auto scope = read_.Enter(key);
            read_.Fail("unknown parameter \"" + name + "\"");
        }
        return index;
    }

    void ReadLayer(const nlohmann::json& json)
    {
        if (!IsObject(json))
        {
            return;
        }
        CheckKeys(json, {"name", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        // Numbered by the layers stored so far, named ones included: an unnamed layer after two
        // others is "Layer 2".
        layer.name = "Layer " + std::to_string(out_->layers.size());
        ReadValue(json, "name", false, layer.name);
        ForEach(json, "states", true, [&](const nlohmann::json& s) { ReadState(s, layer); });
        if (IsEmptyArray(json, "states"))
        {
            auto scope = read_.Enter("states");
            read_.Fail("a layer needs at least one state");
        }
        std::string defaultState;
        // Without the key the default stays 0, the first state listed.
        if (json.contains("defaultState") && ReadName(json, "defaultState", defaultState))
        {
            layer.defaultState = layer.FindState(defaultState);
            if (layer.defaultState < 0)
            {
                auto scope = read_.Enter("defaultState");
                read_.Fail("unknown state \"" + defaultState + "\"");
                // Replaces the -1 from the failed lookup, keeping the field an index.
                layer.defaultState = 0;
            }
        }
        // Needs the complete state list, since both ends of a transition are resolved to indices
        // in it; a transition may therefore name any state of the layer, whatever their order.
        ForEach(json, "transitions", false, [&](const nlohmann::json& t) { ReadTransition(t, layer); });
        // Sorts the transitions into lists by origin, keeping file order. Idle to Run, AnyState to
        // Hit, Idle to Jump gives Idle the list 0, 2 and the any-state list 1. The indices refer
        // to layer.transitions, so that vector must not be reordered afterwards.
        for (size_t i = 0; i < layer.transitions.size(); ++i)
        {
            // Either kAnyState or a valid state index, because ReadTransition stores nothing whose
            // ends did not resolve.
            const int from = layer.transitions[i].from;
            auto& list = from == AnimatorTransition::kAnyState
                             ? layer.anyStateTransitions
                             : layer.states[static_cast<size_t>(from)].transitions;
            list.push_back(static_cast<int>(i));
        }
        out_->layers.push_back(std::move(layer));
    }

    void ReadState(const nlohmann::json& json, AnimatorLayer& layer)
    {
        if (!IsObject(json))
        {
            return;
        }
        CheckKeys(json, {"name", "clip", "speed", "speedParameter", "behaviours"});
        AnimatorState state;
        if (ReadName(json, "name", state.name))
        {
            // Checked before the duplicate test, so the reserved name gets this one message even
            // when it is used twice.
            if (state.name == kAnyState)
            {
                auto scope = read_.Enter("name");
                read_.Fail("\"AnyState\" is reserved for transitions that leave any state");
            }
            else if (layer.FindState(state.name) >= 0)
            {
                auto scope = read_.Enter("name");
                read_.Fail("a second state named \"" + state.name + "\" in this layer");
            }
        }
        std::string clip;
        if (ReadName(json, "clip", clip))
        {
            state.clip = out_->FindClip(clip);
            if (state.clip < 0)
            {
                auto scope = read_.Enter("clip");
                read_.Fail("unknown clip \"" + clip + "\"");
                // As with the default state, the -1 is not kept; the recorded failure already
                // prevents the controller from being used.
                state.clip = 0;
            }
        }
        // Zero is allowed: the clip time then does not move while the state is current.
        if (ReadValue(json, "speed", false, state.speed) && state.speed < 0.0f)
        {
            auto scope = read_.Enter("speed");
            read_.Fail("a state's speed cannot be negative");
        }
        if (json.contains("speedParameter"))
        {
            state.speedParameter = FindParameter(json, "speedParameter");
            // The lookup accepts parameters of every kind, so the kind is checked separately. A
            // negative index has already been reported.
            if (state.speedParameter >= 0)
            {
                const AnimatorParameter& p = out_->parameters[static_cast<size_t>(state.speedParameter)];
                if (p.kind != AnimatorParameterKind::Float)
                {
                    auto scope = read_.Enter("speedParameter");
                    read_.Fail("parameter \"" + p.name + "\" is " + ParameterKindName(p.kind) +
                               ", a speed multiplier must be float");
                }
            }
        }
        ForEach(json, "behaviours", false, [&](const nlohmann::json& b) { ReadBehaviour(b, state); });
        // A state with faults is still added, so transitions that name it resolve and the messages
        // stay with the real mistake.
        layer.states.push_back(std::move(state));
    }

    void ReadBehaviour(const nlohmann::json& json, AnimatorState& state)
    {
        if (!IsObject(json))
        {
            return;
        }
        std::string typeName;
        if (!ReadName(json, "type", typeName))
        {
            return;
        }
        const AnimatorBehaviourRegistry& registry = AnimatorBehaviourRegistry::Global();
        const ComponentType* type = registry.Find(typeName);
        if (!type)
        {
            auto scope = read_.Enter("type");
            read_.Fail("unknown behaviour type \"" + typeName + "\"");
            return;
        }
        // A type without a factory can be registered, but Create asserts that there is one, so
        // this test has to come first.
        if (!type->create)
        {
            auto scope = read_.Enter("type");
            read_.Fail("behaviour type \"" + typeName + "\" is abstract: name a type derived from it");
            return;
        }
        // This object becomes the prototype. Fields the file leaves out keep the values the
        // factory gave them, and Copy passes those on together with the ones set below.
        std::shared_ptr<AnimatorBehaviour> prototype = registry.Create(*type);
        LoadContext context(read_, &assets_, true);
        for (const auto& [key, value] : json.items())
        {
            if (key == "type")
            {
                // Already used to choose the type; it is not a field of the behaviour.
                continue;
            }
            auto scope = read_.Enter(key);
            const FieldInfo* field = type->FindField(key);
            if (!field)
            {
                read_.Fail("unknown field \"" + key + "\" of " + typeName);
                // Goes on with the remaining keys, so that several unknown fields are reported in
                // one load.
                continue;
            }
            field->read(*prototype, value, context);
        }
        // One controller serves every animator in every scene: there is no one
        // object a reference could mean.
        for (const LoadContext::Fixup& fixup : context.Fixups())
        {
            // The field scopes have closed by now, so the message is placed by the path saved with
            // the fixup.
            read_.FailAt(fixup.jsonPath, "a state behaviour cannot refer to scene objects");
        }
        // Only a plain pointer to the type is stored, so the registry's entry must outlive the
        // controller.
        state.behaviours.push_back({type, std::move(prototype)});
    }

    // Gives a state index, or kAnyState (-1) where allowed. Failure is -2, because -1 already has
    // a meaning here; callers must not treat every negative result as an error.
    int FindStateOf(const AnimatorLayer& layer, const nlohmann::json& json, const char* key, bool allowAny)
    {
        std::string name;
        if (!ReadName(json, key, name))
        {
            return -2;
        }
        // For "to", allowAny is false and the word is looked up like any other name, so it cannot
        // serve as a target in a file that loads.
        if (allowAny && name == kAnyState)
        {
            return AnimatorTransition::kAnyState;
        }
        const int index = layer.FindState(name);
        if (index < 0)
        {
            auto scope = read_.Enter(key);
            read_.Fail("unknown state \"" + name + "\"");
            return -2;
        }
        return index;
    }

    void ReadTransition(const nlohmann::json& json, AnimatorLayer& layer)
    {
        if (!IsObject(json))
        {
            return;
        }
        CheckKeys(json, {"from", "to", "conditions", "exitTime", "duration"});
        AnimatorTransition transition;
        // Both ends are resolved before either result is tested, so a transition with two wrong
        // names reports both.
        const int from = FindStateOf(layer, json, "from", true);
        const int to = FindStateOf(layer, json, "to", false);
        float exitTime = 0.0f;
        if (ReadValue(json, "exitTime", false, exitTime))
        {
            if (exitTime < 0.0f)
            {
                auto scope = read_.Enter("exitTime");
                read_.Fail("an exit time cannot be negative");
            }
            // Set only when the file gives a value: an absent exit time stays empty, which is
            // distinct from an exit time of 0. There is no upper limit, so values above 1 are
            // kept.
            transition.exitTime = exitTime;
        }
        if (ReadValue(json, "duration", false, transition.duration) && transition.duration < 0.0f)
        {
            auto scope = read_.Enter("duration");
            read_.Fail("a transition duration cannot be negative");
        }
        ForEach(json, "conditions", false,
                [&](const nlohmann::json& c)
                {
                    AnimatorCondition condition;
                    if (ReadCondition(c, condition))
                    {
                        transition.conditions.push_back(condition);
                    }
                });
        // -1 is a valid origin but not a valid target, hence the different limits. Dropping the
        // transition here matters because ReadLayer uses `from` to index the states. The test
        // comes after the other fields so that their mistakes are reported as well.
        if (from < -1 || to < 0)
        {
            return;
        }
        transition.from = from;
        transition.to = to;
        layer.transitions.push_back(std::move(transition));
    }

    // False means the condition must not be used; it may be partly filled by then.
    bool ReadCondition(const nlohmann::json& json, AnimatorCondition& condition)
    {
        if (!IsObject(json))
        {
            return false;
        }
        CheckKeys(json, {"parameter", "op", "value"});
        // A failed lookup does not return at once, so a wrong op in the same condition is reported
        // too.
        condition.parameter = FindParameter(json, "parameter");
        std::string opName;
        bool opKnown = false;
        if (ReadValue(json, "op", true, opName))
        {
            for (const OpName& op : kOps)
            {
                if (op.name == opName)
                {
                    condition.op = op.op;
                    opKnown = true;
                }
            }
            if (!opKnown)
            {
                auto scope = read_.Enter("op");
                read_.Fail("expected one of greater, less, equals, notEquals, true, false");
            }
        }
        // The checks below need both: the parameter gives the kind, and the op is tested against
        // it.
        if (condition.parameter < 0 || !opKnown)
        {
            return false;
        }
        const AnimatorParameter& p = out_->parameters[static_cast<size_t>(condition.parameter)];
        if (!OpFits(condition.op, p.kind))
        {
            auto scope = read_.Enter("op");
            read_.Fail("\"" + opName + "\" does not apply to the " + ParameterKindName(p.kind) + " parameter \"" +
                       p.name + "\"");
            return false;
        }
        // The value goes into the member that matches the kind. For a float parameter with
        // "greater" and 0.5, floatValue becomes 0.5 and intValue stays 0.
        switch (p.kind)
        {
        case AnimatorParameterKind::Float:
            return ReadValue(json, "value", true, condition.floatValue);
        case AnimatorParameterKind::Int:
            return ReadValue(json, "value", true, condition.intValue);
        case AnimatorParameterKind::Bool:
            // The op alone states what is wanted. Accepting a value as well would permit
            // contradictions such as "true" with a value of false.
            if (json.contains("value"))
            {
                auto scope = read_.Enter("value");
                read_.Fail("a bool condition takes no value: its op is \"true\" or \"false\"");
                return false;
            }
            return true;
        }
        // The cases above all return, and OpFits has refused any kind outside the enum; this line
        // only gives the function a result on every path.
        return false;
    }

    ReadContext& read_;
    AssetStore& assets_;
    // Borrowed from the shared_ptr local to Run, so it is usable only while Run is executing.
    AnimatorController* out_ = nullptr;
};
} // namespace

// Returns null on failure, with the reasons left in `read`. Each call gets its own Parser, so
// nothing carries over from one file to the next.
std::shared_ptr<AnimatorController> AnimatorControllerReader::Read(const nlohmann::json& json,
                                                                   ReadContext& read, AssetStore& assets)
{
    return Parser(read, assets).Run(json);
}

} // namespace engine
