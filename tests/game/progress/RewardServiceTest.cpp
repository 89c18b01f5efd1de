/*
 * Grants rewards against a live store and checks both what the store gained and which models the
 * grant reports back. Small helpers turn configs into models, RewardService::AddReward or
 * AddStarRoadReward applies them, and the effect is read from the store's counters, its hero list
 * and its saved state. Where an exact outcome matters the random numbers are scripted, so the
 * order in which a grant draws them is part of what is tested. The last fixture builds a device
 * per test, because it needs a store without a hero and a chosen catalogue.
 */
#include "game/progress/RewardService.h"

#include "game/progress/ChestRewardModel.h"
#include "game/progress/RewardModelFactory.h"

#include "ProgressTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace game::test
{
namespace
{

RewardModelPtr Item(RewardItemConfig config)
{
    RewardModelPtr model = RewardModelFromItem(config);
    // A config that yields no model fails here with its type in the message. The check does not
    // stop the test, so the caller still receives the null pointer.
    EXPECT_TRUE(model) << config.RewardType;
    return model;
}

// Only the count has to be given. A value left out stays unset, which differs from 0: without a
// probability nothing is drawn for the chance, while a probability of 0 still draws.
RewardModelPtr Coins(std::optional<std::int32_t> count,
                     std::optional<std::int32_t> probability = std::nullopt,
                     std::optional<std::int32_t> min = std::nullopt,
                     std::optional<std::int32_t> max = std::nullopt)
{
    return Item({.RewardType = "coins",
                 .MinCount = min,
                 .MaxCount = max,
                 .Count = count,
                 .Probability = probability});
}

RewardModelPtr Card(std::string id, std::optional<std::int32_t> probability = std::nullopt)
{
    return Item({.RewardType = "character", .Probability = probability, .CharacterId = std::move(id)});
}

class RewardServiceTest : public testing::Test
{
  protected:
    // The same generator the grants draw from, so numbers scripted here decide their outcome.
    engine::Random& Draws() { return world_->GetRandom(); }

    // The order of these three members matters: each is initialised from the one before it, the
    // world from the device and the store from the world.
    TestDevice device_;
    std::unique_ptr<engine::World> world_ = device_.NewWorld();
    GameStateService& store_ = CreateStore(*world_);
};

// The rule is draw <= probability. With 50, a draw of 50 wins and 51 loses; with 0, a draw of 0
// still wins; -1 loses even to the lowest draw.
TEST_F(RewardServiceTest, AChanceWinsWhenTheDrawIsNotAboveIt)
{
    struct Case
    {
        std::optional<std::int32_t> probability;
        std::optional<int> draw;
        bool granted;
    };
    const Case cases[] = {
        {100, 99, true},
        {50, 50, true},
        {50, 51, false},
        {0, 0, true},
        {0, 1, false},
        {-1, 0, false},
        {std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.probability) + " against " + testing::PrintToString(c.draw));
        // Numbers left by a failed case would otherwise be drawn by the next one.
        Draws().ClearScript();
        if (c.draw)
        {
            Draws().ScriptInts({*c.draw});
        }
        // The cases share one store and its coins add up, so each gain is measured as a
        // difference.
        const std::int32_t before = store_.Coins().Value();
        const RewardModelPtr reward = Coins(10, c.probability);
        const RewardModelList granted = RewardService::AddReward(store_, reward);
        EXPECT_EQ(store_.Coins().Value() - before, c.granted ? 10 : 0);
        EXPECT_EQ(granted, c.granted ? RewardModelList{reward} : RewardModelList{});
        EXPECT_EQ(Draws().ScriptedIntsLeft(), 0u)
            << "a chance draws exactly once, and only when there is one";
    }
}

// A range of 2 to 5 can give 2, 3 or 4. Nothing is drawn when the range leaves no choice: 4 to 4
// gives 4, and 10 to 3 falls back to the bottom, 10. A fixed count of 7 wins even though a minimum
// of 1 is set, and with nothing set the gain is 0.
TEST_F(RewardServiceTest, AmountsAreFixedOrDrawnWithAnExclusiveTop)
{
    struct Case
    {
        const char* name;
        std::optional<std::int32_t> count, min, max;
        std::vector<int> script;
        std::int32_t added;
    };
    const Case cases[] = {
        {"drawn", std::nullopt, 2, 5, {4}, 4},
        {"drawn at the bottom", std::nullopt, 2, 5, {2}, 2},
        {"equal ends, no draw", std::nullopt, 4, 4, {}, 4},
        {"fixed count wins over the range", 7, 1, std::nullopt, {}, 7},
        {"top below bottom gives the bottom, no draw", std::nullopt, 10, 3, {}, 10},
        {"nothing set", std::nullopt, std::nullopt, std::nullopt, {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Draws().ClearScript();
        Draws().ScriptInts(c.script);
        const std::int32_t before = store_.Coins().Value();
        // No probability is passed, so the first scripted number is the amount and not the chance.
        RewardService::AddReward(store_, Coins(c.count, std::nullopt, c.min, c.max));
        EXPECT_EQ(store_.Coins().Value() - before, c.added);
        EXPECT_EQ(Draws().ScriptedIntsLeft(), 0u);
    }
}

TEST_F(RewardServiceTest, DrawnTokensNeverReachTheTop)
{
    // With a single hero in the roster every grant lands on that hero, so the change in this one
    // counter is the amount drawn.
    store_.AddCharacter("warrior");
    auto& tokens = store_.CharacterGameStates()[0]->TokensCount();
    const RewardModelPtr reward = Item({.RewardType = "tokens", .MinCount = 2, .MaxCount = 5});
    std::set<std::int32_t> seen;
    // These draws are not scripted. Over 300 even draws the chance of missing one of the three
    // values is practically nil, so the set must hold exactly 2, 3 and 4.
    for (int i = 0; i < 300; ++i)
    {
        const std::int32_t before = tokens.Value();
        RewardService::AddReward(store_, reward);
        seen.insert(tokens.Value() - before);
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{2, 3, 4}));
}

// One draw value in a hundred wins, so 10000 grants of one coin should give about 100. The
// standard deviation is close to 10, which puts the limits of 60 and 140 four deviations away on
// either side.
TEST_F(RewardServiceTest, AZeroChanceStillWinsAboutOnceInAHundred)
{
    const RewardModelPtr reward = Coins(1, 0);
    for (int i = 0; i < 10000; ++i)
    {
        RewardService::AddReward(store_, reward);
    }
    EXPECT_GT(store_.Coins().Value(), 60);
    EXPECT_LT(store_.Coins().Value(), 140);
}

// The three numbers only fit in this order: 50 is not above the chance of 50, 1 is the index of
// the archer, and 3 lies within 2 to 8. A changed draw order would read them as something else.
TEST_F(RewardServiceTest, TokensPickAHeroAfterTheChanceAndBeforeTheAmount)
{
    store_.AddCharacter("warrior");
    store_.AddCharacter("archer");
    Draws().ScriptInts({50, 1, 3}); // chance, hero, amount
    const RewardModelPtr reward =
        Item({.RewardType = "tokens", .MinCount = 2, .MaxCount = 9, .Probability = 50});
    EXPECT_EQ(RewardService::AddReward(store_, reward), RewardModelList{reward});
    EXPECT_EQ(store_.CharacterGameStates()[0]->TokensCount().Value(), 0);
    EXPECT_EQ(store_.CharacterGameStates()[1]->TokensCount().Value(), 3);
    // The saved state has to follow the live counter, since both hold the hero's token count.
    EXPECT_EQ(store_.State().CharactersProgress[1].TokensCount, 3);
}

TEST_F(RewardServiceTest, ACardGivesAHeroOnlyOnce)
{
    const RewardModelPtr card = Card("archer");
    EXPECT_EQ(RewardService::AddReward(store_, card), RewardModelList{card});
    ASSERT_EQ(store_.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store_.CharacterGameStates()[0]->Id(), "archer");

    EXPECT_TRUE(RewardService::AddReward(store_, card).empty()) << "owned: nothing, and nothing in exchange";
    EXPECT_EQ(store_.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store_.Coins().Value(), 0);

    // The capture starts before the grant so that it catches the line logged for the empty id.
    engine::LogCapture log;
    EXPECT_TRUE(RewardService::AddReward(store_, Card("")).empty());
    EXPECT_EQ(store_.CharacterGameStates().Count(), 1u);
    EXPECT_TRUE(log.Contains("CharacterId"));
}

// The card wins its chance but adds nothing, because the archer is owned, so it is missing from
// the result. The nested chest at index 2 grants nothing and uses up no number, yet keeps its
// place, which is why the second crystals are items[4].
TEST_F(RewardServiceTest, AChestReturnsOnlyWhatItGranted)
{
    store_.AddCharacter("archer");
    RewardConfig chestConfig{.RewardType = "chest", .Icon = "smallChest"};
    chestConfig.Items = {
        {.RewardType = "coins", .Count = 10},
        {.RewardType = "character", .Probability = 50, .CharacterId = "archer"},
        {.RewardType = "chest"},
        {.RewardType = "crystals", .Count = 4, .Probability = 20},
        {.RewardType = "crystals", .MinCount = 1, .MaxCount = 3, .Probability = 20},
    };
    const RewardModelPtr chest = RewardModelFromLevel(chestConfig);
    ASSERT_TRUE(chest);
    // The cast to a reference throws if the model is not a chest, so a wrong type ends the test
    // here.
    const auto& items = dynamic_cast<const ChestRewardModel&>(*chest).Items();
    // The chest's own sure chance (100) still draws; then the card wins its chance, the first crystals
    // lose theirs, the second win and draw 2.
    Draws().ScriptInts({99, 0, 21, 20, 2});

    // The lists are compared by pointer: the result must hold the chest's own item models, in the
    // chest's order.
    EXPECT_EQ(RewardService::AddReward(store_, chest), (RewardModelList{items[0], items[4]}));
    EXPECT_EQ(store_.Coins().Value(), 10);
    EXPECT_EQ(store_.Crystals().Value(), 2);
    EXPECT_EQ(store_.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(Draws().ScriptedIntsLeft(), 0u);
}

TEST_F(RewardServiceTest, NothingIsGrantedForANullReward)
{
    EXPECT_TRUE(RewardService::AddReward(store_, nullptr).empty());
    EXPECT_EQ(store_.Coins().Value(), 0);
}

// With 30 stars all three levels are due. The third one's card is for a hero already owned, so its
// grant is empty, but the level is still marked and will not come up again.
TEST_F(RewardServiceTest, StarRoadLevelsAreMarkedEvenWhenTheyGrantNothing)
{
    // Levels at 0 (100 coins), 10 (3 crystals) and 25 (archer card).
    store_.AddCharacter("archer");
    store_.TotalStarCount().Set(30);
    std::vector<RewardModelList> grants;
    for (std::int32_t level : store_.GetStarRoadNotRewardedLevels())
    {
        grants.push_back(RewardService::AddStarRoadReward(store_, level));
    }
    ASSERT_EQ(grants.size(), 3u);
    EXPECT_EQ(grants[0], RewardModelList{store_.Config().StarRoadLevels[0].Reward});
    EXPECT_EQ(grants[1], RewardModelList{store_.Config().StarRoadLevels[1].Reward});
    EXPECT_TRUE(grants[2].empty()) << "the archer is owned already";
    EXPECT_EQ(store_.Coins().Value(), 100);
    EXPECT_EQ(store_.Crystals().Value(), 3);
    EXPECT_EQ(store_.StarRoadRewardReceivedCount().Value(), 3);
    EXPECT_EQ(store_.State().StarRoadReceivedRewards, (std::vector<std::int32_t>{0, 1, 2}));

    // Valid indices are 0 to 2, so 3 and -1 lie just outside at either end. Each logs one line and
    // marks nothing.
    engine::LogCapture log;
    EXPECT_TRUE(RewardService::AddStarRoadReward(store_, 3).empty());
    EXPECT_TRUE(RewardService::AddStarRoadReward(store_, -1).empty());
    EXPECT_EQ(store_.StarRoadRewardReceivedCount().Value(), 3);
    EXPECT_EQ(log.Count("does not exist"), 2u);
}

// Adding 10 at five below the maximum would overflow by 5; the counter stays at the maximum. Only
// the upper end is exercised here.
TEST_F(RewardServiceTest, CountersStopAtTheEndsOfTheirRange)
{
    store_.Coins().Set(INT32_MAX - 5);
    RewardService::AddReward(store_, Coins(10));
    EXPECT_EQ(store_.Coins().Value(), INT32_MAX);
}

// A player who owns no hero yet: the roster and the star-road grant both run when the lobby starts.
class TokensWithoutHeroTest : public testing::Test
{
  protected:
    // The list refers to heroes by asset file name without the extension, such as Knight, while
    // the store knows them by the Id inside the file, such as knight.
    static void WriteCatalogue(const TestDevice& device)
    {
        device.WriteAsset(
            "data/Knight.json",
            R"({"type":"CharacterData","Id":"knight","Name":"Knight","Levels":[{"TokensCount":10}]})");
        device.WriteAsset("data/Mage.json", R"({"type":"CharacterData","Id":"mage","Name":"Mage"})");
        device.WriteAsset(
            "data/CharacterList.json",
            R"({"type":"CharacterListData","Characters":[{"asset":"Knight"},{"asset":"Mage"}]})");
    }
};

// The grant first puts the knight, the first entry of the list, into the empty roster and then
// pays the tokens to that hero. The reward therefore counts as granted.
TEST_F(TokensWithoutHeroTest, TheStartingHeroIsGivenAndTakesThem)
{
    TestDevice device;
    WriteCatalogue(device);
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    const RewardModelPtr reward = Item({.RewardType = "tokens", .Count = 6});
    // With one hero in the roster, 0 is the only valid index.
    world->GetRandom().ScriptInts({0});

    EXPECT_EQ(RewardService::AddReward(store, reward), RewardModelList{reward});
    ASSERT_EQ(store.CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store.CharacterGameStates()[0]->Id(), "knight");
    EXPECT_EQ(store.CharacterGameStates()[0]->TokensCount().Value(), 6);
    EXPECT_EQ(store.State().CharactersProgress[0].TokensCount, 6);
}

// No catalogue means no starting hero, so the 6 tokens have nobody to go to. The result is empty
// and the roster stays empty.
TEST_F(TokensWithoutHeroTest, WithoutACatalogueTheyAreDroppedWithALogLine)
{
    TestDevice device;
    auto world = device.NewWorld();
    GameStateService& store = CreateStore(*world);
    engine::LogCapture log;
    EXPECT_TRUE(RewardService::AddReward(store, Item({.RewardType = "tokens", .Count = 6})).empty());
    EXPECT_TRUE(store.CharacterGameStates().IsEmpty());
    EXPECT_TRUE(log.Contains("tokens cannot be granted"));
}

} // namespace
} // namespace game::test
