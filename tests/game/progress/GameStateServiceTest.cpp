/*
 * Tests a progress store that loads one JSON document from the preferences, exposes its values as
 * observables, mirrors changes into a record and writes that record back on SaveProgress. A test
 * puts its text under kKey first, because the store reads it when CreateStore runs; a second world
 * on the same device then plays the next scene. When reading would lose something, the original
 * text is copied under a key of its own, which PreservedDocumentKey names and which the log
 * mentions. Many checks compare whole saved texts, so key order and spacing count.
 */
#include "game/progress/GameStateService.h"

#include "ProgressTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>

namespace game::test
{
namespace
{

constexpr std::string_view kKey = GameStateService::ProgressKey;

// Compared as text, so the keys stand in the order the store writes them and without spaces.
// Energy is the one amount a first run does not start at zero.
const std::string kFirstRunDocument =
    R"({"TotalStarCount":0,"Energy":25,"Coins":0,"Crystals":0,"StarRoadReceivedRewards":[],)"
    R"("CharactersProgress":[],"SelectedCharacter":null,"LastSupportedRewardShown":null,)"
    R"("LastSupportedRewardClaim":null})";

// A stored document with every key, as the game writes it: the values in `fields` (raw JSON text by
// key) over those of a fresh record, so a case shows only what it is about and nothing is missing.
std::string WholeDocument(const std::vector<std::pair<std::string, std::string>>& fields)
{
    // The list fixes both the key order and the set of keys: a name in the argument that is not
    // listed here is ignored without a word, so a misspelt one leaves the default in place.
    const std::pair<const char*, const char*> keys[] = {
        {"TotalStarCount", "0"},        {"Energy", "0"},
        {"Coins", "0"},                 {"Crystals", "0"},
        {"StarRoadReceivedRewards", "[]"}, {"CharactersProgress", "[]"},
        {"SelectedCharacter", "null"},  {"LastSupportedRewardShown", "null"},
        {"LastSupportedRewardClaim", "null"},
    };
    std::string text = "{";
    for (const auto& [key, value] : keys)
    {
        std::string raw = value;
        // There is no early exit, so the last entry with a matching name wins. A test can give a
        // default such as Coins 5 and override it with a later Coins entry in the same list.
        for (const auto& field : fields)
        {
            if (field.first == key)
            {
                raw = field.second;
            }
        }
        // The length test sees only the opening brace before the first key, so that key gets no
        // comma, while the second, "Energy", and those after it do.
        text += (text.size() > 1 ? ",\"" : "\"") + std::string(key) + "\":" + raw;
    }
    return text + "}";
}

// A hero entry with every key.
std::string WholeHero(const std::string& id, int tokens = 0, int level = 0, bool seen = false)
{
    // The id is pasted in without escaping, so it has to be plain text without quotes or
    // backslashes.
    return R"({"Id":")" + id + R"(","StarCount":0,"TokensCount":)" + std::to_string(tokens) +
           R"(,"Level":)" + std::to_string(level) + R"(,"HasBeenSeen":)" + (seen ? "true" : "false") + "}";
}

// Every key a side copy of a bad document may sit under, read from the preferences file itself.
std::vector<std::string> CorruptKeys(engine::Preferences& prefs)
{
    // Set values may still be in memory only; without the flush the file would lag behind and the
    // count of copies could be too low.
    prefs.Flush();
    std::ifstream file(prefs.FilePath());
    std::vector<std::string> keys;
    // No file means nothing has been written there, which counts as no copies.
    if (!file)
    {
        return keys;
    }
    const auto json = nlohmann::json::parse(file);
    for (const auto& item : json.items())
    {
        if (item.key().starts_with(GameStateService::CorruptKeyPrefix))
        {
            keys.push_back(item.key());
        }
    }
    return keys;
}

TEST(GameStateServiceTest, FirstStartExposesFirstRunValuesAndStoresNothingUntilSaved)
{
    TestDevice device;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);

    EXPECT_EQ(store.Energy().Value(), 25);
    EXPECT_EQ(store.TotalStarCount().Value(), 0);
    EXPECT_EQ(store.Coins().Value(), 0);
    EXPECT_EQ(store.Crystals().Value(), 0);
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 0);
    EXPECT_TRUE(store.CharacterGameStates().IsEmpty());
    EXPECT_EQ(store.SelectedCharacter().Value(), std::nullopt);
    EXPECT_EQ(store.LastSupportedRewardShown().Value(), std::nullopt);
    EXPECT_TRUE(store.ConfigError().empty());

    // Frames alone must not save: the key stays absent until SaveProgress is called.
    world->RunFrames(2);
    EXPECT_FALSE(device.Prefs().HasKey(kKey));

    store.SaveProgress();
    EXPECT_EQ(device.Prefs().GetString(kKey), kFirstRunDocument);
    // Saving sets the value only; the frame loop flushes.
    EXPECT_TRUE(device.Prefs().IsDirty());
}

