#pragma once
// Glyphs of one TrueType font baked once into a signed-distance-field atlas
// (stb_truetype), so any text size from a tiny floating number to a title
// stays crisp after scaling and can get an outline for free. Baking is slow
// enough (tens of milliseconds) that a process keeps one atlas per font file.
// Metrics are stored per em (divide by nothing, multiply by the pixel size).
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace engine
{

struct GlyphInfo
{
    glm::vec2 uvMin{0.0f}; // atlas texture coordinates, top-left of the SDF box
    glm::vec2 uvMax{0.0f};
    glm::vec2 offset{0.0f}; // from the pen position on the baseline to the box's top-left, y down, in em
    glm::vec2 size{0.0f};   // of the box, in em
    float advance = 0.0f;   // in em
    int glyphIndex = 0;
    bool visible = false; // false for spaces: advance only
};

class FontAtlas
{
  public:
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The process's atlas for `file`, baked on first use. Empty with `error` set
    // (naming the file) when the font cannot be read.
    static std::shared_ptr<const FontAtlas> Shared(const std::filesystem::path& file, std::string& error);

    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The glyph for a code point; characters the atlas lacks come out as '?'.
    const GlyphInfo& Find(char32_t codepoint) const;
    float Kerning(const GlyphInfo& left, const GlyphInfo& right) const;
    float Ascent() const { return ascent_; }   // above the baseline, em
    float Descent() const { return descent_; } // below the baseline, positive, em
    float LineHeight() const { return ascent_ + descent_ + lineGap_; }
    // How far (in em) the distance field reaches beyond a glyph's edge.
    float Spread() const { return spread_; }

    int AtlasWidth() const { return atlasWidth_; }
    int AtlasHeight() const { return atlasHeight_; }
    const std::vector<unsigned char>& AtlasPixels() const { return pixels_; }

  private:
    friend class FontAtlasCache;

    FontAtlas() = default;
    bool Bake(const std::filesystem::path& file, std::string& error);
    void KeepFallback();

    std::vector<unsigned char> fontData_;
    std::shared_ptr<void> fontInfo_; // stbtt_fontinfo, kept for kerning
    float scale_ = 0.0f;             // font units to bake pixels
    float bakeSize_ = 0.0f;
    std::unordered_map<char32_t, GlyphInfo> glyphs_;
    GlyphInfo fallback_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
    float spread_ = 0.0f;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<unsigned char> pixels_;
};

} // namespace engine
