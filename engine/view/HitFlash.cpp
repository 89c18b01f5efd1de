/*
 * Fades linearly from the last hit: 0.03 s in gives 0.75.
 */
#include "engine/view/HitFlash.h"

namespace engine
{

float HitFlash::Amount(double now) const
{
    const double t = (now - start_) / kSeconds;
    return t < 0.0 || t >= 1.0 ? 0.0f : static_cast<float>(1.0 - t);
}

} // namespace engine
