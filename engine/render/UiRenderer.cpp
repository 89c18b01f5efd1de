/*
 * Turns a world's UI draw list into quads in a UiBatch. Prepare opens the batch, walks the list
 * for world-space canvases and then for screen-space ones, works out a Placement per canvas and
 * passes it with each item to DrawItem. That finds the object's image, slider, label and joystick
 * and draws them, with DrawPicture, DrawShape and DrawText doing the detail. Text layouts are kept
 * by object and stamped with frame_, so unused ones can be dropped. Prepare leaves the quads in
 * the batch undrawn.
 */
#include "engine/render/UiRenderer.h"

#include "engine/input/Joystick.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine
{
namespace
{

const glm::vec4 kDefaultFill{0.36f, 0.82f, 0.36f, 1.0f};
const glm::vec4 kDefaultTrack{0.05f, 0.07f, 0.1f, 0.6f};

glm::vec4 Rgb(glm::vec4 c, float k)
{
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A button's picture shows its state.
glm::vec4 ButtonLook(const Button& button, glm::vec4 colour)
{
    // Tested before the pressed state, so a button that cannot be used is grey even while pressed.
    // Brightness is squeezed into 0.2 to 0.75: black becomes 0.2 and white 0.75.
    if (!button.IsInteractable())
    {
        const float grey = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
        return {0.55f * grey + 0.2f, 0.55f * grey + 0.2f, 0.55f * grey + 0.2f, colour.a * 0.75f};
    }
    return button.IsPressed() ? Rgb(colour, 0.7f) : colour;
}

// True only for a direct child named Fill of an object with a Slider. DrawItem relies on this when
// it goes through the parent to the slider without checking again.
bool IsSliderFill(const SceneObject& object)
{
    const Transform* parent = object.GetTransform().Parent();
    return parent && object.Name() == "Fill" && parent->Object().GetComponent<Slider>() != nullptr;
}

// A child image named Fill replaces the built-in bar: DrawItem scales that child's width by the
// slider's value when it draws it.
bool HasFillChild(const SceneObject& object)
{
    for (Transform* child : object.GetTransform().Children())
    {
        if (child->Object().Name() == "Fill" && child->Object().GetComponent<Image>())
        {
            return true;
        }
    }
    return false;
}

struct PixelRect
{
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Centre() const { return (min + max) * 0.5f; }
};

UiQuad QuadOf(const PixelRect& r, float shrink = 1.0f)
{
    return UiQuad{r.Centre(), r.Size() * 0.5f * shrink, 0.0f};
}

// One flat shape filling `q` (which may be turned).
void DrawShape(UiBatch& batch, PictureShape shape, const UiQuad& q, glm::vec4 colour, float cornerRadius,
               float thickness)
{
    // Radii and thicknesses are fractions of the shorter side, so proportions hold at any size: a
    // 200 by 40 quad with radius 0.25 gets corners of 10 pixels.
    const float shortSide = std::min(q.halfSize.x, q.halfSize.y) * 2.0f;
    switch (shape)
    {
    case PictureShape::Rect:
        batch.Shape(UiShape::Rect, q, colour);
        break;
    case PictureShape::RoundedRect:
        batch.Shape(UiShape::Rect, q, colour, cornerRadius * shortSide);
        break;
    case PictureShape::Circle:
        batch.Shape(UiShape::Ellipse, q, colour);
        break;
    case PictureShape::Ring:
        batch.Shape(UiShape::Ring, q, colour, thickness * shortSide);
        break;
    case PictureShape::Arc:
        batch.Shape(UiShape::Arc, q, colour, thickness * shortSide);
        break;
    case PictureShape::Star:
        batch.Shape(UiShape::Star, q, colour);
        break;
    case PictureShape::Coin:
    {
        // A rim a shade darker, the face, and a raised inner ring.
        batch.Shape(UiShape::Ellipse, q, Rgb(colour, 0.72f));
        // Later shapes cover earlier ones, so the rim shows only where the face stops short. On a
        // coin 100 pixels across the face is 84, leaving a rim of 8, and the ring is 60 across and
        // 7 thick.
        UiQuad face = q;
        face.halfSize *= 0.84f;
        batch.Shape(UiShape::Ellipse, face, colour);
        UiQuad inner = q;
        inner.halfSize *= 0.6f;
        batch.Shape(UiShape::Ring, inner, Rgb(colour, 0.82f), 0.07f * shortSide);
        break;
    }
    case PictureShape::Crystal:
    {
        // A gem: the stone, a lighter upper facet, a glint.
        batch.Shape(UiShape::Diamond, UiQuad{q.centre, q.halfSize * glm::vec2(0.8f, 1.0f), q.rotation},
                    Rgb(colour, 0.8f));
        batch.Shape(UiShape::Diamond,
                    UiQuad{q.centre - glm::vec2(0, q.halfSize.y * 0.25f), q.halfSize * glm::vec2(0.5f, 0.6f),
                           q.rotation},
                    glm::mix(colour, glm::vec4(1, 1, 1, colour.a), 0.3f));
        break;
    }
    case PictureShape::Heart:
        batch.Shape(UiShape::Heart, q, colour);
        break;
    case PictureShape::Diamond:
        batch.Shape(UiShape::Diamond, q, colour);
        break;
    case PictureShape::Triangle:
        batch.Shape(UiShape::Triangle, q, colour);
        break;
    case PictureShape::RenderTarget:
    case PictureShape::Layered:
        break; // not flat shapes; the catalog keeps them out of layers
    }
}

void DrawPicture(UiBatch& batch, const PictureInfo& picture, const PixelRect& r, glm::vec4 colour,
                 float shrink, unsigned texture)
{
    const UiQuad q = QuadOf(r, shrink);
    switch (picture.shape)
    {
    case PictureShape::RenderTarget:
        batch.Picture(q.centre - q.halfSize, q.centre + q.halfSize, texture, colour);
        break;
    case PictureShape::Layered:
    {
        const glm::vec2 min = q.centre - q.halfSize;
        const glm::vec2 size = q.halfSize * 2.0f;
        for (const PictureLayer& layer : picture.layers)
        {
            // Layers are placed in fractions of the picture's rectangle, from its top-left. In one
            // of 200 by 100, centre (0.5, 0.25) and size (0.5, 0.5) give a part 100 by 50 around
            // (100, 25). They are drawn in list order, so later layers lie on top.
            const UiQuad part{min + layer.center * size, layer.size * size * 0.5f,
                              glm::radians(layer.rotation)};
            DrawShape(batch, layer.shape, part, layer.color * colour, layer.cornerRadius, layer.thickness);
        }
        break;
    }
    default:
        DrawShape(batch, picture.shape, q, colour, picture.cornerRadius, 0.16f);
        break;
    }
}

} // namespace

// The first cast that fits decides. DrawItem casts statically on the strength of this answer, so a
// new kind needs its test here and its case there.
UiRenderer::UiKind UiRenderer::KindOf(const Component& component)
{
    if (dynamic_cast<const Image*>(&component))
    {
        return UiKind::Image;
    }
    if (dynamic_cast<const TextLabel*>(&component))
    {
        return UiKind::Label;
    }
    if (dynamic_cast<const Button*>(&component))
    {
        return UiKind::Button;
    }
    if (dynamic_cast<const Slider*>(&component))
    {
        return UiKind::Slider;
    }
    if (dynamic_cast<const Joystick*>(&component))
    {
        return UiKind::Joystick;
    }
    return UiKind::None;
}

UiRenderer::UiRenderer(std::shared_ptr<const FontAtlas> font)
{
    batch_.SetFont(std::move(font));
}

void UiRenderer::SetRetained(bool retained)
{
    retained_ = retained;
    batch_.SetRetained(retained);
    texts_.clear();
}

// While retained, a label is laid out again only when something the layout depends on has changed.
// Glyph boxes are relative to the label's box and `min` is added when drawing, so a label that
// just moves keeps its layout.
void UiRenderer::DrawText(SceneObject& object, const TextLabel& label, glm::vec2 min, glm::vec2 box,
                          float textScale, float alpha, bool outline)
{
    const FontAtlas* font = batch_.Font();
    const float size = label.fontSize * textScale;
    if (!font || label.text.empty() || size < 1.0f)
    {
        return;
    }
    LaidOutText& laid = texts_[&object];
    // The map is keyed by address, so the Ref tells a new object at a reused address from the one
    // laid out before. Alpha is compared because it is baked into the glyph colours: a fading
    // label is laid out anew at each step.
    const bool same = retained_ && laid.object.Get() == &object && laid.text == label.text &&
                      laid.colour == label.color && laid.alpha == alpha && laid.size == size &&
                      laid.alignment == label.alignment && laid.shrinkToFit == label.shrinkToFit &&
                      laid.box == box;
    if (!same)
    {
        std::vector<LayoutRun> runs;
        runs.reserve(label.Runs().size());
        for (const TextRun& run : label.Runs())
        {
            glm::vec4 c = run.color;
            c.a *= alpha;
            runs.push_back({run.text, c});
        }
        TextStyle style;
        style.size = size;
        style.align = {HorizontalFraction(label.alignment), VerticalFraction(label.alignment)};
        style.wrap = true;
        style.shrinkToFit = label.shrinkToFit;
        laid.object = Ref<SceneObject>(object);
        laid.text = label.text;
        laid.colour = label.color;
        laid.alpha = alpha;
        laid.size = size;
        laid.alignment = label.alignment;
        laid.shrinkToFit = label.shrinkToFit;
        laid.box = box;
        laid.block = LayoutText(*font, runs, style, box);
        ++layouts_;
    }
    // Prepare drops the layouts without the current stamp. A label that returned early above, for
    // being empty or under one pixel in size, loses its layout this way.
    laid.frame = frame_;

    const glm::vec4 dark(0.05f, 0.05f, 0.08f, 0.85f);
    constexpr float kOutlineWeight = 0.07f; // em
    if (outline && !retained_)
    {
        // The old way: a thickened dark copy of every glyph first, the glyphs over it.
        for (const PlacedGlyph& g : laid.block.glyphs)
        {
            batch_.Glyph(min + g.min, min + g.max, g.uvMin, g.uvMax,
                         glm::vec4(glm::vec3(dark), dark.a * g.colour.a), kOutlineWeight);
        }
        outline = false;
    }
    for (const PlacedGlyph& g : laid.block.glyphs)
    {
        // The outline fades with its glyph: at a glyph alpha of 0.5 it gets 0.85 * 0.5 = 0.425.
        const glm::vec4 edge = outline ? glm::vec4(glm::vec3(dark), dark.a * g.colour.a) : glm::vec4(0.0f);
        batch_.Glyph(min + g.min, min + g.max, g.uvMin, g.uvMax, g.colour, 0.0f, edge,
                     outline ? kOutlineWeight : 0.0f);
    }
}

void UiRenderer::DrawItem(const UiDrawItem& item, const Placement& placement)
{
    SceneObject* object = item.object.Get();
    if (!object)
    {
        return;
    }
    const float alpha = item.alpha * placement.alphaAbove;
    // Canvas units to pixels: with origin (100, 50) and scale 2, a rectangle at (10, 5) of size
    // (30, 20) covers (120, 60) to (180, 100).
    const PixelRect r{placement.origin + item.rect.Position() * placement.scale,
                      placement.origin + (item.rect.Position() + item.rect.Size()) * placement.scale};
    if (item.clipped)
    {
        const glm::vec2 c0 = placement.origin + item.clip.Position() * placement.scale;
        const glm::vec2 c1 = placement.origin + (item.clip.Position() + item.clip.Size()) * placement.scale;
        batch_.SetClip(glm::vec4(c0, c1));
    }
    else
    {
        // The batch keeps its clip from quad to quad, so an item without one has to clear what the
        // item before it set.
        batch_.ClearClip();
    }

    // One look at each component for the kinds drawn here: this runs for every
    // item on screen every frame.
    const Image* image = nullptr;
    const Button* button = nullptr;
    const Slider* slider = nullptr;
    const TextLabel* label = nullptr;
    const Joystick* stick = nullptr;
    for (const auto& component : object->Components())
    {
        const Component* c = component.get();
        if (c->IsDestroyed())
        {
            continue;
        }
        switch (kinds_.Of(*c, [](const Component& k) { return KindOf(k); }))
        {
        case UiKind::Image:
            // The first component of a kind that is not destroyed wins, even if it is disabled:
            // the enabled test comes after the search, so a second one is not drawn in its place.
            image = image ? image : static_cast<const Image*>(c);
            break;
        case UiKind::Label:
            label = label ? label : static_cast<const TextLabel*>(c);
            break;
        case UiKind::Button:
            button = button ? button : static_cast<const Button*>(c);
            break;
        case UiKind::Slider:
            slider = slider ? slider : static_cast<const Slider*>(c);
            break;
        case UiKind::Joystick:
            stick = stick ? stick : static_cast<const Joystick*>(c);
            break;
        case UiKind::None:
            break;
        }
    }

    if (image && image->IsActiveAndEnabled())
    {
        // The groups' alpha as the draw list worked it out, not walked up again for every picture.
        const PictureInfo& picture = image->Picture();
        glm::vec4 colour = picture.color * image->color;
        colour.a *= alpha;
        float shrink = 1.0f;
        PixelRect shown = r;
        if (button && button->IsActiveAndEnabled())
        {
            colour = ButtonLook(*button, colour);
            shrink = button->IsPressed() ? 0.96f : 1.0f;
        }
        // The fill grows from the left edge: 200 pixels wide at a normalized value of 0.25 shows
        // 50. At zero the size test below skips it.
        if (IsSliderFill(*object))
        {
            const Slider* owner = object->GetTransform().Parent()->Object().GetComponent<Slider>();
            shown.max.x = shown.min.x + shown.Size().x * owner->NormalizedValue();
        }
        if (shown.Size().x > 0.0f && shown.Size().y > 0.0f)
        {
            unsigned texture = 0;
            if (picture.shape == PictureShape::RenderTarget && pictures_)
            {
                // A target missing from the map keeps texture 0, which UiBatch::Picture takes as
                // nothing to draw.
                auto it = pictures_->find(picture.id);
                texture = it == pictures_->end() ? 0 : it->second;
            }
            DrawPicture(batch_, picture, shown, colour, shrink, texture);
        }
    }
    if (slider && slider->IsActiveAndEnabled() && !HasFillChild(*object))
    {
        const float h = r.Size().y;
        // An image on the same object serves as the track, even a disabled one, so the default
        // track appears only when there is none. A corner of half the height rounds the ends
        // fully.
        if (!image)
        {
            batch_.Shape(UiShape::Rect, QuadOf(r), kDefaultTrack * glm::vec4(1, 1, 1, item.alpha), h * 0.5f);
        }
        // The gap follows the bar's height up to a limit: at text scale 1, a bar 20 pixels high
        // gets 2.4 and one 60 high gets 5 instead of 7.2.
        const float inset = std::min(h * 0.12f, 4.0f * placement.textScale + 1.0f);
        PixelRect fill{r.min + inset, r.max - inset};
        fill.max.x = fill.min.x + (fill.max.x - fill.min.x) * slider->NormalizedValue();
        if (fill.Size().x > 0.5f)
        {
            batch_.Shape(UiShape::Rect, QuadOf(fill), kDefaultFill * glm::vec4(1, 1, 1, item.alpha),
                         fill.Size().y * 0.5f);
        }
    }
    if (label && label->IsActiveAndEnabled())
    {
        DrawText(*object, *label, r.min, r.Size(), placement.textScale, alpha, placement.worldSpace);
    }
    if (stick && stick->IsActiveAndEnabled() && !placement.worldSpace)
    {
        // The joystick's centre, knob and radius are used as screen pixels without the placement,
        // which is why world-space canvases are left out above.
        const float radius = stick->RadiusPixels();
        const float strength = stick->IsHeld() ? 1.0f : 0.55f;
        const glm::vec4 white(1.0f, 1.0f, 1.0f, item.alpha);
        batch_.Shape(UiShape::Ellipse, UiQuad{stick->StickCenter(), glm::vec2(radius), 0.0f},
                     glm::vec4(0.0f, 0.0f, 0.0f, 0.18f * strength * item.alpha));
        // At rest the ring's opacity drops from 0.45 to about 0.25. Its thickness is 6 at a radius
        // of 100 and never below 2, so small sticks keep a visible rim.
        batch_.Shape(UiShape::Ring, UiQuad{stick->StickCenter(), glm::vec2(radius), 0.0f},
                     white * glm::vec4(1, 1, 1, 0.45f * strength), std::max(radius * 0.06f, 2.0f));
        batch_.Shape(UiShape::Ellipse, UiQuad{stick->KnobPosition(), glm::vec2(radius * 0.42f), 0.0f},
                     white * glm::vec4(1, 1, 1, 0.7f * strength));
    }
}

// Fills the batch for one view. True means the quads, viewport and picture textures are the ones
// last drawn; nothing is uploaded or drawn here either way.
bool UiRenderer::Prepare(World& world, const CameraView& view, const PictureTextures& pictures,
                         LayerMask worldLayers)
{
    ++frame_;
    pictures_ = &pictures;
    batch_.Begin(view.Viewport());
    const std::vector<UiDrawItem> items = UiSystem::DrawList(world);
    // World-space canvases belong to the scene, so everything on screen space covers them.
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool worldPass = pass == 0;
        const Canvas* placedCanvas = nullptr;
        Placement placement;
        bool shown = true;
        for (const UiDrawItem& item : items)
        {
            if (item.worldSpace != worldPass)
            {
                continue;
            }
            const Canvas* canvas = item.canvas.Get();
            if (!canvas)
            {
                continue;
            }
            // A canvas's items come one after the other: place the canvas once.
            if (canvas != placedCanvas)
            {
                // Starts from the defaults so nothing of the last canvas's placement carries over.
                // The screen pass then sets textScale and alphaAbove and leaves origin and scale
                // alone.
                placedCanvas = canvas;
                placement = Placement{};
                shown = true;
                if (const Transform* above = canvas->GetTransform().Parent())
                {
                    placement.alphaAbove = CanvasGroup::AlphaAt(above->Object());
                }
                if (worldPass)
                {
                    // Face the camera: the canvas pivot goes where its object projects, and a
                    // canvas unit spans as many pixels as worldUnitsPerPixel world units do there.
                    const Canvas& root = canvas->RootCanvas();
                    const glm::vec3 anchor = root.GetTransform().Position();
                    bool inFront = true;
                    const glm::vec2 screen = view.WorldToScreen(anchor, &inFront);
                    // A point behind the camera has no useful place on the screen, so the items of
                    // such a canvas are skipped.
                    shown = inFront;
                    const RectTransform* rootRect = root.Object().GetComponent<RectTransform>();
                    const glm::vec2 pivot = rootRect ? rootRect->pivot : glm::vec2(0.5f);
                    const float k = root.worldUnitsPerPixel * view.PixelsPerUnitAt(anchor);
                    // Steps back from the projected pivot to the canvas's top-left. With 0.01
                    // world units per pixel and 50 pixels per unit k is 0.5, and a 200 by 100
                    // canvas with its pivot in the middle starts 50 pixels left of the anchor and
                    // 25 above it.
                    placement.origin = screen - root.Size() * pivot * k;
                    placement.scale = k;
                    placement.textScale = k;
                    placement.worldSpace = true;
                }
                else
                {
                    placement.textScale = canvas->ScaleFactor();
                }
            }
            if (!shown)
            {
                continue;
            }
            // Bars and numbers over the world are part of it: on a left-out layer they stay hidden.
            if (const SceneObject* object = item.object.Get();
                worldPass && object && !worldLayers.Contains(object->Layer()))
            {
                continue;
            }
            DrawItem(item, placement);
        }
    }
    // Read here because UiBatch::End clears the vertices, after which the count is 0.
    lastQuads_ = batch_.QuadCount();
    // Labels gone from the screen let their layouts go.
    std::erase_if(texts_, [&](const auto& entry) { return entry.second.frame != frame_; });
    // The map belongs to the caller and is lent for this call only, so the pointer must not
    // outlive it.
    pictures_ = nullptr;
    return batch_.Unchanged();
}

} // namespace engine
