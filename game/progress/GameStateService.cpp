/*
 * Loads the player's progress, keeps it live and writes it back. Text from preferences is parsed
 * into one record, the record fills the observable values, and the star-road values are derived
 * from the star total. From then on changes flow the other way: mirrors copy the observable values
 * into the record, and saving serializes that record alone. OnCreated fixes the order of these
 * steps and must run before the star-road getters are used. The hero entries share the record and
 * write their own values into it.
 */
#include "game/progress/GameStateService.h"

#include "game/progress/CharacterData.h"

#include "engine/core/Log.h"
#include "engine/core/MathHelpers.h"
#include "engine/core/Preferences.h"
#include "engine/scene/World.h"
#include "engine/serial/FindDuplicateKey.h"
#include "engine/serial/JsonText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <ctime>
#include <limits>

namespace game
{

namespace
{
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Puts all faults on one log line as "path: message", separated by "; ". The result is empty when
// the context holds none.
std::string JoinErrors(const engine::ReadContext& context)
{
    std::string joined;
    for (const engine::ReadError& fault : context.Errors())
    {
        if (!joined.empty())
        {
            joined += "; ";
        }
        joined += fault.path + ": " + fault.message;
    }
    return joined;
}

// "20240305T140709Z": sortable, and safe in a key name.
std::string UtcStamp()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    // tm_year counts from 1900 and tm_mon from 0, so March 2024 arrives as 124 and 2.
    return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec);
}
} // namespace

// Both pointers get an empty object here, so Config() and State() can be dereferenced even before
// OnCreated.
GameStateService::GameStateService()
    : _config(std::make_shared<const GameConfigModel>()), _state(std::make_shared<GameState>())
{
}

GameStateService::~GameStateService() = default;

void GameStateService::OnCreated()
{
    assert(!starRoadCurrentLevel_ && "GameStateService created twice");
    // Configuration comes first because the first-run record takes its energy from it. The
    // star-road values need both the levels and the loaded star total, and the mirrors attach once
    // the record holds what was loaded.
    LoadConfig();
    LoadProgress();
    DeriveStarRoadValues();
    SubscribeCharacterList();
    AttachValueMirrors();
}

void GameStateService::LoadConfig()
{
    std::string error;
    if (auto loaded = LoadGameConfig(GetWorld(), &error))
    {
        // Replaced only on success; after a failure the empty model from the constructor stays in
        // use.
        _config = std::move(loaded);
        configError_.clear();
        return;
    }
    configError_ = error;
    engine::Log::Write("GameStateService: " + error + "; the store runs on an empty configuration");
}

// A new player starts with full energy and zeros elsewhere. On an empty configuration MaxEnergy is
// 0, so energy is 0 too.
GameState GameStateService::FirstRunRecord() const
{
    GameState record;
    record.Energy = _config->MaxEnergy;
    return record;
}

// Starts from the first-run record and replaces it only when the stored text is a JSON object
// without repeated keys. Each failing branch notes its fault in the context, and one check at the
// end decides whether the text is kept aside.
void GameStateService::LoadProgress()
{
    engine::Preferences& prefs = GetWorld().Prefs();
    GameState record = FirstRunRecord();
    if (prefs.HasKey(ProgressKey))
    {
        std::string text = prefs.GetString(ProgressKey);
        engine::ReadContext context(std::string("preferences \"") + std::string(ProgressKey) + "\"",
                                    engine::ReadMode::Lenient);
        // A field the document lacks or a key it has that no field reads would be lost at the next
        // save: like a value that cannot be read, that keeps the original aside.
        context.ReportDropped();
        nlohmann::json json;
        bool readAny = false;
        std::optional<std::string> repeat;
        if (!prefs.HasText(ProgressKey))
        {
            // The integer is turned into text so that it can be kept aside like any other
            // unreadable document.
            text = std::to_string(prefs.GetInt(ProgressKey));
            context.Fail("expected a text, found an integer");
        }
        else if (!engine::ParseJson(text, json, context, engine::NumberOverflow::Saturate))
        {
            // Noted in the context.
        }
        else if (!json.is_object())
        {
            context.Fail("expected a JSON object");
        }
        else if ((repeat = engine::FindDuplicateKey(text)))
        {
            // Either value may be the one that was meant; read like a corrupt document.
            context.FailAt(*repeat, "the key appears twice");
        }
        else
        {
            // Read into a fresh record, so the first-run energy does not mix with stored values.
            GameState loaded;
            engine::ReadJson(json, loaded, context);
            record = std::move(loaded);
            readAny = true;
        }
        // Also true for an object that was read in part. The copy is made during loading, before
        // SaveProgress can overwrite the original under ProgressKey.
        if (!context.Ok())
        {
            PreserveStoredText(text, JoinErrors(context), readAny);
        }
    }
    *_state = std::move(record);
    InitValues();
}

