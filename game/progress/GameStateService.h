#pragma once
// The progress store: the one owner of the player's progress (stars, energy, coins, crystals, owned
// heroes, the selected hero, granted star-road levels and the supporting chest's dates).
//
// Every scene that needs progress has one, created with the scene. When it is created it reads the
// configuration and the stored document under "VH_PROGRESS", so other components can use it from their
// OnStart on. Each counter is an observable value; a change is copied into the in-memory record at once,
// but reaches stored preferences only when someone calls SaveProgress(). What a scene does not save is
// gone after the next scene load.
//
// A stored document we cannot take as written (not JSON, not an object, values of the wrong kind or out
// of range) is never lost: its text is copied to a side key "VH_PROGRESS_CORRUPT_<UTC time>" with a log
// line before anything else happens. Unreadable text starts the store from the first-run record; an
// object keeps every field that did read: counters out of the 32-bit range (even beyond a double's,
// like 1e400) are clamped, hero elements that name no hero are left out, and a date the next save
// could not write back as a local date in the years 0000-9999 reads as none.
//
// A missing or broken configuration is logged and leaves an empty model (no energy, no star road) so
// nothing crashes; the start-up path checks LoadGameConfig first and stops the game instead.
#include "game/progress/CharacterGameStateService.h"
#include "game/progress/GameConfigModel.h"
#include "game/progress/GameState.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/StarRoadNotRewardedLevels.h"

