#define GLM_ENABLE_EXPERIMENTAL
#include "engine/tween/Ease.h"

#include <glm/gtx/easing.hpp>

#include <algorithm>

namespace engine
{

float EaseValue(Ease ease, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    // The ends are pinned so a finished tween lands exactly on its target
    // whatever rounding the curve does on the way.
    if (t <= 0.0f)
    {
        return 0.0f;
    }
    if (t >= 1.0f)
    {
        return 1.0f;
    }
    switch (ease)
    {
    case Ease::Linear:
        return glm::linearInterpolation(t);
    case Ease::InQuad:
        return glm::quadraticEaseIn(t);
    case Ease::OutQuad:
        return glm::quadraticEaseOut(t);
    case Ease::InOutQuad:
        return glm::quadraticEaseInOut(t);
    case Ease::OutBack:
        return glm::backEaseOut(t);
    }
    return t;
}

} // namespace engine
