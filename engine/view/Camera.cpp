#include "engine/view/Camera.h"

#include "engine/scene/World.h"

namespace engine
{

Camera* Camera::Main(const World& world)
{
    Camera* first = nullptr;
    for (Camera* camera : world.FindAll<Camera>())
    {
        // A camera drawing into a picture never takes over the screen, even one flagged main.
        if (!camera->Enabled() || !camera->DrawsToScreen())
        {
            continue;
        }
        if (camera->main)
        {
            return camera;
        }
        if (!first)
        {
            first = camera;
        }
    }
    return first;
}

std::vector<Camera*> Camera::PictureCameras(const World& world)
{
    std::vector<Camera*> cameras;
    for (Camera* camera : world.FindAll<Camera>())
    {
        if (camera->Enabled() && !camera->DrawsToScreen())
        {
            cameras.push_back(camera);
        }
    }
    return cameras;
}

} // namespace engine