#include "engine/core/DerivedValue.h"
#include "engine/core/ObservableList.h"
#include "engine/core/ObservableValue.h"
#include "engine/core/SubscriptionBag.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace game
{

class CharacterData;

class GameStateService final : public engine::Component
{
  public:
    static constexpr std::string_view ProgressKey = "VH_PROGRESS";
    static constexpr std::string_view ConfigPath = GameConfigModel::ResourceName;
    // Prefix of the side keys that keep stored documents we could not read as written.
    static constexpr std::string_view CorruptKeyPrefix = "VH_PROGRESS_CORRUPT_";
    // Names the newest kept copy, so that scenes reading the same unreadable
    // document again (nothing saved in between) do not pile up copies of it.
    static constexpr std::string_view LastKeptKey = "VH_PROGRESS_LAST_KEPT";

    GameStateService();
    ~GameStateService() override;

    void OnCreated() override;

    // --- configuration ----------------------------------------------------------------------
    const GameConfigModel& Config() const { return *_config; }
    const std::shared_ptr<const GameConfigModel>& SharedConfig() const { return _config; }
    // Why the configuration could not be loaded; empty when it was.
    const std::string& ConfigError() const { return configError_; }

    // --- observable progress (set them to change progress; save with SaveProgress) ------------
    engine::ObservableValue<std::int32_t>& TotalStarCount() { return totalStarCount_; }
    engine::ObservableValue<std::int32_t>& Energy() { return energy_; }
    engine::ObservableValue<std::int32_t>& Coins() { return coins_; }
    engine::ObservableValue<std::int32_t>& Crystals() { return crystals_; }
    // None when no hero is selected.
    engine::ObservableValue<std::optional<std::string>>& SelectedCharacter() { return selectedCharacter_; }
    engine::ObservableValue<std::optional<DateTime>>& LastSupportedRewardShown()
    {
        return lastSupportedRewardShown_;
    }
    engine::ObservableValue<std::optional<DateTime>>& LastSupportedRewardClaim()
    {
        return lastSupportedRewardClaim_;
    }
    // Owned heroes in the order acquired. Add heroes with AddCharacter.
    engine::ObservableList<CharacterGameStatePtr>& CharacterGameStates() { return characterGameStates_; }

    const engine::ReadOnlyValue<std::int32_t>& TotalStarCount() const { return totalStarCount_; }
    const engine::ReadOnlyValue<std::int32_t>& Energy() const { return energy_; }
    const engine::ReadOnlyValue<std::int32_t>& Coins() const { return coins_; }
    const engine::ReadOnlyValue<std::int32_t>& Crystals() const { return crystals_; }
    const engine::ReadOnlyValue<std::optional<std::string>>& SelectedCharacter() const
    {
        return selectedCharacter_;
    }
    const engine::ReadOnlyValue<std::optional<DateTime>>& LastSupportedRewardShown() const
    {
        return lastSupportedRewardShown_;
    }
    const engine::ReadOnlyValue<std::optional<DateTime>>& LastSupportedRewardClaim() const
    {
        return lastSupportedRewardClaim_;
    }
    const engine::ObservableList<CharacterGameStatePtr>& CharacterGameStates() const
    {
        return characterGameStates_;
    }

    // Number of granted star-road levels; raised by MarkStarRoadRewardAsReceived. Setting it is allowed
    // like for the other counters, but it is not copied into the record: the record's list of granted
    // levels is what is saved.
    engine::ObservableValue<std::int32_t>& StarRoadRewardReceivedCount()
    {
        return starRoadRewardReceivedCount_;
    }
    const engine::ReadOnlyValue<std::int32_t>& StarRoadRewardReceivedCount() const
    {
        return starRoadRewardReceivedCount_;
    }

    // --- star road (derived from TotalStarCount) --------------------------------------------
    // 1 + the greatest level index whose star count the total has reached; 0 when none.
    const engine::ReadOnlyValue<std::int32_t>& StarRoadCurrentLevel() const;
    // Star count of the highest level reached; 0 when none.
    const engine::ReadOnlyValue<std::int32_t>& StarRoadCurrentLevelFloor() const;
    // Star count of the level being worked towards. Once every level is reached: the floor + 1, so
    // the lobby's bar span (next - floor) stays positive and reads full.
    const engine::ReadOnlyValue<std::int32_t>& StarRoadNextLevelStarsCount() const;
    // Stars beyond the highest level reached: total - floor.
    const engine::ReadOnlyValue<std::int32_t>& StarRoadStarCount() const;

    // Reached levels not granted yet, ascending, tested lazily against the record.
    StarRoadNotRewardedLevels GetStarRoadNotRewardedLevels() const;
    // Appends `level` to the granted list and raises StarRoadRewardReceivedCount. Does not save.
    void MarkStarRoadRewardAsReceived(std::int32_t level);
    bool IsStarRoadLevelRewardReceived(std::int32_t level) const;

    // --- heroes -----------------------------------------------------------------------------
    // Gives the player a hero they do not own yet: a new record (level 0, no tokens, not seen) and a
    // new entry at the end of CharacterGameStates. Does not save.
    void AddCharacter(const CharacterData& characterData);
    void AddCharacter(const std::string& characterId);
    // The first owned entry with this id, or null.
    CharacterGameStatePtr FindCharacterState(std::string_view characterId) const;

    // --- saving -----------------------------------------------------------------------------
    // Writes the whole record as one compact JSON document under ProgressKey (the preference value
    // only; the engine flushes preferences at the end of the frame).
    void SaveProgress();
    // The document SaveProgress would write now.
    std::string SerializeProgress() const;

    // The record as it stands (the observable values are mirrored into it).
    const GameState& State() const { return *_state; }
    // The side key that now holds the stored text this store could not read as written; empty if none.
    const std::string& PreservedDocumentKey() const { return preservedDocumentKey_; }

  private:
    void LoadConfig();
    void LoadProgress();
    void InitValues();
    void DeriveStarRoadValues();
    void SubscribeCharacterList();
    void AttachValueMirrors();
    GameState FirstRunRecord() const;
    void PreserveStoredText(const std::string& text, const std::string& fault, bool readAny);
    std::int32_t ComputeCurrentLevel() const;

    std::shared_ptr<const GameConfigModel> _config;
    std::string configError_;
    std::shared_ptr<GameState> _state;
    std::string preservedDocumentKey_;

    engine::ObservableValue<std::int32_t> totalStarCount_{0};
    engine::ObservableValue<std::int32_t> energy_{0};
    engine::ObservableValue<std::int32_t> coins_{0};
    engine::ObservableValue<std::int32_t> crystals_{0};
    engine::ObservableValue<std::int32_t> starRoadRewardReceivedCount_{0};
    engine::ObservableValue<std::optional<std::string>> selectedCharacter_{std::optional<std::string>("")};
    engine::ObservableList<CharacterGameStatePtr> characterGameStates_;
    engine::ObservableValue<std::optional<DateTime>> lastSupportedRewardShown_;
    engine::ObservableValue<std::optional<DateTime>> lastSupportedRewardClaim_;

    // Built once the configuration and the record are in; each reads the ones declared before it.
    std::unique_ptr<engine::DerivedValue<std::int32_t>> starRoadCurrentLevel_;
    std::unique_ptr<engine::DerivedValue<std::int32_t>> starRoadCurrentLevelFloor_;
    std::unique_ptr<engine::DerivedValue<std::int32_t>> starRoadNextLevelStarsCount_;
    std::unique_ptr<engine::DerivedValue<std::int32_t>> starRoadStarCount_;

    // Last: the store's own subscriptions end before anything they touch.
    engine::SubscriptionBag subscriptions_;
};

} // namespace game
