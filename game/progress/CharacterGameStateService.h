#pragma once
// The live progress of one owned hero: its id and four observable values, built from its record in the
// progress document. The progress store attaches a record mirror, so every change is written into the
// record at once; the mirror lasts as long as this entry, and writes nothing once the record (or the
// store) is gone.
#include "game/progress/CharacterGameState.h"

#include "engine/core/ObservableValue.h"
#include "engine/core/SubscriptionBag.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game
{

struct GameState;

class CharacterGameStateService
{
  public:
    explicit CharacterGameStateService(const CharacterGameState& record);
    CharacterGameStateService(const CharacterGameStateService&) = delete;
    CharacterGameStateService& operator=(const CharacterGameStateService&) = delete;

    const std::string& Id() const { return id_; }
    engine::ObservableValue<std::int32_t>& StarCount() { return starCount_; }
    engine::ObservableValue<std::int32_t>& TokensCount() { return tokensCount_; }
    engine::ObservableValue<std::int32_t>& Level() { return level_; }
    engine::ObservableValue<bool>& HasBeenSeen() { return hasBeenSeen_; }
    const engine::ReadOnlyValue<std::int32_t>& StarCount() const { return starCount_; }
    const engine::ReadOnlyValue<std::int32_t>& TokensCount() const { return tokensCount_; }
    const engine::ReadOnlyValue<std::int32_t>& Level() const { return level_; }
    const engine::ReadOnlyValue<bool>& HasBeenSeen() const { return hasBeenSeen_; }

    // Writes each of the four values (now, then on every change) into the first hero record of `state`
    // with this entry's id. For the progress store.
    void AttachRecordMirror(std::weak_ptr<GameState> state);

  private:
    std::string id_;
    engine::ObservableValue<std::int32_t> starCount_;
    engine::ObservableValue<std::int32_t> tokensCount_;
    engine::ObservableValue<std::int32_t> level_;
    engine::ObservableValue<bool> hasBeenSeen_;
    // Last, so the mirror detaches before the values go.
    engine::SubscriptionBag mirror_;
};

using CharacterGameStatePtr = std::shared_ptr<CharacterGameStateService>;

} // namespace game