TEST(GameStateServiceTest, FullDocumentReadsAndWritesBackByteForByte)
{
    // The zone decides the offset in which dates are written. It has summer time from late March
    // to late October, so the March date keeps +01:00 and the July date +02:00; in another zone
    // the same moments could come back as different text.
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    const std::string document =
        R"({"TotalStarCount":-4,"Energy":7,"Coins":40,"Crystals":2,"StarRoadReceivedRewards":[1,0],)"
        R"("CharactersProgress":[{"Id":"warrior","StarCount":3,"TokensCount":15,"Level":2,"HasBeenSeen":true},)"
        R"({"Id":"caster","StarCount":0,"TokensCount":0,"Level":0,"HasBeenSeen":false}],)"
        R"("SelectedCharacter":"caster","LastSupportedRewardShown":"2024-03-05T14:07:09.25+01:00",)"
        R"("LastSupportedRewardClaim":"2024-07-01T08:00:00+02:00"})";
    TestDevice device;
    device.Prefs().SetString(kKey, document);
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);

    EXPECT_EQ(store.TotalStarCount().Value(), -4);
    // Two entries, levels 1 and 0, count as two received rewards; their stored order is kept in
    // the saved text as well.
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 2);
    ASSERT_EQ(store.CharacterGameStates().Count(), 2u);
    const auto& warrior = *store.CharacterGameStates()[0];
    EXPECT_EQ(warrior.Id(), "warrior");
    EXPECT_EQ(warrior.StarCount().Value(), 3);
    EXPECT_EQ(warrior.TokensCount().Value(), 15);
    EXPECT_EQ(warrior.Level().Value(), 2);
    EXPECT_TRUE(warrior.HasBeenSeen().Value());
    EXPECT_EQ(store.SelectedCharacter().Value(), std::optional<std::string>("caster"));
    EXPECT_TRUE(store.PreservedDocumentKey().empty());

    store.SaveProgress();
    EXPECT_EQ(device.Prefs().GetString(kKey), document);
}

TEST(GameStateServiceTest, KeysMatchRegardlessOfCase)
{
    TestDevice device;
    // Names match in lower case, upper case and mixed forms, in hero entries too.
    // LastSupportedRewardClaim is left out altogether and LastSupportedRewardShown is null;
    // neither counts as a loss.
    device.Prefs().SetString(
        kKey, R"({"totalstarcount":12,"ENERGY":7,"Coins":41,"crystals":2,)"
              R"("starroadreceivedrewards":[0],"charactersprogress":[{"id":"warrior","starcount":1,"tokenscount":15,)"
              R"("LEVEL":2,"hasbeenseen":true}],"selectedcharacter":"warrior",)"
              R"("lastsupportedrewardshown":null})");
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);

    EXPECT_EQ(store.TotalStarCount().Value(), 12);
    EXPECT_EQ(store.Energy().Value(), 7);
    EXPECT_EQ(store.Coins().Value(), 41);
    EXPECT_EQ(store.Crystals().Value(), 2);
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 1);
    ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store.CharacterGameStates()[0]->TokensCount().Value(), 15);
    EXPECT_EQ(store.CharacterGameStates()[0]->Level().Value(), 2);
    EXPECT_EQ(store.SelectedCharacter().Value(), std::optional<std::string>("warrior"));
    EXPECT_TRUE(store.PreservedDocumentKey().empty()) << "an absent date is one never set: nothing is lost";

    // A save writes the names in their one proper spelling and adds the missing date as null.
    store.SaveProgress();
    EXPECT_EQ(
        device.Prefs().GetString(kKey),
        R"({"TotalStarCount":12,"Energy":7,"Coins":41,"Crystals":2,"StarRoadReceivedRewards":[0],)"
        R"("CharactersProgress":[{"Id":"warrior","StarCount":1,"TokensCount":15,"Level":2,"HasBeenSeen":true}],)"
        R"("SelectedCharacter":"warrior","LastSupportedRewardShown":null,"LastSupportedRewardClaim":null})");
}

// What a read leaves out or fills in by itself would be gone after the next save: the original text
// is kept aside and one line names each loss.
TEST(GameStateServiceTest, DroppedOrDefaultedFieldsKeepTheOriginalAside)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::vector<std::string> named; // in the log line
    };
    const std::string archer = R"({"Id":"archer","StarCount":4,"TokensCount":3,"Level":1,"HasBeenSeen":true})";
    std::string noCoins = WholeDocument({{"Coins", "7"}, {"CharactersProgress", "[" + archer + "]"}});
    // The erased lengths include the trailing comma, so the rest stays valid JSON: "Coins":7, is
    // 10 characters, "CharactersProgress":[], is 24 and "TotalStarCount":9, is 19. Changing the
    // length of a value in these texts means changing the number here.
    noCoins.erase(noCoins.find(R"("Coins":7,)"), 10);
    std::string noHeroes = WholeDocument({{"Coins", "7"}});
    noHeroes.erase(noHeroes.find(R"("CharactersProgress":[],)"), 24);
    std::string noStars = WholeDocument({{"TotalStarCount", "9"}});
    noStars.erase(noStars.find(R"("TotalStarCount":9,)"), 19);
    // insert(1, ...) puts the extra key right behind the opening brace, so its trailing comma
    // joins it to the regular keys. A hero gets an extra key by cutting its closing brace off and
    // writing it again after the addition.
    const Case cases[] = {
        {"no coins", noCoins, {"no \"Coins\""}},
        {"no heroes", noHeroes, {"no \"CharactersProgress\""}},
        {"no star total", noStars, {"no \"TotalStarCount\""}},
        {"an empty object", "{}", {"no \"Coins\"", "no \"CharactersProgress\"", "no \"Energy\""}},
        {"a key no field reads", WholeDocument({{"Coins", "7"}}).insert(1, R"("Mood":"happy",)"), {"\"Mood\""}},
        {"the same key in two spellings",
         WholeDocument({{"Coins", "7"}}).insert(1, R"("coins":40,)"), {"\"coins\""}},
        {"a hero without a level",
         WholeDocument({{"CharactersProgress", R"([{"Id":"archer","StarCount":4,"TokensCount":3,"HasBeenSeen":true}])"}}),
         {"/CharactersProgress/0: no \"Level\""}},
        {"a hero with a key no field reads",
         WholeDocument({{"CharactersProgress", "[" + archer.substr(0, archer.size() - 1) + R"(,"Hat":"red"}])"}}),
         {"/CharactersProgress/0", "\"Hat\""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDevice device;
        device.Prefs().SetString(kKey, c.text);
        // The capture has to exist before the store is created, since loading is what logs.
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);

        const std::string key = store.PreservedDocumentKey();
        ASSERT_TRUE(key.starts_with(GameStateService::CorruptKeyPrefix)) << key;
        EXPECT_EQ(device.Prefs().GetString(key), c.text);
        // The empty object loses several fields at once and must still report them together in the
        // one line that names the key.
        EXPECT_EQ(log.Count(key), 1u) << "one line";
        for (const std::string& named : c.named)
        {
            EXPECT_TRUE(log.Contains(named)) << named;
        }
    }
}

