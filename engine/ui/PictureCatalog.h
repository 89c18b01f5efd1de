#pragma once
// The pictures UI images can show. Every picture is one of our own flat shapes
// in one colour, listed in assets/ui/pictures.json:
//   {"pictures": [
//     {"id": "button_green", "shape": "roundedRect", "color": [0.2, 0.75, 0.3, 1], "cornerRadius": 0.25},
//     {"id": "coin", "shape": "coin", "color": [1, 0.8, 0.1, 1]}
//   ]}
// "id" and "shape" are required; "color" defaults to white; "cornerRadius" (a
// fraction of the shorter side, for rounded rectangles) to 0.2. Ids are unique.
// The renderer draws the shape filling the image's rectangle, in the picture's
// colour multiplied by the image's tint.
//
// A "renderTarget" picture is not a shape but an off-screen picture that a
// camera draws into (its `targetPicture`); it needs a "size" in pixels:
//   {"id": "hero_model", "shape": "renderTarget", "size": [512, 512]}
// An image showing it shows the camera's latest picture, stretched over the
// image's rectangle and tinted; until a camera has drawn it, nothing.
//
// A "layered" picture is a small drawing made of flat shapes, painted in list
// order over one another (portraits, the chest, tokens):
//   {"id": "chest", "shape": "layered", "layers": [
//     {"shape": "roundedRect", "center": [0.5, 0.62], "size": [0.9, 0.55], "color": [0.6, 0.36, 0.16, 1]},
//     {"shape": "rect", "center": [0.5, 0.5], "size": [0.12, 0.9], "rotation": 30}
//   ]}
// A layer's "center" and "size" are fractions of the image's rectangle (x to
// the right, y down, as on screen; defaults: the middle, the whole rectangle),
// "rotation" turns it clockwise by that many degrees about its centre, and
// "color" and "cornerRadius" mean what they mean for a picture, and "thickness"
// (a fraction of the layer's shorter side, default 0.16) is a ring's or arc's. Layers are flat
// shapes only: no render target, no layered picture inside another. Drawn as
// quads of the UI's one batch, so a drawing costs no texture and no draw call
// of its own, and headless runs only read the numbers.
//
// A picture id nobody listed is reported once per catalog (one log line) and
// shows as a plain white rectangle, so a typo is visible without breaking a screen.
#include "engine/serial/EnumNames.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine
{

enum class PictureShape
{
    Rect,
    RoundedRect,
    Circle,
    Ring,
    Star,
    Coin,
    Crystal,
    Heart,
    Diamond,
    Triangle,
    Arc, // the left half of a ring; turn it to face another way
    RenderTarget,
    Layered,
};

struct PictureLayer
{
    PictureShape shape = PictureShape::Rect;
    glm::vec4 color{1.0f};
    glm::vec2 center{0.5f};
    glm::vec2 size{1.0f};
    float rotation = 0.0f; // degrees, clockwise on screen
    float cornerRadius = 0.2f;
    float thickness = 0.16f; // rings and arcs: a fraction of the layer's shorter side
};

struct PictureInfo
{
    std::string id;
    PictureShape shape = PictureShape::Rect;
    glm::vec4 color{1.0f};
    float cornerRadius = 0.2f;
    glm::vec2 size{0.0f};             // pixels, whole numbers; render targets only
    std::vector<PictureLayer> layers; // layered pictures only

    glm::ivec2 PixelSize() const { return glm::ivec2(size); }
};

class PictureCatalog
{
  public:
    // Reads a catalog file; `displayName` is how errors name it ("ui/pictures.json").
    // On failure the catalog is left empty and `error` lists every problem, one per line,
    // each naming the file and the JSON path.
    bool LoadFile(const std::filesystem::path& file, const std::string& displayName, std::string& error);
    bool LoadText(std::string_view text, const std::string& displayName, std::string& error);

    const PictureInfo* Find(std::string_view id) const;
    // The picture for `id`: a plain rectangle for an empty id, and for an unknown one
    // (logged the first time it is asked for).
    const PictureInfo& Resolve(std::string_view id);

    const std::vector<PictureInfo>& Pictures() const { return pictures_; }

  private:
    std::vector<PictureInfo> pictures_;
    std::unordered_map<std::string, size_t> byId_;
    std::set<std::string, std::less<>> reported_;
    std::string source_ = "(no picture file)";
};

} // namespace engine

template <> struct engine::EnumNames<engine::PictureShape>
{
    static constexpr std::array<std::pair<engine::PictureShape, std::string_view>, 13> values{{
        {engine::PictureShape::Rect, "rect"},
        {engine::PictureShape::RoundedRect, "roundedRect"},
        {engine::PictureShape::Circle, "circle"},
        {engine::PictureShape::Ring, "ring"},
        {engine::PictureShape::Star, "star"},
        {engine::PictureShape::Coin, "coin"},
        {engine::PictureShape::Crystal, "crystal"},
        {engine::PictureShape::Heart, "heart"},
        {engine::PictureShape::Diamond, "diamond"},
        {engine::PictureShape::Triangle, "triangle"},
        {engine::PictureShape::Arc, "arc"},
        {engine::PictureShape::RenderTarget, "renderTarget"},
        {engine::PictureShape::Layered, "layered"},
    }};
};