// Copies the text to a side key unless the newest copy already holds the same text, then records
// and logs that key in either case.
void GameStateService::PreserveStoredText(const std::string& text, const std::string& fault, bool readAny)
{
    engine::Preferences& prefs = GetWorld().Prefs();
    std::string key = prefs.GetString(LastKeptKey);
    // The prefix test turns away an empty or foreign key name before its content is compared.
    const bool alreadyKept =
        key.starts_with(CorruptKeyPrefix) && prefs.HasKey(key) && prefs.GetString(key) == text;
    if (!alreadyKept)
    {
        const std::string base = std::string(CorruptKeyPrefix) + UtcStamp();
        key = base;
        // Two different texts kept within one second share a stamp, so the second gets "_2", the
        // next "_3". A key that already holds this very text is reused.
        for (int attempt = 2; prefs.HasKey(key) && prefs.GetString(key) != text; ++attempt)
        {
            key = base + "_" + std::to_string(attempt);
        }
        prefs.SetString(key, text);
        // Written after the copy, so the name stored here refers to a key that has been set.
        prefs.SetString(LastKeptKey, key);
    }
    preservedDocumentKey_ = key;
    engine::Log::Format(
        "GameStateService: the stored progress under \"{0}\" could not be read as written ({1}); "
        "its text is kept under \"{2}\"; the store {3}",
        ProgressKey, fault, key,
        readAny ? "keeps the fields that could be read" : "starts from the first-run record");
}

// Fills the observable values from the record. It runs before the store subscribes to them, so the
// store's own handlers do not see these first changes.
void GameStateService::InitValues()
{
    const GameState& record = *_state;
    totalStarCount_.Set(record.TotalStarCount);
    energy_.Set(record.Energy);
    coins_.Set(record.Coins);
    crystals_.Set(record.Crystals);
    // The size is capped before the cast, as a size_t can exceed what the 32-bit counter holds.
    starRoadRewardReceivedCount_.Set(static_cast<std::int32_t>(
        std::min<std::size_t>(record.StarRoadReceivedRewards.size(), static_cast<std::size_t>(kInt32Max))));

    characterGameStates_.Clear();
    for (std::size_t i = 0; i < _state->CharactersProgress.size(); ++i)
    {
        auto entry = std::make_shared<CharacterGameStateService>(_state->CharactersProgress[i]);
        // Attached before the entry joins the list, so whoever sees the entry there can change it
        // and reach the record.
        entry->AttachRecordMirror(_state);
        characterGameStates_.Add(std::move(entry));
    }

    selectedCharacter_.Set(record.SelectedCharacter);
    lastSupportedRewardShown_.Set(record.LastSupportedRewardShown);
    lastSupportedRewardClaim_.Set(record.LastSupportedRewardClaim);
}

// Searches from the top and returns a position counted from 1. With star counts 0, 10, 30 and a
// total of 15, index 2 fails and index 1 fits, giving 2. With 0, 50, 20 and a total of 25 the
// result is 3, although 50 is not reached.
std::int32_t GameStateService::ComputeCurrentLevel() const
{
    const auto& levels = _config->StarRoadLevels;
    const std::int32_t total = totalStarCount_.Value();
    // The greatest qualifying index, not a count: with star counts that do not rise, a later level
    // reached with a smaller count lifts the current level past earlier ones.
    for (std::size_t i = levels.size(); i > 0; --i)
    {
        if (levels[i - 1].StarCount <= total)
        {
            return engine::SaturateToInt32(static_cast<std::int64_t>(i));
        }
    }
    return 0;
}