TEST(GameStateServiceTest, NullFieldsTakeTheirDefaults)
{
    // Older builds wrote null for "never set"; the defaults say the same, so nothing is kept aside.
    TestDevice device;
    // Null and missing differ for these fields: the counters are all present as null here, while
    // leaving Coins out altogether keeps the original aside in the test above.
    device.Prefs().SetString(kKey, R"({"TotalStarCount":null,"Energy":null,"Coins":null,"Crystals":null,)"
                                   R"("StarRoadReceivedRewards":null,"CharactersProgress":null,)"
                                   R"("SelectedCharacter":null,"LastSupportedRewardShown":null})");
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    // A stored document is not a first run: energy never set is 0, not a full bar.
    EXPECT_EQ(store.Energy().Value(), 0);
    EXPECT_EQ(store.TotalStarCount().Value(), 0);
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 0);
    EXPECT_TRUE(store.CharacterGameStates().IsEmpty());
    EXPECT_EQ(store.SelectedCharacter().Value(), std::nullopt);
    EXPECT_EQ(DueLevels(store), std::vector<std::int32_t>{0}) << "level 0 needs 0 stars and nothing is granted";
    EXPECT_TRUE(store.PreservedDocumentKey().empty());
}

// Amounts a player holds cannot be below zero; stars can, by the match rules.
TEST(GameStateServiceTest, NegativeAmountsReadAsZeroAndKeepTheOriginalAside)
{
    struct Case
    {
        const char* field;
        const char* value;
    };
    const Case cases[] = {
        {"Coins", "-500"},
        {"Crystals", "-2147483648"},
        {"Energy", "-1"},
        {"TokensCount", "-3"},
        {"Coins", "-1e400"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        TestDevice device;
        // TokensCount lives inside the hero entry, so its case edits the hero text; the other
        // cases replace a field of the document itself.
        const bool hero = std::string_view(c.field) == "TokensCount";
        std::string heroText = WholeHero("archer", 2);
        if (hero)
        {
            // 15 is the length of "TokensCount":2, the digit included, so the negative value takes
            // the place of the 2 that WholeHero wrote.
            heroText.replace(heroText.find(R"("TokensCount":2)"), 15, std::string(R"("TokensCount":)") + c.value);
        }
        // The last pair wins over an earlier one of the same name, so a Coins case replaces the 5
        // given above it. For the hero case the pair sets Crystals to its default and changes
        // nothing.
        const std::string text = WholeDocument({{"TotalStarCount", "-6"},
                                                {"Coins", "5"},
                                                {"CharactersProgress", "[" + heroText + "]"},
                                                {hero ? "Crystals" : c.field, hero ? "0" : c.value}});
        device.Prefs().SetString(kKey, text);
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);

        // Coins read as 5 unless they are the field under test, which shows that one negative
        // amount does not cost the others their values.
        const std::int32_t coins = std::string_view(c.field) == "Coins" ? 0 : 5;
        EXPECT_EQ(store.Coins().Value(), coins);
        EXPECT_EQ(store.Crystals().Value(), 0);
        EXPECT_GE(store.Energy().Value(), 0);
        ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
        EXPECT_EQ(store.CharacterGameStates()[0]->TokensCount().Value(), hero ? 0 : 2);
        EXPECT_EQ(store.TotalStarCount().Value(), -6) << "stars keep their sign";
        EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), text);
        // -1e400 is out of range as well as negative, yet it too must give exactly one such line.
        EXPECT_EQ(log.Count("negative amount"), 1u);
        EXPECT_TRUE(log.Contains(std::string("/") + c.field) || log.Contains(std::string("/0/") + c.field));
    }
}

TEST(GameStateServiceTest, AKeyTwiceIsReadAsACorruptDocument)
{
    TestDevice device;
    // The text holds Coins 900 and then Coins 7, spelled alike. Neither is taken: the document is
    // refused as a whole, so Energy is 25 and not the 0 written in it.
    const std::string text = WholeDocument({{"Coins", "7"}}).insert(1, R"("Coins":900,)");
    device.Prefs().SetString(kKey, text);
    engine::LogCapture log;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    EXPECT_EQ(store.Energy().Value(), 25) << "the first-run record";
    EXPECT_EQ(store.Coins().Value(), 0);
    EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), text);
    EXPECT_TRUE(log.Contains("/Coins: the key appears twice"));
}

