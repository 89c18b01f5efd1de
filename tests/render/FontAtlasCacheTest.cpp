// The baked atlas kept on disk: a later start must get exactly the atlas a
// bake would give, and a cache file that does not fit must never be used.
#include "engine/core/ScopedEnv.h"
#include "engine/render/FontAtlas.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace
{

using engine::FontAtlas;

// A copy of the font under a name of its own: the process keeps one atlas per
// path, so every copy is loaded afresh, through the cache folder.
std::shared_ptr<const FontAtlas> LoadCopy(const testsupport::TempDir& dir, const std::string& name)
{
    const std::filesystem::path copy = dir.Path() / name;
    std::filesystem::copy_file(FontAtlas::kDefaultFont, copy,
                               std::filesystem::copy_options::overwrite_existing);
    std::string error;
    auto atlas = FontAtlas::Shared(copy, error);
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

void ExpectSame(const FontAtlas& baked, const FontAtlas& read, const std::string& what)
{
    EXPECT_EQ(read.AtlasWidth(), baked.AtlasWidth()) << what;
    EXPECT_EQ(read.AtlasHeight(), baked.AtlasHeight()) << what;
    EXPECT_TRUE(read.AtlasPixels() == baked.AtlasPixels()) << what;
    EXPECT_EQ(read.Ascent(), baked.Ascent()) << what;
    EXPECT_EQ(read.LineHeight(), baked.LineHeight()) << what;
    for (char32_t code : {U'A', U'g', U' ', U'\u2605', U'\u00E9', U'\u4E00'})
    {
        const engine::GlyphInfo& a = baked.Find(code);
        const engine::GlyphInfo& b = read.Find(code);
        EXPECT_TRUE(a.uvMin == b.uvMin && a.uvMax == b.uvMax && a.offset == b.offset && a.size == b.size &&
                    a.advance == b.advance && a.glyphIndex == b.glyphIndex && a.visible == b.visible)
            << what << ", code point " << static_cast<uint32_t>(code);
    }
    EXPECT_EQ(read.Kerning(read.Find(U'A'), read.Find(U'V')),
              baked.Kerning(baked.Find(U'A'), baked.Find(U'V')))
        << what;
}

TEST(FontAtlasCacheTest, AKeptAtlasReadsBackAsTheBakeAndABadFileIsBakedOver)
{
    testsupport::TempDir fonts;
    testsupport::TempDir cache;
    engine::test::ScopedEnv folder("STARBADGE_CACHE_DIR", cache.Path().string());

    const auto baked = LoadCopy(fonts, "first.ttf");
    std::vector<std::filesystem::path> kept;
    for (const auto& entry : std::filesystem::directory_iterator(cache.Path()))
    {
        kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u) << "one file for the font, no temporary left";
    const auto fileSize = std::filesystem::file_size(kept[0]);
    ExpectSame(*baked, *LoadCopy(fonts, "second.ttf"), "read from the cache");

    struct Spoil
    {
        const char* what;
        std::function<void(const std::filesystem::path&)> spoil;
    };
    const Spoil spoils[] = {
        {"cut short", [](const std::filesystem::path& f) { std::filesystem::resize_file(f, 100); }},
        {"one byte more", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::app) << 'x'; }},
        {"emptied", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc); }},
        // As if made from another font: its digest, and a pixel that font would have differently.
        {"another font's",
         [](const std::filesystem::path& f)
         {
             const auto size = static_cast<std::streamoff>(std::filesystem::file_size(f));
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(8);
             io.put('\x5a');
             io.seekp(size - 1);
             io.put('\x7f');
         }},
    };
    int copy = 0;
    for (const Spoil& s : spoils)
    {
        s.spoil(kept[0]);
        ExpectSame(*baked, *LoadCopy(fonts, "copy" + std::to_string(++copy) + ".ttf"), s.what);
        EXPECT_EQ(std::filesystem::file_size(kept[0]), fileSize) << s.what << ": written again whole";
    }
}

} // namespace
