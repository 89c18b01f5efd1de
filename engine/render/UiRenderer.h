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
//              canvases, so numbers read over any ground); laid out again
//              only when its text, colour, size, alignment or box changes
//   Joystick   a ring and a knob where the stick is, stronger while held
// Clips from scroll and page views cut what is drawn. Items of world-space
// canvases on layers the screen's camera leaves out are not drawn.
#include "engine/render/CameraView.h"
#include "engine/render/KindCache.h"
#include "engine/render/UiBatch.h"
#include "engine/scene/LayerMask.h"

#include <glm/glm.hpp>

#include "engine/render/TextLayout.h"
#include "engine/scene/Ref.h"
#include "engine/ui/UiAlignment.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace engine
{

class Component;
class FontAtlas;
class SceneObject;
class TextLabel;
class World;
struct UiDrawItem;

class UiRenderer
{
  public:
    explicit UiRenderer(std::shared_ptr<const FontAtlas> font);

    // Picture ids to the textures cameras drew them into this frame.
    using PictureTextures = std::unordered_map<std::string, unsigned>;

    // Builds this frame's quads; true when they are exactly the ones drawn last.
    bool Prepare(World& world, const CameraView& view, const PictureTextures& pictures = {},
                 LayerMask worldLayers = LayerMask::Everything());
    // Uploads what changed and draws; returns the draw calls made.
    int Submit() { return batch_.End(); }
    int Draw(World& world, const CameraView& view, const PictureTextures& pictures = {},
             LayerMask worldLayers = LayerMask::Everything())
    {
        Prepare(world, view, pictures, worldLayers);
        return Submit();
    }
    // The last frame's quads again, nothing rebuilt or uploaded (the benchmark's floor).
    int DrawAgain() { return batch_.DrawAgain(); }
    // Off: every label laid out every frame, outlines as a second quad under
    // each glyph and the whole stream uploaded, as the renderer did before
    // (the benchmark's comparison).
    void SetRetained(bool retained);

    size_t LastQuadCount() const { return lastQuads_; }
    size_t LastUploadedQuads() const { return batch_.UploadedQuads(); }
    // Text layouts done since the renderer was made.
    size_t TextLayouts() const { return layouts_; }

  private:
    // Item space (screen pixels, or canvas units on a world-space canvas) to pixels.
    struct Placement
    {
        glm::vec2 origin{0.0f};
        float scale = 1.0f;     // pixels per item unit
        float textScale = 1.0f; // pixels per canvas unit, for font sizes
        bool worldSpace = false;
        float alphaAbove = 1.0f; // of groups above the canvas, which the draw list does not count
    };
    // A label's layout and what it was made from.
    struct LaidOutText
    {
        Ref<SceneObject> object; // the key is only an address: this says whether it is still the same label
        std::string text;
        glm::vec4 colour{0.0f};
        float alpha = 0.0f;
        float size = 0.0f;
        UiAlignment alignment = UiAlignment::MiddleCenter;
        bool shrinkToFit = false;
        glm::vec2 box{0.0f};
        TextBlock block;
        uint64_t frame = 0; // last drawn
    };

    enum class UiKind
    {
        None,
        Image,
        Label,
        Button,
        Slider,
        Joystick,
    };
    static UiKind KindOf(const Component& component);

    void DrawItem(const UiDrawItem& item, const Placement& placement);
    void DrawText(SceneObject& object, const TextLabel& label, glm::vec2 min, glm::vec2 box, float textScale,
                  float alpha, bool outline);

    UiBatch batch_;
    KindCache<UiKind> kinds_;
    const PictureTextures* pictures_ = nullptr; // during Draw
    bool retained_ = true;
    std::unordered_map<const SceneObject*, LaidOutText> texts_;
    uint64_t frame_ = 0;
    size_t layouts_ = 0;
    size_t lastQuads_ = 0;
};

} // namespace engine
