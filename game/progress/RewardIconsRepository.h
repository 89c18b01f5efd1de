#pragma once
// Which picture shows a reward: the lobby's star road and the supporting chest ask here, by reward id
// ("coins", "crystals", "tokens", "smallChest") or by hero id (the hero's portrait from the catalogue).
// Pictures are picture ids of the UI's catalogue; none (nullopt) when nothing fits, or when the
// designer left the picture empty.
#include "game/progress/CharacterListData.h"

#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"

#include <optional>
#include <string>
#include <string_view>

namespace game
{

class RewardIconsRepository final : public engine::Component
{
  public:
    std::string coins;
    std::string crystals;
    std::string tokens;
    std::string chestSmall;
    engine::AssetRef<CharacterListData> characters;

    std::optional<std::string> GetIconForReward(std::string_view id) const;
    std::optional<std::string> GetIconForCharacterReward(std::string_view characterId) const;
};

} // namespace game