TEST(GameStateServiceTest, OnlySavedChangesReachTheNextScene)
{
    // POSIX zone strings count west as positive, so -5:30 in the string is the offset +05:30.
    ScopedTimeZone zone("<+0530>-5:30");
    TestDevice device;
    // 20:01 UTC on 5 March is 01:31 on 6 March at +05:30, so the written date moves to the next
    // day. A tick is 100 ns: 1234500 of them are 0.12345 s, written without trailing zeros.
    const DateTime shown =
        DateTime(std::chrono::sys_days(std::chrono::year(2024) / 3 / 5).time_since_epoch()) +
        std::chrono::hours(20) + std::chrono::minutes(1) + DateTimeTicks(1234500);
    {
        // The block ends the first world before the next one starts, so nothing but the
        // preferences can carry values over.
        auto lobby = device.NewWorld();
        GameStateService& store = CreateStore(*lobby);
        store.Coins().Set(50);
        store.LastSupportedRewardShown().Set(shown);
        store.AddCharacter("warrior");
        store.SaveProgress();
        EXPECT_NE(device.Prefs().GetString(kKey).find(
                      R"("LastSupportedRewardShown":"2024-03-06T01:31:00.12345+05:30")"),
                  std::string::npos)
            << device.Prefs().GetString(kKey);
        // Changed after the save point and never saved.
        store.Coins().Set(80);
        // None of these may reach the second world, where Crystals read 0, the list holds warrior
        // alone and its tokens are 0 again.
        store.Crystals().Set(9);
        store.AddCharacter("archer");
        store.CharacterGameStates()[0]->TokensCount().Set(4);
    }
    auto game = device.NewWorld();
    GameStateService& store = CreateStore(*game);
    EXPECT_EQ(store.Coins().Value(), 50);
    EXPECT_EQ(store.Crystals().Value(), 0);
    ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store.CharacterGameStates()[0]->TokensCount().Value(), 0);
    ASSERT_TRUE(store.LastSupportedRewardShown().Value().has_value());
    // Equality covers every tick; dropping digits of the fraction on the way out or in would fail
    // here.
    EXPECT_EQ(*store.LastSupportedRewardShown().Value(), shown);
    EXPECT_EQ(FormatLocalDateTime(*store.LastSupportedRewardShown().Value()),
              "2024-03-06T01:31:00.12345+05:30");
}

TEST(GameStateServiceTest, ValuesAreMirroredIntoTheRecordAndEqualSetsNotifyNobody)
{
    TestDevice device;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    int notified = 0;
    auto subscription = store.Coins().Subscribe([&](const std::int32_t&) { ++notified; });
    EXPECT_EQ(notified, 1) << "the current value arrives at once";

    // Zero is the value already held, so the count stays at 1; the change to 30 raises it to 2.
    store.Coins().Set(0);
    EXPECT_EQ(notified, 1);
    store.Coins().Set(30);
    EXPECT_EQ(notified, 2);
    store.TotalStarCount().Set(-2);
    store.Energy().Set(3);
    store.Crystals().Set(4);
    store.SelectedCharacter().Set(std::string("archer"));
    // State() is read without a save in between: each Set has to reach the record by itself.
    EXPECT_EQ(store.State().Coins, 30);
    EXPECT_EQ(store.State().TotalStarCount, -2);
    EXPECT_EQ(store.State().Energy, 3);
    EXPECT_EQ(store.State().Crystals, 4);
    EXPECT_EQ(store.State().SelectedCharacter, std::optional<std::string>("archer"));
}

TEST(GameStateServiceTest, AddCharacterAppendsARecordAndAMirroredEntry)
{
    TestDevice device;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    // Added before anyone subscribes, and not reported later: SubscribeAdded delivers new entries
    // only, unlike Subscribe on a value, which calls back at once.
    store.AddCharacter("warrior");
    std::vector<std::string> added;
    auto subscription = store.CharacterGameStates().SubscribeAdded(
        [&](const CharacterGameStatePtr& entry, size_t index)
        {
            added.push_back(entry->Id());
            // Subscribers see the record already there.
            EXPECT_EQ(store.State().CharactersProgress.size(), index + 1);
        });
    store.AddCharacter("archer");

    EXPECT_EQ(added, std::vector<std::string>{"archer"});
    ASSERT_EQ(store.State().CharactersProgress.size(), 2u);
    // The fields are id, stars, tokens, level and seen, in that order; a new hero starts at zero
    // and unseen.
    EXPECT_EQ(store.State().CharactersProgress[1], (CharacterGameState{"archer", 0, 0, 0, false}));
    const CharacterGameStatePtr archer = store.CharacterGameStates()[1];
    EXPECT_EQ(archer->Id(), "archer");

    archer->TokensCount().Set(12);
    archer->Level().Set(1);
    archer->HasBeenSeen().Set(true);
    archer->StarCount().Set(2);
    // Only the second record may change. Warrior's staying at zero shows that each entry writes to
    // its own record.
    EXPECT_EQ(store.State().CharactersProgress[1], (CharacterGameState{"archer", 2, 12, 1, true}));
    EXPECT_EQ(store.State().CharactersProgress[0], (CharacterGameState{"warrior", 0, 0, 0, false}));

    store.SaveProgress();
    EXPECT_NE(
        device.Prefs().GetString(kKey).find(
            R"("CharactersProgress":[{"Id":"warrior","StarCount":0,"TokensCount":0,"Level":0,"HasBeenSeen":false},)"
            R"({"Id":"archer","StarCount":2,"TokensCount":12,"Level":1,"HasBeenSeen":true}])"),
        std::string::npos);
}

TEST(GameStateServiceTest, ListChangesMadeDirectlyKeepTheRecordInStep)
{
    TestDevice device;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    store.AddCharacter("warrior");

    // An entry added straight to the list gets a record with its values (not yet seen).
    CharacterGameState loose{"caster", 1, 7, 2, true};
    store.CharacterGameStates().Add(std::make_shared<CharacterGameStateService>(loose));
    ASSERT_EQ(store.State().CharactersProgress.size(), 2u);
    EXPECT_EQ(store.State().CharactersProgress[1], (CharacterGameState{"caster", 1, 7, 2, false}));

    // Removing an entry removes its record; the removed entry's mirror then writes nothing.
    const CharacterGameStatePtr warrior = store.CharacterGameStates()[0];
    // The local pointer keeps the removed entry alive for the late write below. Caster moves from
    // index 1 to 0, so a mirror that wrote by warrior's old position would put 99 over caster's 7.
    store.CharacterGameStates().RemoveAt(0);
    ASSERT_EQ(store.State().CharactersProgress.size(), 1u);
    EXPECT_EQ(store.State().CharactersProgress[0].Id, "caster");
    warrior->TokensCount().Set(99);
    EXPECT_EQ(store.State().CharactersProgress[0].TokensCount, 7);
}

