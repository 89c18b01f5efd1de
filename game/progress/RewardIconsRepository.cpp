/*
 * Looks up pictures for rewards from the component's own fields or from the hero catalogue,
 * passing each hit through Picture.
 */
#include "game/progress/RewardIconsRepository.h"

namespace game
{

namespace
{
// Turns an empty id into nullopt, so callers have one case to check.
std::optional<std::string> Picture(const std::string& id)
{
    return id.empty() ? std::nullopt : std::optional<std::string>(id);
}
} // namespace

std::optional<std::string> RewardIconsRepository::GetIconForReward(std::string_view id) const
{
    if (id == "coins")
    {
        return Picture(coins);
    }
    if (id == "crystals")
    {
        return Picture(crystals);
    }
    if (id == "tokens")
    {
        return Picture(tokens);
    }
    if (id == "smallChest")
    {
        return Picture(chestSmall);
    }
    return std::nullopt;
}

std::optional<std::string>
RewardIconsRepository::GetIconForCharacterReward(std::string_view characterId) const
{
    // An unset catalogue and an unknown hero end the same way: no picture.
    const CharacterData* hero = characters ? characters->Find(characterId) : nullptr;
    return hero ? Picture(hero->Icon) : std::nullopt;
}

} // namespace game
