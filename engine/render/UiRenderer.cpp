#include "engine/render/UiRenderer.h"

#include "engine/input/Joystick.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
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
    if (!button.IsInteractable())
    {
        const float grey = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
        return {0.55f * grey + 0.2f, 0.55f * grey + 0.2f, 0.55f * grey + 0.2f, colour.a * 0.75f};
    }
    return button.IsPressed() ? Rgb(colour, 0.7f) : colour;
}

bool IsSliderFill(const SceneObject& object)
{
    const Transform* parent = object.GetTransform().Parent();
    return parent && object.Name() == "Fill" && parent->Object().GetComponent<Slider>() != nullptr;
}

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

void DrawPicture(UiBatch& batch, const PictureInfo& picture, const PixelRect& r, glm::vec4 colour,
                 float shrink, unsigned texture)
{
    const UiQuad q = QuadOf(r, shrink);
    const float shortSide = std::min(q.halfSize.x, q.halfSize.y) * 2.0f;
    switch (picture.shape)
    {
    case PictureShape::Rect:
        batch.Shape(UiShape::Rect, q, colour);
        break;
    case PictureShape::RoundedRect:
        batch.Shape(UiShape::Rect, q, colour, picture.cornerRadius * shortSide);
        break;
    case PictureShape::Circle:
        batch.Shape(UiShape::Ellipse, q, colour);
        break;
    case PictureShape::Ring:
        batch.Shape(UiShape::Ring, q, colour, 0.16f * shortSide);
        break;
    case PictureShape::Star:
        batch.Shape(UiShape::Star, q, colour);
        break;
    case PictureShape::Coin:
    {
        // A rim a shade darker, the face, and a raised inner ring.
        batch.Shape(UiShape::Ellipse, q, Rgb(colour, 0.72f));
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
        batch.Shape(UiShape::Diamond, UiQuad{q.centre, q.halfSize * glm::vec2(0.8f, 1.0f), 0.0f},
                    Rgb(colour, 0.8f));
        batch.Shape(
            UiShape::Diamond,
            UiQuad{q.centre - glm::vec2(0, q.halfSize.y * 0.25f), q.halfSize * glm::vec2(0.5f, 0.6f), 0.0f},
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
        batch.Picture(q.centre - q.halfSize, q.centre + q.halfSize, texture, colour);
        break;
    }
}

void DrawText(UiBatch& batch, const TextLabel& label, const PixelRect& r, float textScale, float alpha,
              bool outline)
{
    const FontAtlas* font = batch.Font();
    if (!font || label.text.empty())
    {
        return;
    }
    const std::vector<TextRun>& runs = label.Runs();
    std::vector<LayoutRun> layoutRuns;
    layoutRuns.reserve(runs.size());
    for (const TextRun& run : runs)
    {
        glm::vec4 c = run.color;
        c.a *= alpha;
        layoutRuns.push_back({run.text, c});
    }
    TextStyle style;
    style.size = label.fontSize * textScale;
    style.align = {HorizontalFraction(label.alignment), VerticalFraction(label.alignment)};
    style.wrap = true;
    if (style.size < 1.0f)
    {
        return;
    }
    const TextBlock block = LayoutText(*font, layoutRuns, style, r.Size());
    if (outline)
    {
        for (const PlacedGlyph& g : block.glyphs)
        {
            batch.Glyph(r.min + g.min, r.min + g.max, g.uvMin, g.uvMax,
                        glm::vec4(0.05f, 0.05f, 0.08f, g.colour.a * 0.85f), 0.07f);
        }
    }
    for (const PlacedGlyph& g : block.glyphs)
    {
        batch.Glyph(r.min + g.min, r.min + g.max, g.uvMin, g.uvMax, g.colour);
    }
}

} // namespace

UiRenderer::UiRenderer(std::shared_ptr<const FontAtlas> font)
{
    batch_.SetFont(std::move(font));
}

void UiRenderer::DrawItem(const UiDrawItem& item, const Placement& placement)
{
    SceneObject* object = item.object.Get();
    if (!object)
    {
        return;
    }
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
        batch_.ClearClip();
    }

    const Slider* slider = object->GetComponent<Slider>();
    if (const Image* image = object->GetComponent<Image>(); image && image->IsActiveAndEnabled())
    {
        glm::vec4 colour = image->DrawColor();
        float shrink = 1.0f;
        PixelRect shown = r;
        if (const Button* button = object->GetComponent<Button>(); button && button->IsActiveAndEnabled())
        {
            colour = ButtonLook(*button, colour);
            shrink = button->IsPressed() ? 0.96f : 1.0f;
        }
        if (IsSliderFill(*object))
        {
            const Slider* owner = object->GetTransform().Parent()->Object().GetComponent<Slider>();
            shown.max.x = shown.min.x + shown.Size().x * owner->NormalizedValue();
        }
        if (shown.Size().x > 0.0f && shown.Size().y > 0.0f)
        {
            const PictureInfo& picture = image->Picture();
            unsigned texture = 0;
            if (picture.shape == PictureShape::RenderTarget && pictures_)
            {
                auto it = pictures_->find(picture.id);
                texture = it == pictures_->end() ? 0 : it->second;
            }
            DrawPicture(batch_, picture, shown, colour, shrink, texture);
        }
    }
    if (slider && slider->IsActiveAndEnabled() && !HasFillChild(*object))
    {
        const float h = r.Size().y;
        if (!object->GetComponent<Image>())
        {
            batch_.Shape(UiShape::Rect, QuadOf(r), kDefaultTrack * glm::vec4(1, 1, 1, item.alpha), h * 0.5f);
        }
        const float inset = std::min(h * 0.12f, 4.0f * placement.textScale + 1.0f);
        PixelRect fill{r.min + inset, r.max - inset};
        fill.max.x = fill.min.x + (fill.max.x - fill.min.x) * slider->NormalizedValue();
        if (fill.Size().x > 0.5f)
        {
            batch_.Shape(UiShape::Rect, QuadOf(fill), kDefaultFill * glm::vec4(1, 1, 1, item.alpha),
                         fill.Size().y * 0.5f);
        }
    }
    if (const TextLabel* label = object->GetComponent<TextLabel>(); label && label->IsActiveAndEnabled())
    {
        DrawText(batch_, *label, r, placement.textScale, label->EffectiveAlpha(), placement.worldSpace);
    }
    if (const Joystick* stick = object->GetComponent<Joystick>();
        stick && stick->IsActiveAndEnabled() && !placement.worldSpace)
    {
        const float radius = stick->RadiusPixels();
        const float strength = stick->IsHeld() ? 1.0f : 0.55f;
        const glm::vec4 white(1.0f, 1.0f, 1.0f, item.alpha);
        batch_.Shape(UiShape::Ellipse, UiQuad{stick->StickCenter(), glm::vec2(radius), 0.0f},
                     glm::vec4(0.0f, 0.0f, 0.0f, 0.18f * strength * item.alpha));
        batch_.Shape(UiShape::Ring, UiQuad{stick->StickCenter(), glm::vec2(radius), 0.0f},
                     white * glm::vec4(1, 1, 1, 0.45f * strength), std::max(radius * 0.06f, 2.0f));
        batch_.Shape(UiShape::Ellipse, UiQuad{stick->KnobPosition(), glm::vec2(radius * 0.42f), 0.0f},
                     white * glm::vec4(1, 1, 1, 0.7f * strength));
    }
}

