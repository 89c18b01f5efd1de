#pragma once
// The root of a UI tree. Every UI object below a canvas is laid out in canvas
// units, which the canvas maps to where it is shown.
//
// Screen space (the default): the canvas covers the whole screen. Designers lay
// out against a reference resolution (portrait 1080x1920 unless told otherwise);
// the scale factor (screen pixels per canvas unit) comes from matching either the
// width or the height:
//   match Width:  scale = screenWidth / referenceWidth; the canvas is exactly
//                 referenceWidth units wide and as tall as the screen's aspect says.
//   match Height: scale = screenHeight / referenceHeight; exactly referenceHeight tall.
// The screen size comes from the UiSystem (the front end sets it); a world with no
// UiSystem uses the reference resolution, so scale is 1.
//
// World space: the canvas hangs on a scene object (a health bar above a
// character). Its size in canvas units is its own RectTransform's sizeDelta (or the
// reference resolution without one), its pivot sits at the object's world position
// and each canvas unit is worldUnitsPerPixel world units along the object's right
// and down (-up) axes; CanvasToWorld maps a point. The front end projects these;
// world-space canvases do not take pointer input.
//
// Nested canvases take their space, scale and sort order from the top-most canvas
// above them; only a top-level canvas drives its own rectangle.
#include "engine/scene/Component.h"
#include "engine/serial/EnumNames.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace engine
{

class SceneObject;
class World;

enum class CanvasRenderMode
{
    ScreenSpace,
    WorldSpace,
};

enum class CanvasMatch
{
    Width,
    Height,
};

class Canvas : public Component
{
  public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    CanvasMatch match = CanvasMatch::Width;
    // Higher draws later, on top, and is hit first. Ties keep scene order.
    int sortOrder = 0;
    float worldUnitsPerPixel = 0.01f;

    // The nearest canvas on `object` or among its parents, or null.
    static Canvas* Of(const SceneObject& object);
    // Brings the layout of every canvas up to date (the UiSystem also does this once a frame).
    static void ForceUpdateAllCanvases(World& world);

    // The top-most canvas among this one and the canvases above it.
    Canvas& RootCanvas();
    const Canvas& RootCanvas() const;
    bool IsRoot() const;
    bool IsWorldSpace() const { return RootCanvas().renderMode == CanvasRenderMode::WorldSpace; }

    // Screen pixels the canvas is shown on (screen space).
    glm::vec2 ScreenSize() const;
    // Screen pixels per canvas unit; 1 for world-space canvases.
    float ScaleFactor() const;
    // The size of the root canvas in canvas units.
    glm::vec2 Size() const;
    // A world-space canvas's point (canvas units, from its top-left) in the world.
    glm::vec3 CanvasToWorld(glm::vec2 canvasPoint) const;
};

} // namespace engine

template <> struct engine::EnumNames<engine::CanvasRenderMode>
{
    static constexpr std::array<std::pair<engine::CanvasRenderMode, std::string_view>, 2> values{{
        {engine::CanvasRenderMode::ScreenSpace, "ScreenSpace"},
        {engine::CanvasRenderMode::WorldSpace, "WorldSpace"},
    }};
};

template <> struct engine::EnumNames<engine::CanvasMatch>
{
    static constexpr std::array<std::pair<engine::CanvasMatch, std::string_view>, 2> values{{
        {engine::CanvasMatch::Width, "Width"},
        {engine::CanvasMatch::Height, "Height"},
    }};
};
