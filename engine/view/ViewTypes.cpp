/*
 * Binds the view components' names and field keys to their members in the process-wide type
 * registry, so that files can describe them. The keys are part of the file format: renaming one
 * breaks existing files, while a renamed member only needs its pointer updated.
 */
#include "engine/view/ViewTypes.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/view/Camera.h"
#include "engine/view/FollowCamera.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"

namespace engine
{

void RegisterViewTypes()
{
    TypeRegistry& registry = TypeRegistry::Global();
    // The "enabled" key that files also use is not listed here, because that flag belongs to the
    // component base.
    registry.Component<MeshRenderer>("MeshRenderer")
        .Field("shape", &MeshRenderer::shape)
        .Field("color", &MeshRenderer::color);
    registry.Component<LineRenderer>("LineRenderer")
        .Field("points", &LineRenderer::points)
        .Field("loop", &LineRenderer::loop)
        .Field("width", &LineRenderer::width)
        .Field("color", &LineRenderer::color);
    registry.Component<Camera>("Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("main", &Camera::main)
        .Field("cullingMask", &Camera::cullingMask)
        .Field("targetPicture", &Camera::targetPicture);
    registry.Component<FollowCamera>("FollowCamera")
        .Field("target", &FollowCamera::target)
        .Field("offset", &FollowCamera::offset)
        .Field("smoothing", &FollowCamera::smoothing);
}

} // namespace engine
