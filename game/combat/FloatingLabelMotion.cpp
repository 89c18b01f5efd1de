/*
 * Raises a label each frame and derives its opacity from its age.
 */
#include "game/combat/FloatingLabelMotion.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace game
{

void FloatingLabelMotion::OnUpdate()
{
    const float dt = GetWorld().Time().DeltaTime();
    elapsed_ += dt;
    engine::Transform& transform = GetTransform();
    transform.SetLocalPosition(transform.LocalPosition() + glm::vec3(0.0f, riseSpeed * dt, 0.0f));
    if (engine::CanvasGroup* fading = group.Get())
    {
        // With the defaults, an age of 0.55 seconds gives (0.55 - 0.3) / 0.5 = 0.5, half faded;
        // zero duration switches at the delay.
        const float faded = fadeDuration > 0.0f ? (elapsed_ - fadeDelay) / fadeDuration
                                                : (elapsed_ >= fadeDelay ? 1.0f : 0.0f);
        fading->alpha = 1.0f - std::clamp(faded, 0.0f, 1.0f);
    }
}

} // namespace game
