#pragma once
// An animator controller as loaded from assets/animators/<name>.json (the
// format is described in docs/animator.md). Read-only once loaded and shared
// by every animator that uses it; names are resolved to indices at load time
// so an update never looks anything up by name.
#include "engine/animation/AnimatorBehaviour.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{

class ComponentType;

enum class AnimatorParameterKind
{
    Float,
    Int,
    Bool,
};

// "float", "int" or "bool", as controller files and messages spell them.
const char* ParameterKindName(AnimatorParameterKind kind);

struct AnimatorParameter
{
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float floatDefault = 0.0f;
    int intDefault = 0;
    bool boolDefault = false;
};

struct AnimationEvent
{
    float time = 0.0f; // seconds into the clip
    std::string operation;
    std::string argument;
};

struct AnimationClip
{
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events; // sorted by time, file order among equal times
};

enum class AnimatorConditionOp
{
    Greater,
    Less,
    Equals,
    NotEquals,
    True,
    False,
};

struct AnimatorCondition
{
    int parameter = 0;
    AnimatorConditionOp op = AnimatorConditionOp::True;
    float floatValue = 0.0f;
    int intValue = 0;
};

struct AnimatorTransition
{
    static constexpr int kAnyState = -1;
    int from = kAnyState;
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime; // normalised time the state must have reached
    float duration = 0.0f;         // read and kept; switches are instant
};

struct AnimatorBehaviourSpec
{
    const ComponentType* type = nullptr;
    std::shared_ptr<const AnimatorBehaviour> prototype;
};

struct AnimatorState
{
    std::string name;
    int clip = 0;
    float speed = 1.0f;
    int speedParameter = -1; // a float parameter multiplying `speed`, or -1
    std::vector<AnimatorBehaviourSpec> behaviours;
    std::vector<int> transitions; // indices into the layer's transitions, file order
};

struct AnimatorLayer
{
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions; // checked before the current state's own

    int FindState(std::string_view stateName) const;
};

class AnimatorController
{
  public:
    std::string file; // for messages: "animators/Hero.json"
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;

    int FindParameter(std::string_view name) const;
    int FindClip(std::string_view name) const;
    // Builds the lookup from names to parameter indices; the reader calls it.
    void IndexParameters();

  private:
    struct NameHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> parameterIndex_;
};

} // namespace engine
