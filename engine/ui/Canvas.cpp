/*
 * Works out how big a canvas is, how it scales and where its points lie in the world. Scale, size
 * and mapping read their settings from the root canvas, so a nested canvas gives the same answers
 * as its root.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace engine
{

Canvas* Canvas::Of(const SceneObject& object)
{
    return object.GetComponentInParent<Canvas>();
}

void Canvas::ForceUpdateAllCanvases(World& world)
{
    UiSystem::UpdateLayouts(world);
}

// Walks to the very top and keeps the last canvas found, so plain objects between two canvases do
// not end the search.
const Canvas& Canvas::RootCanvas() const
{
    const Canvas* root = this;
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
    {
        if (const Canvas* above = t->Object().GetComponent<Canvas>())
        {
            root = above;
        }
    }
    return *root;
}

Canvas& Canvas::RootCanvas()
{
    // The const overload does the walk; the cast only takes off the const added for that call.
    return const_cast<Canvas&>(static_cast<const Canvas&>(*this).RootCanvas());
}

bool Canvas::IsRoot() const
{
    return &RootCanvas() == this;
}

glm::vec2 Canvas::ScreenSize() const
{
    if (const UiSystem* ui = GetWorld().GetSystem<UiSystem>())
    {
        return ui->ScreenSize();
    }
    return RootCanvas().referenceResolution;
}

float Canvas::ScaleFactor() const
{
    const Canvas& root = RootCanvas();
    if (root.renderMode == CanvasRenderMode::WorldSpace)
    {
        return 1.0f;
    }
    const glm::vec2 screen = ScreenSize();
    const float scale = root.match == CanvasMatch::Width ? screen.x / root.referenceResolution.x
                                                         : screen.y / root.referenceResolution.y;
    // A zero reference or screen would make every rectangle NaN; keep the UI readable instead.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

glm::vec2 Canvas::Size() const
{
    const Canvas& root = RootCanvas();
    if (root.renderMode == CanvasRenderMode::WorldSpace)
    {
        const RectTransform* rect = root.Object().GetComponent<RectTransform>();
        return rect ? rect->sizeDelta : root.referenceResolution;
    }
    // Matching width, a 2160x4800 screen against a 1080 reference has scale 2, giving a canvas of
    // 1080x2400 units.
    return ScreenSize() / ScaleFactor();
}

glm::vec3 Canvas::CanvasToWorld(glm::vec2 canvasPoint) const
{
    const Canvas& root = RootCanvas();
    const Transform& t = root.GetTransform();
    const RectTransform* rect = root.Object().GetComponent<RectTransform>();
    const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    // Measures from the pivot, then converts to world units. For a 200x100 canvas with a centred
    // pivot and 0.01 units per pixel, point (0, 0) becomes (-1, -0.5): one unit left and, as y is
    // subtracted below, half a unit up.
    const glm::vec2 local = (canvasPoint - Size() * pivot) * root.worldUnitsPerPixel;
    return t.Position() + t.Right() * local.x - t.Up() * local.y;
}

} // namespace engine