TEST(GameStateServiceTest, AHeroEntryOutlivingItsStoreWritesNothing)
{
    TestDevice device;
    // Declared outside the block so that the entry outlives the world and the store in it; its own
    // value still has to work afterwards.
    CharacterGameStatePtr kept;
    {
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);
        store.AddCharacter("warrior");
        kept = store.CharacterGameStates()[0];
    }
    kept->TokensCount().Set(5); // must not touch the freed record (ASan watches)
    EXPECT_EQ(kept->TokensCount().Value(), 5);
}

TEST(GameStateServiceTest, UnreadableDocumentsAreKeptAsideAndTheStoreStartsFresh)
{
    struct Case
    {
        const char* name;
        std::string text;
    };
    // Some of these fail to parse, while the array and the quoted string are valid JSON that is no
    // object. Both kinds end the same way, with the first-run record.
    const Case cases[] = {
        {"cut short", R"({"TotalStarCount":5,"Coi)"},
        {"an array", "[1,2,3]"},
        {"a text", R"("progress")"},
        {"empty", ""},
        {"not JSON at all", "VH1|5|30|0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDevice device;
        device.Prefs().SetString(kKey, c.text);
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);

        EXPECT_EQ(store.Energy().Value(), 25) << "the first-run record";
        EXPECT_EQ(store.TotalStarCount().Value(), 0);
        const std::string key = store.PreservedDocumentKey();
        ASSERT_TRUE(key.starts_with(GameStateService::CorruptKeyPrefix)) << key;
        EXPECT_EQ(device.Prefs().GetString(key), c.text);
        EXPECT_TRUE(log.Contains(key));
        EXPECT_TRUE(log.Contains("VH_PROGRESS"));

        store.SaveProgress();
        EXPECT_EQ(device.Prefs().GetString(kKey), kFirstRunDocument);
        EXPECT_EQ(device.Prefs().GetString(key), c.text) << "saving never replaces the kept copy";
        // Exactly one copy: loading made it, and the save added no second.
        EXPECT_EQ(CorruptKeys(device.Prefs()), std::vector<std::string>{key});

        // The next scene reads the good document and keeps no further copy.
        auto next = device.NewWorld();
        // The save replaced the bad text under kKey, so there is nothing left to keep aside.
        EXPECT_TRUE(CreateStore(*next).PreservedDocumentKey().empty());
    }
}

TEST(GameStateServiceTest, ScenesReadingTheSameUnreadableDocumentKeepOneCopy)
{
    TestDevice device;
    device.Prefs().SetString(kKey, "[broken");
    std::string first;
    {
        auto world = device.NewWorld();
        // The key is copied into a local string before the world, and the store inside it, goes
        // away.
        first = CreateStore(*world).PreservedDocumentKey();
    }
    // No save in between: the next scene finds the same bad text.
    auto again = device.NewWorld();
    // The same text must map to the same key; a fresh key per start would fill the preferences
    // with copies of one document.
    EXPECT_EQ(CreateStore(*again).PreservedDocumentKey(), first);
    EXPECT_EQ(CorruptKeys(device.Prefs()), std::vector<std::string>{first});

    // A different bad text is a new copy; the first stays.
    device.Prefs().SetString(kKey, "{\"Coins\": \"many\"}");
    // This text is an object with one bad field, not a broken document, and it still gets its own
    // key.
    auto third = device.NewWorld();
    const std::string second = CreateStore(*third).PreservedDocumentKey();
    EXPECT_NE(second, first);
    EXPECT_EQ(device.Prefs().GetString(first), "[broken");
    EXPECT_EQ(CorruptKeys(device.Prefs()).size(), 2u);
}

TEST(GameStateServiceTest, AnIntegerUnderTheKeyIsKeptAsideToo)
{
    TestDevice device;
    // The number ends up in the copy as the text 42. That is valid JSON but no object, so the
    // first-run record applies.
    device.Prefs().SetInt(kKey, 42);
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    EXPECT_EQ(store.Energy().Value(), 25);
    EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), "42");
}

TEST(GameStateServiceTest, AnObjectWithBadFieldsKeepsWhatReadAndKeepsTheOriginalAside)
{
    TestDevice device;
    const std::string text =
        R"({"Coins":"lots","Energy":4,"CharactersProgress":[{"Id":"warrior","Level":"high"}],)"
        R"("LastSupportedRewardShown":"yesterday"})";
    device.Prefs().SetString(kKey, text);
    engine::LogCapture log;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);

    // Each bad value falls back alone: Coins and Level to 0 and the date to empty, while Energy 4
    // and the warrior's id are kept. Energy is 4 and not 25 because the document counts as read.
    EXPECT_EQ(store.Energy().Value(), 4);
    EXPECT_EQ(store.Coins().Value(), 0);
    ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store.CharacterGameStates()[0]->Id(), "warrior");
    EXPECT_EQ(store.CharacterGameStates()[0]->Level().Value(), 0);
    EXPECT_EQ(store.LastSupportedRewardShown().Value(), std::nullopt);
    EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), text);
    EXPECT_TRUE(log.Contains("/Coins"));
    EXPECT_TRUE(log.Contains("/LastSupportedRewardShown"));
}

