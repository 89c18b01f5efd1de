#pragma once
// The baked distance-field atlas of a font, kept on disk between runs.
//
// Baking the game's repertoire takes tens of milliseconds, a third of the
// window's start-up. The result depends only on the font's bytes and on how
// it is baked, so it is written once to a file named by a digest of both and
// read back by every later start. A file that is missing, short, of another
// font or another recipe is ignored (the atlas is baked and the file written
// again); writes go through a temporary file and a rename, so games starting
// side by side never read half a file.
//
// The folder: STARBADGE_CACHE_DIR if set, else $XDG_CACHE_HOME/starbadge,
// else ~/.cache/starbadge; with none of them, nothing is kept.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine
{

class FontAtlas;

class FontAtlasCache
{
  public:
    // Where the atlas of these font bytes baked by `recipe` (a digest of the
    // bake's settings) is kept; empty when there is no cache folder.
    static std::filesystem::path FileFor(const std::vector<unsigned char>& fontData, uint64_t recipe);
    // Fills the atlas's glyphs, metrics and pixels from `file`; false, leaving
    // them alone, unless the file is whole and made from the same font and recipe.
    static bool Read(const std::filesystem::path& file, const std::vector<unsigned char>& fontData,
                     uint64_t recipe, FontAtlas& atlas);
    // Best effort: a folder that cannot be written only costs the next start its bake.
    static void Write(const std::filesystem::path& file, const std::vector<unsigned char>& fontData,
                      uint64_t recipe, const FontAtlas& atlas);
};

} // namespace engine
