/*
 * OnStart settles on a progress store, subscribes to the tokens, level and seen flag of each hero
 * already owned, then to additions to the list so that later heroes are watched too. These signals
 * all end in Recount, which walks the store's whole list and publishes the result through count_.
 */
#include "game/progress/AttentionStateService.h"

#include "game/progress/CharacterDataHelper.h"
#include "game/progress/GameStateService.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace game
{

void AttentionStateService::OnStart()
{
    if (!gameStateService)
    {
        if (GameStateService* found = GetWorld().FindFirst<GameStateService>())
        {
            // Written back to the field because each recount reads the store from there.
            gameStateService = engine::Ref<GameStateService>(*found);
        }
    }
    GameStateService* store = gameStateService.Get();
    if (!store)
    {
        engine::Log::Format("{0}: AttentionStateService finds no GameStateService; the count stays 0",
                            Object().Path());
        return;
    }
    // Walk a copy: subscribing runs other code (a recount now, and whatever listens to the count), which
    // must not be able to pull the list from under the loop.
    std::vector<CharacterGameStatePtr> owned(store->CharacterGameStates().begin(),
                                             store->CharacterGameStates().end());
    for (const CharacterGameStatePtr& hero : owned)
    {
        if (hero)
        {
            WatchHero(*hero);
        }
    }
    Own(store->CharacterGameStates().SubscribeAdded(
        [this](const CharacterGameStatePtr& hero, size_t)
        {
            Recount();
            if (hero)
            {
                WatchHero(*hero);
            }
        }));
}

void AttentionStateService::WatchHero(CharacterGameStateService& hero)
{
    // Each subscription hands over the current value at once, which recounts too.
    Own(hero.TokensCount().Subscribe([this](const std::int32_t&) { Recount(); }));
    Own(hero.Level().Subscribe([this](const std::int32_t&) { Recount(); }));
    Own(hero.HasBeenSeen().Subscribe([this](const bool&) { Recount(); }));
}

void AttentionStateService::Recount()
{
    count_.Set(GetCountOfAttentionItemsForCharacters());
}

std::int32_t AttentionStateService::GetCountOfAttentionItemsForCharacters() const
{
    const GameStateService* store = gameStateService.Get();
    // Without a store the count is 0, so the public getter can also be called before OnStart has
    // found one.
    if (!store)
    {
        return 0;
    }
    std::int32_t count = 0;
    for (const CharacterGameStatePtr& hero : store->CharacterGameStates())
    {
        if (!hero)
        {
            continue;
        }
        const CharacterData* entry = characters ? characters->Find(hero->Id()) : nullptr;
        if (entry)
        {
            const std::int32_t level = hero->Level().Value();
            const std::int32_t reached = CharacterDataHelper::AccumulativeTokensCount(*entry, level);
            // Adding 1 to INT32_MAX would overflow, so the level is reused there; both sums are
            // then equal and no next step is counted.
            const std::int32_t next =
                CharacterDataHelper::AccumulativeTokensCount(*entry, level == INT32_MAX ? level : level + 1);
            // Both sums are totals from level 0. With steps costing 10 and 20, a hero at level 1
            // has reached 10 and next 30, so 30 tokens count and 29 do not. At the last level both
            // sums cover the full table and are equal, so surplus tokens add nothing.
            if (reached < next && hero->TokensCount().Value() >= next)
            {
                ++count;
            }
        }
        if (!hero->HasBeenSeen().Value())
        {
            ++count;
        }
    }
    return count;
}

} // namespace game