TEST(GameStateServiceTest, CountersBeyondThe32BitRangeAreClamped)
{
    struct Case
    {
        std::string number;
        std::int32_t expected;
        // True where the number read differs from the one written. 2147483647 fits and 30.0 equals
        // 30, so neither is a loss; 2147483648 is clamped by one and is.
        bool keptAside;
    };
    const Case cases[] = {
        // Beyond even a double: the JSON reader alone would reject the whole document.
        {"1e400", INT32_MAX, true},
        {"-1e400", INT32_MIN, true},
        {"1" + std::string(400, '0'), INT32_MAX, true},
        {"4294967296", INT32_MAX, true},
        {"2147483648", INT32_MAX, true},
        {"2147483647", INT32_MAX, false},
        {"-2147483648", INT32_MIN, false},
        {"-2147483649", INT32_MIN, true},
        {"-99999999999", INT32_MIN, true},
        {"18446744073709551615", INT32_MAX, true},
        {"1e300", INT32_MAX, true},
        {"123456789012345678901234567890", INT32_MAX, true},
        {"30.0", 30, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        TestDevice device;
        // The number stands in three places, a plain counter, the list of received levels and a
        // hero's stars, so clamping has to work at each depth.
        device.Prefs().SetString(
            kKey, WholeDocument({{"TotalStarCount", c.number},
                                 {"Energy", "7"},
                                 {"StarRoadReceivedRewards", "[1," + c.number + "]"},
                                 {"CharactersProgress", R"([{"Id":"warrior","StarCount":)" + c.number +
                                                            R"(,"TokensCount":0,"Level":0,"HasBeenSeen":false}])"},
                                 {"SelectedCharacter", R"("warrior")"}}));
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);
        EXPECT_EQ(store.TotalStarCount().Value(), c.expected);
        ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
        EXPECT_EQ(store.CharacterGameStates()[0]->StarCount().Value(), c.expected);
        EXPECT_EQ(!store.PreservedDocumentKey().empty(), c.keptAside);
        EXPECT_EQ(log.Contains("/TotalStarCount"), c.keptAside);
        if (c.keptAside)
        {
            // Compared before the save, while kKey still holds the original text.
            EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), device.Prefs().GetString(kKey));
        }

        // Every other field is kept, and the save is the compact document with the clamped numbers.
        store.SaveProgress();
        // For 1e400 the saved text holds 2147483647 in all three places.
        const std::string expected = std::to_string(c.expected);
        EXPECT_EQ(device.Prefs().GetString(kKey),
                  R"({"TotalStarCount":)" + expected +
                      R"(,"Energy":7,"Coins":0,"Crystals":0,"StarRoadReceivedRewards":[1,)" + expected +
                      R"(],"CharactersProgress":[{"Id":"warrior","StarCount":)" + expected +
                      R"(,"TokensCount":0,"Level":0,"HasBeenSeen":false}],"SelectedCharacter":"warrior",)"
                      R"("LastSupportedRewardShown":null,"LastSupportedRewardClaim":null})");
    }
}

TEST(GameStateServiceTest, HeroElementsThatAreNoHeroAreDroppedAndTheOthersKeepTheirProgress)
{
    struct Case
    {
        const char* name;
        const char* element;
    };
    const Case cases[] = {
        {"a number", "5"},
        {"null", "null"},
        {"a text", R"("archer")"},
        {"an array", R"([{"Id":"archer"}])"},
        {"a null id", R"({"Id":null,"TokensCount":3})"},
        {"no id", R"({"TokensCount":3,"HasBeenSeen":true})"},
        {"an empty id, as builds that made phantoms wrote them",
         R"({"Id":"","StarCount":0,"TokensCount":0})"},
        {"an id that is no text", R"({"Id":7,"Level":2})"},
        // Both would mirror into the first record, so loading would overwrite the first hero's progress.
        {"the id of the hero before it", R"({"Id":"warrior","TokensCount":99,"Level":4})"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestDevice device;
        // The doubtful element sits at index 1, between two good heroes, so both a loss of the
        // hero after it and a shift between records would show.
        const std::string text =
            WholeDocument({{"Coins", "3"},
                           {"CharactersProgress",
                            "[" + WholeHero("warrior", 5, 0, true) + "," + c.element + "," + WholeHero("caster", 0, 1) + "]"},
                           {"SelectedCharacter", R"("caster")"}});
        device.Prefs().SetString(kKey, text);
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);

        // Caster is at index 2 in the document but at index 1 in the list once the element is
        // dropped. The log path still uses the position in the document.
        ASSERT_EQ(store.CharacterGameStates().Count(), 2u);
        EXPECT_EQ(store.CharacterGameStates()[0]->Id(), "warrior");
        EXPECT_EQ(store.CharacterGameStates()[0]->TokensCount().Value(), 5);
        EXPECT_EQ(store.CharacterGameStates()[1]->Id(), "caster");
        EXPECT_EQ(store.CharacterGameStates()[1]->Level().Value(), 1);
        EXPECT_EQ(store.Coins().Value(), 3);
        EXPECT_EQ(device.Prefs().GetString(store.PreservedDocumentKey()), text);
        EXPECT_EQ(log.Count("/CharactersProgress/1"), 1u) << "one line names the element";
        // For the repeated id it is the second entry that is reported and dropped; the first
        // warrior keeps 5 tokens, not 99.
        EXPECT_FALSE(log.Contains("/CharactersProgress/0"));

        // The heroes after the dropped one still save their changes.
        store.CharacterGameStates()[1]->TokensCount().Set(9);
        // Caster's record has moved up with the list, so a mirror bound to the document's index
        // would miss it; the 9 must appear in caster's entry.
        store.SaveProgress();
        EXPECT_EQ(
            device.Prefs().GetString(kKey),
            R"({"TotalStarCount":0,"Energy":0,"Coins":3,"Crystals":0,"StarRoadReceivedRewards":[],)"
            R"("CharactersProgress":[{"Id":"warrior","StarCount":0,"TokensCount":5,"Level":0,"HasBeenSeen":true},)"
            R"({"Id":"caster","StarCount":0,"TokensCount":9,"Level":1,"HasBeenSeen":false}],)"
            R"("SelectedCharacter":"caster","LastSupportedRewardShown":null,"LastSupportedRewardClaim":null})");
    }
}