void GameStateService::DeriveStarRoadValues()
{
    // Construction order is notification order: for one change of the star total the current level
    // runs first (and with it the floor, then the next count), then the star count, which therefore
    // reads the new floor; the record mirror subscribes after all of them.
    starRoadCurrentLevel_ = std::make_unique<engine::DerivedValue<std::int32_t>>(
        [this] { return ComputeCurrentLevel(); }, totalStarCount_);
    starRoadCurrentLevelFloor_ = std::make_unique<engine::DerivedValue<std::int32_t>>(
        [this]
        {
            // The level counts from 1, hence the - 1 for the index: level 2 of 0, 10, 30 has floor
            // 10. Level 0 must be caught first, as it has no element.
            const std::int32_t current = starRoadCurrentLevel_->Value();
            return current == 0 ? 0
                                : _config->StarRoadLevels[static_cast<std::size_t>(current - 1)].StarCount;
        },
        *starRoadCurrentLevel_);
    starRoadNextLevelStarsCount_ = std::make_unique<engine::DerivedValue<std::int32_t>>(
        [this]
        {
            // Counted from 1, the current level is also the index of the next one: at level 2 of
            // 0, 10, 30 this reads element 2, which is 30.
            const auto current = static_cast<std::size_t>(starRoadCurrentLevel_->Value());
            if (current < _config->StarRoadLevels.size())
            {
                return _config->StarRoadLevels[current].StarCount;
            }
            // Every level reached: no level to work towards. One past the floor keeps the lobby's span
            // positive, and the bar reads full.
            const std::int32_t floor = starRoadCurrentLevelFloor_->Value();
            // With 30 as the last floor this gives 31. At the 32-bit maximum the floor is returned
            // as it is, because adding 1 would overflow.
            return floor == kInt32Max ? floor : floor + 1;
        },
        *starRoadCurrentLevel_);
    starRoadStarCount_ = std::make_unique<engine::DerivedValue<std::int32_t>>(
        [this]
        {
            // Subtracted in 64 bits, since a negative count on either side could push the
            // difference out of 32 bits. A total of 15 over floor 10 gives 5.
            return engine::SaturateToInt32(static_cast<std::int64_t>(totalStarCount_.Value()) -
                                starRoadCurrentLevelFloor_->Value());
        },
        totalStarCount_);
}

// Keeps the record's hero list in step with the observable list, matching by id. Null entries have
// no id and are passed over in both directions.
void GameStateService::SubscribeCharacterList()
{
    // An entry added straight to the list (not through AddCharacter) still gets a record.
    subscriptions_.Add(characterGameStates_.SubscribeAdded(
        [this](const CharacterGameStatePtr& entry, size_t)
        {
            if (!entry)
            {
                return;
            }
            auto& records = _state->CharactersProgress;
            const bool known = std::any_of(records.begin(), records.end(),
                                           [&](const CharacterGameState& r) { return r.Id == entry->Id(); });
            if (!known)
            {
                records.push_back(CharacterGameState{entry->Id(), entry->StarCount().Value(),
                                                     entry->TokensCount().Value(), entry->Level().Value(),
                                                     false});
            }
        }));
    subscriptions_.Add(characterGameStates_.SubscribeRemoved(
        [this](const CharacterGameStatePtr& entry, size_t)
        {
            if (!entry)
            {
                return;
            }
            auto& records = _state->CharactersProgress;
            // Takes the first record with the id, the same one the entry's mirror writes to.
            auto found = std::find_if(records.begin(), records.end(),
                                      [&](const CharacterGameState& r) { return r.Id == entry->Id(); });
            if (found != records.end())
            {
                records.erase(found);
            }
        }));
}

void GameStateService::AttachValueMirrors()
{
    // Each subscription runs once at once, which writes the loaded value back unchanged, and then
    // on every change. The member pointer is captured by value because the handler outlives this
    // call.
    auto mirror = [this](engine::ObservableValue<std::int32_t>& value, std::int32_t GameState::*field)
    { subscriptions_.Add(value.Subscribe([this, field](const std::int32_t& v) { (*_state).*field = v; })); };
    mirror(totalStarCount_, &GameState::TotalStarCount);
    mirror(energy_, &GameState::Energy);
    mirror(coins_, &GameState::Coins);
    mirror(crystals_, &GameState::Crystals);
    subscriptions_.Add(selectedCharacter_.Subscribe([this](const std::optional<std::string>& v)
                                                    { _state->SelectedCharacter = v; }));
    subscriptions_.Add(lastSupportedRewardShown_.Subscribe([this](const std::optional<DateTime>& v)
                                                           { _state->LastSupportedRewardShown = v; }));
    subscriptions_.Add(lastSupportedRewardClaim_.Subscribe([this](const std::optional<DateTime>& v)
                                                           { _state->LastSupportedRewardClaim = v; }));
}

