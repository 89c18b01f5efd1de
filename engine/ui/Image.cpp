/*
 * Resolves the picture on each call, so a changed id shows at once.
 */
#include "engine/ui/Image.h"

#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiSystem.h"

namespace engine
{

const PictureInfo& Image::Picture() const
{
    // Static because the method returns a reference that must outlive the call.
    static const PictureInfo plain{};
    UiSystem* ui = GetWorld().GetSystem<UiSystem>();
    return ui ? ui->Pictures().Resolve(picture) : plain;
}

glm::vec4 Image::DrawColor() const
{
    glm::vec4 c = Picture().color * color;
    c.a *= CanvasGroup::AlphaAt(Object());
    return c;
}

} // namespace engine
