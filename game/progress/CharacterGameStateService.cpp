/*
 * Copies a hero record into observable values, then ties each value back to the record by a
 * subscription. The tie is by id, looked up afresh at every change, because the records sit in a
 * vector whose elements move when it grows or shrinks.
 */
#include "game/progress/CharacterGameStateService.h"

#include "game/progress/GameState.h"

namespace game
{

namespace
{
// The first match wins. The pointer holds only until the vector next changes, so it must not be
// stored.
CharacterGameState* FindRecord(GameState& state, const std::string& id)
{
    for (CharacterGameState& record : state.CharactersProgress)
    {
        if (record.Id == id)
        {
            return &record;
        }
    }
    return nullptr;
}

template <class T>
engine::Subscription Mirror(const engine::ReadOnlyValue<T>& value, std::weak_ptr<GameState> state,
                            std::string id, T CharacterGameState::*field)
{
    return value.Subscribe(
        [state = std::move(state), id = std::move(id), field](const T& current)
        {
            // Holding the state weakly keeps a subscription from prolonging its life; after it
            // expires, changes are dropped.
            if (auto locked = state.lock())
            {
                if (CharacterGameState* record = FindRecord(*locked, id))
                {
                    record->*field = current;
                }
            }
        });
}
} // namespace

CharacterGameStateService::CharacterGameStateService(const CharacterGameState& record)
    : id_(record.Id), starCount_(record.StarCount), tokensCount_(record.TokensCount), level_(record.Level),
      hasBeenSeen_(record.HasBeenSeen)
{
}

void CharacterGameStateService::AttachRecordMirror(std::weak_ptr<GameState> state)
{
    mirror_.Add(Mirror<std::int32_t>(starCount_, state, id_, &CharacterGameState::StarCount));
    mirror_.Add(Mirror<std::int32_t>(tokensCount_, state, id_, &CharacterGameState::TokensCount));
    mirror_.Add(Mirror<std::int32_t>(level_, state, id_, &CharacterGameState::Level));
    mirror_.Add(Mirror<bool>(hasBeenSeen_, state, id_, &CharacterGameState::HasBeenSeen));
}

} // namespace game
