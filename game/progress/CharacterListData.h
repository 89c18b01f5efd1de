#pragma once
// The hero catalogue (a data asset): every hero in roster order. The first one is the starting hero,
// given to a player who owns none.
#include "game/progress/CharacterData.h"

#include "engine/scene/DataAsset.h"

#include <string_view>
#include <vector>

namespace game
{

class CharacterListData final : public engine::DataAsset
{
  public:
    // The catalogue the game ships with: assets/data/CharacterList.json.
    static constexpr std::string_view DefaultAssetName = "CharacterList";

    std::vector<engine::AssetRef<CharacterData>> Characters;

    // The first hero whose Id equals `id` (exact, case-sensitive), or null.
    const CharacterData* Find(std::string_view id) const;
    // The starting hero, or null for an empty catalogue.
    const CharacterData* First() const;
};

} // namespace game