TEST(GameStateServiceTest, DatesThatCouldNotBeWrittenBackReadAsEmpty)
{
    struct Case
    {
        const char* name;
        const char* zone;
        const char* text;
        // A null here also means that the original is kept aside and the log names the field.
        const char* written; // nullptr: unreadable here
    };
    // What counts is the year in the device's own zone: 9999-12-31T20:00Z is 10:00 on the first
    // day of year 10000 at +14:00 and is refused, but passes at UTC. 0000-01-01T00:00+14:00 lies
    // in year -1 in UTC and is accepted, because at +14:00 it is still year 0.
    const Case cases[] = {
        {"after year 9999 in UTC", "UTC0", "9999-12-31T23:59:59-23:59", nullptr},
        {"before year 0 in UTC", "UTC0", "0000-01-01T00:00:00+01:00", nullptr},
        {"year 10000 only on this device", "<+14>-14", "9999-12-31T20:00:00Z", nullptr},
        {"year -1 only on this device", "<-12>12", "0000-01-01T06:00:00Z", nullptr},
        {"the last moment", "UTC0", "9999-12-31T23:59:59.9999999+00:00", "9999-12-31T23:59:59.9999999+00:00"},
        {"the first moment", "UTC0", "0000-01-01T00:00:00+00:00", "0000-01-01T00:00:00+00:00"},
        {"late, but not past 9999 here", "UTC0", "9999-12-31T20:00:00Z", "9999-12-31T20:00:00+00:00"},
        {"year 0 here, though year -1 in UTC", "<+14>-14", "0000-01-01T00:00:00+14:00",
         "0000-01-01T00:00:00+14:00"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Set before the store reads the document, because the same text can be readable in one
        // zone and not in another.
        ScopedTimeZone zone(c.zone);
        TestDevice device;
        const std::string text = WholeDocument({{"Coins", "3"},
                                                {"LastSupportedRewardShown", std::string("\"") + c.text + "\""},
                                                {"LastSupportedRewardClaim", R"("2024-07-01T08:00:00Z")"}});
        device.Prefs().SetString(kKey, text);
        engine::LogCapture log;
        auto world = device.NewWorld();
        GameStateService& store = CreateStore(*world);

        EXPECT_EQ(store.LastSupportedRewardShown().Value().has_value(), c.written != nullptr);
        EXPECT_TRUE(store.LastSupportedRewardClaim().Value().has_value()) << "the other date is kept";
        EXPECT_EQ(store.Coins().Value(), 3);
        // A date that can be written back is no loss even when its text changes, as when Z becomes
        // +00:00.
        EXPECT_EQ(store.PreservedDocumentKey().empty(), c.written != nullptr);
        EXPECT_EQ(log.Contains("/LastSupportedRewardShown"), c.written == nullptr);

        store.SaveProgress();
        const std::string saved = device.Prefs().GetString(kKey);
        const std::string shown = c.written ? std::string("\"") + c.written + "\"" : std::string("null");
        // The comparison stops before the second date, because its text depends on the zone of the
        // case.
        EXPECT_EQ(saved.substr(0, saved.find(",\"LastSupportedRewardClaim\"")),
                  R"({"TotalStarCount":0,"Energy":0,"Coins":3,"Crystals":0,"StarRoadReceivedRewards":[],)"
                  R"("CharactersProgress":[],"SelectedCharacter":null,"LastSupportedRewardShown":)" +
                      shown);

        // What was saved reads again without a fault.
        auto next = device.NewWorld();
        EXPECT_TRUE(CreateStore(*next).PreservedDocumentKey().empty());
    }
}

// Every observable value changed after a start from a stored document must survive a save and the
// next start: a mirror that is missing, or writes into the wrong hero, shows here.
TEST(GameStateServiceTest, EveryChangeToALoadedDocumentSurvivesASaveAndARestart)
{
    ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    TestDevice device;
    device.Prefs().SetString(
        kKey,
        R"({"TotalStarCount":4,"Energy":7,"Coins":40,"Crystals":2,"StarRoadReceivedRewards":[0],)"
        R"("CharactersProgress":[{"Id":"warrior","StarCount":1,"TokensCount":15,"Level":2,"HasBeenSeen":true},)"
        R"({"Id":"archer","StarCount":0,"TokensCount":3,"Level":0,"HasBeenSeen":false}],)"
        R"("SelectedCharacter":"warrior","LastSupportedRewardShown":"2024-03-05T14:07:09+01:00",)"
        R"("LastSupportedRewardClaim":"2024-03-05T14:10:00+01:00"})");
    // Both moments lie in July, so they are written with the summer offset +02:00, while the
    // stored March dates carried +01:00.
    const DateTime shown = *ParseDateTime("2024-07-01T08:00:00.5+02:00");
    const DateTime claimed = *ParseDateTime("2024-07-02T09:30:00+02:00");
    {
        auto lobby = device.NewWorld();
        GameStateService& store = CreateStore(*lobby);
        ASSERT_EQ(store.CharacterGameStates().Count(), 2u);
        store.TotalStarCount().Set(12);
        store.Energy().Set(30);
        store.Coins().Set(140);
        store.Crystals().Set(5);
        // Level 1 is added to the stored level 0, giving [0,1] in the saved text and a count of 2.
        store.MarkStarRoadRewardAsReceived(1);
        store.SelectedCharacter().Set(std::string("archer"));
        store.LastSupportedRewardShown().Set(shown);
        store.LastSupportedRewardClaim().Set(claimed);
        // Different values per hero, so a mirror writing into the other hero's record shows.
        CharacterGameStateService& warrior = *store.CharacterGameStates()[0];
        warrior.StarCount().Set(2);
        warrior.TokensCount().Set(25);
        warrior.Level().Set(3);
        CharacterGameStateService& archer = *store.CharacterGameStates()[1];
        archer.StarCount().Set(6);
        archer.TokensCount().Set(8);
        archer.Level().Set(1);
        archer.HasBeenSeen().Set(true);
        // A hero added after loading becomes the third entry and needs a working mirror as well,
        // which the 4 tokens show.
        store.AddCharacter("caster");
        store.CharacterGameStates()[2]->TokensCount().Set(4);
        store.SaveProgress();
    }
    const std::string expected =
        R"({"TotalStarCount":12,"Energy":30,"Coins":140,"Crystals":5,"StarRoadReceivedRewards":[0,1],)"
        R"("CharactersProgress":[{"Id":"warrior","StarCount":2,"TokensCount":25,"Level":3,"HasBeenSeen":true},)"
        R"({"Id":"archer","StarCount":6,"TokensCount":8,"Level":1,"HasBeenSeen":true},)"
        R"({"Id":"caster","StarCount":0,"TokensCount":4,"Level":0,"HasBeenSeen":false}],)"
        R"("SelectedCharacter":"archer","LastSupportedRewardShown":"2024-07-01T08:00:00.5+02:00",)"
        R"("LastSupportedRewardClaim":"2024-07-02T09:30:00+02:00"})";
    EXPECT_EQ(device.Prefs().GetString(kKey), expected);

    // The text check covers what was written; the second world then checks that it reads back into
    // the right values.
    auto next = device.NewWorld();
    GameStateService& store = CreateStore(*next);
    EXPECT_TRUE(store.PreservedDocumentKey().empty());
    EXPECT_EQ(store.TotalStarCount().Value(), 12);
    EXPECT_EQ(store.Energy().Value(), 30);
    EXPECT_EQ(store.Coins().Value(), 140);
    EXPECT_EQ(store.Crystals().Value(), 5);
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 2);
    EXPECT_TRUE(store.IsStarRoadLevelRewardReceived(1));
    EXPECT_EQ(store.SelectedCharacter().Value(), std::optional<std::string>("archer"));
    EXPECT_EQ(store.LastSupportedRewardShown().Value(), std::optional<DateTime>(shown));
    EXPECT_EQ(store.LastSupportedRewardClaim().Value(), std::optional<DateTime>(claimed));
    struct Hero
    {
        const char* id;
        std::int32_t stars, tokens, level;
        bool seen;
    };
    const Hero heroes[] = {
        {"warrior", 2, 25, 3, true}, {"archer", 6, 8, 1, true}, {"caster", 0, 4, 0, false}};
    // Fatal on a mismatch, since the loop below indexes the list up to the length of the table.
    ASSERT_EQ(store.CharacterGameStates().Count(), std::size(heroes));
    for (std::size_t i = 0; i < std::size(heroes); ++i)
    {
        SCOPED_TRACE(heroes[i].id);
        const CharacterGameStateService& hero = *store.CharacterGameStates()[i];
        EXPECT_EQ(hero.Id(), heroes[i].id);
        EXPECT_EQ(hero.StarCount().Value(), heroes[i].stars);
        EXPECT_EQ(hero.TokensCount().Value(), heroes[i].tokens);
        EXPECT_EQ(hero.Level().Value(), heroes[i].level);
        EXPECT_EQ(hero.HasBeenSeen().Value(), heroes[i].seen);
    }
    store.SaveProgress();
    EXPECT_EQ(device.Prefs().GetString(kKey), expected) << "a second round changes nothing";
}

