/*
 * Chooses the camera to draw through in one pass over the world's cameras, giving nullptr when
 * none is enabled.
 */
#include "engine/effects/Camera.h"

#include "engine/scene/World.h"

namespace engine
{

Camera* Camera::Main(const World& world)
{
    Camera* first = nullptr;
    for (Camera* camera : world.FindAll<Camera>())
    {
        if (!camera->Enabled())
        {
            continue;
        }
        if (camera->main)
        {
            return camera;
        }
        // Only a fallback: a later enabled camera flagged main still wins.
        if (!first)
        {
            first = camera;
        }
    }
    return first;
}

} // namespace engine