void UiRenderer::Draw(World& world, const CameraView& view, const PictureTextures& pictures,
                      LayerMask worldLayers)
{
    pictures_ = &pictures;
    batch_.Begin(view.Viewport());
    const std::vector<UiDrawItem> items = UiSystem::DrawList(world);
    // World-space canvases belong to the scene, so everything on screen space covers them.
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool worldPass = pass == 0;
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
            Placement placement;
            if (worldPass)
            {
                // Face the camera: the canvas pivot goes where its object projects, and a
                // canvas unit spans as many pixels as worldUnitsPerPixel world units do there.
                // Bars and numbers over the world are part of it: on a left-out layer they stay hidden.
                if (const SceneObject* object = item.object.Get();
                    object && !worldLayers.Contains(object->Layer()))
                {
                    continue;
                }
                const Canvas& root = canvas->RootCanvas();
                const glm::vec3 anchor = root.GetTransform().Position();
                bool inFront = true;
                const glm::vec2 screen = view.WorldToScreen(anchor, &inFront);
                if (!inFront)
                {
                    continue;
                }
                const RectTransform* rootRect = root.Object().GetComponent<RectTransform>();
                const glm::vec2 pivot = rootRect ? rootRect->pivot : glm::vec2(0.5f);
                const float k = root.worldUnitsPerPixel * view.PixelsPerUnitAt(anchor);
                placement.origin = screen - root.Size() * pivot * k;
                placement.scale = k;
                placement.textScale = k;
                placement.worldSpace = true;
            }
            else
            {
                placement.textScale = canvas->ScaleFactor();
            }
            DrawItem(item, placement);
        }
    }
    lastQuads_ = batch_.QuadCount();
    batch_.End();
    pictures_ = nullptr;
}

} // namespace engine
