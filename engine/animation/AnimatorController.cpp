/*
 * Turns names into indices: states and clips by a linear scan, parameters through a hash map that
 * IndexParameters must have filled first. A result of -1 means no match.
 */
#include "engine/animation/AnimatorController.h"

namespace engine
{

int AnimatorLayer::FindState(std::string_view stateName) const
{
    for (size_t i = 0; i < states.size(); ++i)
    {
        if (states[i].name == stateName)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const
{
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindClip(std::string_view name) const
{
    for (size_t i = 0; i < clips.size(); ++i)
    {
        if (clips[i].name == name)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void AnimatorController::IndexParameters()
{
    parameterIndex_.clear();
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        // emplace leaves an existing entry alone, so of two parameters with the same name the
        // first keeps the index.
        parameterIndex_.emplace(parameters[i].name, static_cast<int>(i));
    }
}

const char* ParameterKindName(AnimatorParameterKind kind)
{
    switch (kind)
    {
    case AnimatorParameterKind::Float:
        return "float";
    case AnimatorParameterKind::Int:
        return "int";
    case AnimatorParameterKind::Bool:
        return "bool";
    }
    // Reached only by a value outside the enum.
    return "?";
}

} // namespace engine