// This getter and the three after it dereference a pointer that is null until OnCreated has run.
// Where asserts are compiled out, an earlier call has nothing to stop it.
const engine::ReadOnlyValue<std::int32_t>& GameStateService::StarRoadCurrentLevel() const
{
    assert(starRoadCurrentLevel_ && "the star-road values exist once the store is created");
    return *starRoadCurrentLevel_;
}

const engine::ReadOnlyValue<std::int32_t>& GameStateService::StarRoadCurrentLevelFloor() const
{
    assert(starRoadCurrentLevelFloor_ && "the star-road values exist once the store is created");
    return *starRoadCurrentLevelFloor_;
}

const engine::ReadOnlyValue<std::int32_t>& GameStateService::StarRoadNextLevelStarsCount() const
{
    assert(starRoadNextLevelStarsCount_ && "the star-road values exist once the store is created");
    return *starRoadNextLevelStarsCount_;
}

const engine::ReadOnlyValue<std::int32_t>& GameStateService::StarRoadStarCount() const
{
    assert(starRoadStarCount_ && "the star-road values exist once the store is created");
    return *starRoadStarCount_;
}

StarRoadNotRewardedLevels GameStateService::GetStarRoadNotRewardedLevels() const
{
    // Passes the shared record and configuration rather than a list made now, which is what lets
    // each level be tested when it is reached.
    return StarRoadNotRewardedLevels(_state, _config);
}

// Appends without looking for the level first, so a second call for the same level stores it twice
// and counts it twice. Test with IsStarRoadLevelRewardReceived before granting.
void GameStateService::MarkStarRoadRewardAsReceived(std::int32_t level)
{
    _state->StarRoadReceivedRewards.push_back(level);
    const std::int32_t count = starRoadRewardReceivedCount_.Value();
    // Set after the record has changed, so a subscriber to the count already finds the level in
    // the granted list.
    starRoadRewardReceivedCount_.Set(count == kInt32Max ? count : count + 1);
}

// Takes the level's index, counted from 0, as the record stores it; StarRoadCurrentLevel counts
// from 1.
bool GameStateService::IsStarRoadLevelRewardReceived(std::int32_t level) const
{
    const auto& received = _state->StarRoadReceivedRewards;
    return std::find(received.begin(), received.end(), level) != received.end();
}

void GameStateService::AddCharacter(const CharacterData& characterData)
{
    AddCharacter(characterData.Id);
}

// Does not check ownership: a repeated id would add a second record, while mirrors and
// FindCharacterState go to the first match. Look the hero up before calling.
void GameStateService::AddCharacter(const std::string& characterId)
{
    // The record goes in first, so the list's own handler finds it and adds nothing.
    _state->CharactersProgress.push_back(CharacterGameState{characterId, 0, 0, 0, false});
    auto entry = std::make_shared<CharacterGameStateService>(_state->CharactersProgress.back());
    entry->AttachRecordMirror(_state);
    characterGameStates_.Add(std::move(entry));
}

// The list may hold null entries, so each is tested before its id is read. The shared pointer
// keeps the entry alive even if it later leaves the list.
CharacterGameStatePtr GameStateService::FindCharacterState(std::string_view characterId) const
{
    for (const CharacterGameStatePtr& entry : characterGameStates_)
    {
        if (entry && entry->Id() == characterId)
        {
            return entry;
        }
    }
    return nullptr;
}

// Reads the record and not the observable values, so a value without a mirror does not reach the
// document.
std::string GameStateService::SerializeProgress() const
{
    return engine::WriteCompact(*_state);
}

// Replaces the whole document each time; changes made after this call need another one.
void GameStateService::SaveProgress()
{
    GetWorld().Prefs().SetString(ProgressKey, SerializeProgress());
}

} // namespace game
