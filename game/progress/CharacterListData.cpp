/*
 * Looks heroes up by a linear scan in roster order, so of two equal ids the earlier one wins.
 */
#include "game/progress/CharacterListData.h"

namespace game
{

const CharacterData* CharacterListData::Find(std::string_view id) const
{
    for (const auto& character : Characters)
    {
        if (character && character->Id == id)
        {
            return character.Get();
        }
    }
    return nullptr;
}

const CharacterData* CharacterListData::First() const
{
    return Characters.empty() ? nullptr : Characters.front().Get();
}

} // namespace game
