#pragma once
// The number on the lobby's heroes tab: for each owned hero, 1 when its tokens reach the threshold of a
// next upgrade step (whatever the player's coins) and 1 more while the player has not seen it.
//
// Recounted from scratch on every change of an owned hero's tokens, level or seen flag, and when a hero
// is acquired; nothing is cached. A hero missing from the catalogue counts only for its seen flag.
#include "game/progress/CharacterGameStateService.h"
#include "game/progress/CharacterListData.h"

#include "engine/core/ObservableValue.h"
#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace game
{

class GameStateService;

class AttentionStateService final : public engine::Component
{
  public:
    // Set in the scene; when left empty, the scene's progress store is used.
    engine::Ref<GameStateService> gameStateService;
    engine::AssetRef<CharacterListData> characters;

    void OnStart() override;

    // The count, computed now from the store.
    std::int32_t GetCountOfAttentionItemsForCharacters() const;
    // The last count, for subscribers; 0 until the component starts.
    const engine::ReadOnlyValue<std::int32_t>& CountOfAttentionItemsForCharacters() const { return count_; }

  private:
    void Recount();
    void WatchHero(CharacterGameStateService& hero);

    engine::ObservableValue<std::int32_t> count_{0};
};

} // namespace game
