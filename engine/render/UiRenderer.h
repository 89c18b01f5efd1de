#pragma once
// The UI pass, over the 3D picture: world-space canvases first (health bars
// and floating numbers, turned to face the camera and sized by the camera's
// zoom at their object), then screen-space canvases in the UI system's draw
// order. Each draw item shows what its object carries:
//   Image      its picture's shape in picture colour x tint x group alpha;
//              on a Button it looks pressed (darker, a touch smaller) while
//              pressed and greyed out while not interactable; a render-target
//              picture shows what its camera drew this frame, or nothing
//   Slider     its own Image is the track; a child named "Fill" with an Image
//              is cut to the value from the left; without one the renderer
//              draws a green fill (and a dark track if there is no Image)
//   TextLabel  its rich-text runs in their colours (outlined on world-space
//              canvases, so numbers read over any ground)
//   Joystick   a ring and a knob where the stick is, stronger while held
// Clips from scroll and page views cut what is drawn. Items of world-space
// canvases on layers the screen's camera leaves out are not drawn.
#include "engine/render/CameraView.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/LayerMask.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

class FontAtlas;
class World;
struct UiDrawItem;

class UiRenderer
{
  public:
    explicit UiRenderer(std::shared_ptr<const FontAtlas> font);

    // Picture ids to the textures cameras drew them into this frame.
    using PictureTextures = std::unordered_map<std::string, unsigned>;

    void Draw(World& world, const CameraView& view, const PictureTextures& pictures = {},
              LayerMask worldLayers = LayerMask::Everything());
    size_t LastQuadCount() const { return lastQuads_; }

  private:
    // Item space (screen pixels, or canvas units on a world-space canvas) to pixels.
    struct Placement
    {
        glm::vec2 origin{0.0f};
        float scale = 1.0f;     // pixels per item unit
        float textScale = 1.0f; // pixels per canvas unit, for font sizes
        bool worldSpace = false;
    };
    void DrawItem(const UiDrawItem& item, const Placement& placement);

    UiBatch batch_;
    const PictureTextures* pictures_ = nullptr; // during Draw
    size_t lastQuads_ = 0;
};

} // namespace engine