TEST(GameStateServiceTest, GrantedLevelListDropsWhatIsNotANumberAndClampsTheRest)
{
    TestDevice device;
    device.Prefs().SetString(kKey,
                             R"({"TotalStarCount":30,"StarRoadReceivedRewards":[0,5000000000,"x",2,1.5]})");
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    // 5000000000 is a whole number and is clamped; "x" and 1.5 are dropped, so five elements leave
    // three. 1.5 is not cut to 1, which would have marked level 1 as received.
    EXPECT_EQ(store.State().StarRoadReceivedRewards, (std::vector<std::int32_t>{0, INT32_MAX, 2}));
    EXPECT_EQ(store.StarRoadRewardReceivedCount().Value(), 3);
    // A bad element does not turn into level 0, so level 1 is still due.
    EXPECT_EQ(DueLevels(store), std::vector<std::int32_t>{1});
}

TEST(GameStateServiceTest, MissingConfigurationIsReportedAndTheStoreStillStands)
{
    // The asset folder is empty, so the configuration lookup fails. The preferences get a folder
    // of their own and hold no progress, which makes this a first run.
    testsupport::TempDir assets;
    testsupport::TempDir data;
    auto prefs = std::make_shared<engine::Preferences>(data.Path());
    engine::World world(engine::WorldSettings{.assetDir = assets.Path(), .preferences = prefs});
    engine::LogCapture log;
    GameStateService& store = CreateStore(world);
    EXPECT_NE(store.ConfigError().find("configuration"), std::string::npos) << store.ConfigError();
    EXPECT_TRUE(log.Contains("configuration"));
    // A first run has 0 energy here instead of 25: the starting amount comes from the
    // configuration.
    EXPECT_EQ(store.Energy().Value(), 0);
    EXPECT_EQ(store.StarRoadCurrentLevel().Value(), 0);
    // The span from the current level's floor to the next level has to stay above zero even
    // without any configured levels; a caller dividing by it would otherwise divide by zero.
    EXPECT_GT(store.StarRoadNextLevelStarsCount().Value() - store.StarRoadCurrentLevelFloor().Value(), 0);
}

} // namespace
} // namespace game::test
