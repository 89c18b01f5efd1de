#pragma once
// The lobby's roster page: one card per owned hero, in catalogue order, an owned-of-total count, and the
// detail panel showing the card the player picked.
//
// Everything is built once, when the list starts: a player who owns no hero is given the catalogue's
// first one (and that is saved at once, so the hero is theirs whatever happens next); a hero gained
// later gets its card on the next visit to the lobby. Cards are copies of `template`, made beside it,
// which is then hidden. Whenever the menu's page view shows the roster page (index 1) every owned hero is
// marked as seen and progress is saved.
//
// With no card to show (no owned hero is in the catalogue) the detail panel is hidden rather than left
// showing nothing in particular.
#include "game/lobby/CharacterCard.h"
#include "game/progress/CharacterListData.h"

#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

namespace engine
{
class PageView;
class TextLabel;
} // namespace engine

namespace game
{

class CharacterInfo;
class GameStateService;

class CharacterCardList final : public engine::Component
{
  public:
    // The page of the lobby menu that holds the roster.
    static constexpr int RosterPage = 1;

    engine::AssetRef<CharacterListData> listData;
    engine::Ref<CharacterCard> template_;
    engine::Ref<engine::TextLabel> classCountLabel;
    // {0}: heroes owned, {1}: heroes in the catalogue.
    std::string classCountLabelText;
    engine::Ref<CharacterInfo> characterInfo;
    // Left empty, the store of the scene is used.
    engine::Ref<GameStateService> gameStateService;
    // Left empty, the page view the list sits in is used.
    engine::Ref<engine::PageView> scrollSnapBehaviour;

    void OnStart() override;

    void Select(CharacterCard& card);
    void ShowSelectedCard(const CharacterCard& card);

    // The cards, in creation (catalogue) order.
    std::vector<CharacterCard*> Cards() const;

  private:
    void MarkAllSeen();

    std::vector<engine::Ref<CharacterCard>> _characterCards;
};

} // namespace game
