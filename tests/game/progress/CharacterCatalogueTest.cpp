/*
 * Covers the hero catalogue from the sums over level tables to the data files behind them. The
 * helper tests work on tables built in memory, and the file tests write JSON to a test device and
 * load it through the asset store, once with a faulty entry. The last test loads the game's own
 * assets and holds them to rules that the upgrade code relies on, such as a token cost above zero
 * for each step.
 */
#include "game/progress/CharacterDataHelper.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/GameStateService.h"

#include "ProgressTestSupport.h"

#include "engine/core/TextResources.h"
#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

namespace game::test
{
namespace
{

// Each entry lists tokens, money, health points and attack points, in that order.
CharacterData ThreeSteps()
{
    CharacterData hero;
    hero.Id = "knight";
    hero.Levels = {{10, 100, 5, 1}, {20, 200, 7, 2}, {30, 300, 9, 3}};
    return hero;
}

TEST(CharacterDataHelperTest, SumsOverTheFirstLevelEntries)
{
    struct Case
    {
        std::int32_t level, tokens, health, attack;
    };
    // A level of n sums the first n entries: level 2 gives 10 + 20 = 30 tokens, 5 + 7 = 12 health
    // and 1 + 2 = 3 attack. Negative levels count as 0, and levels past the table as its full
    // length.
    const Case cases[] = {
        {INT32_MIN, 0, 0, 0}, {-1, 0, 0, 0},  {0, 0, 0, 0},   {1, 10, 5, 1},
        {2, 30, 12, 3},       {3, 60, 21, 6}, {4, 60, 21, 6}, {INT32_MAX, 60, 21, 6},
    };
    const CharacterData hero = ThreeSteps();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(CharacterDataHelper::AccumulativeTokensCount(hero, c.level), c.tokens);
        EXPECT_EQ(CharacterDataHelper::HealthBonus(hero, c.level), c.health);
        EXPECT_EQ(CharacterDataHelper::AttackBonus(hero, c.level), c.attack);
    }
    // At the last level no next step exists.
    EXPECT_EQ(CharacterDataHelper::AccumulativeTokensCount(hero, 3),
              CharacterDataHelper::AccumulativeTokensCount(hero, 4));
}

TEST(CharacterDataHelperTest, HugeTablesClampInsteadOfOverflowing)
{
    CharacterData hero;
    // Two entries at the limit overflow 32 bits in either direction, so the sums must stop at
    // INT32_MAX and INT32_MIN.
    hero.Levels = {{INT32_MAX, 0, INT32_MIN, 0}, {INT32_MAX, 0, INT32_MIN, 0}};
    EXPECT_EQ(CharacterDataHelper::AccumulativeTokensCount(hero, 2), INT32_MAX);
    EXPECT_EQ(CharacterDataHelper::HealthBonus(hero, 2), INT32_MIN);
}

TEST(CharacterCatalogueTest, DataFilesReadIntoTheCatalogue)
{
    TestDevice device;
    device.WriteAsset("data/Knight.json", R"({"type":"CharacterData","Id":"knight","Icon":"knight_icon",
        "Name":"Sir Knight","Template":null,"Levels":[{"TokensCount":10,"MoneyCount":100,
        "HealthUpgradePoints":5,"AttackUpgradePoints":1}]})");
    // The same hero is listed twice: both entries are kept, and Find returns the first match,
    // which is why it equals First() below.
    device.WriteAsset("data/Heroes.json",
                      R"({"type":"CharacterListData","Characters":[{"asset":"Knight"},{"asset":"Knight"}]})");
    auto world = device.NewWorld();
    std::string error;
    auto catalogue = world->Assets().DataOf<CharacterListData>("Heroes", &error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->Characters.size(), 2u);
    const CharacterData* knight = catalogue->Find("knight");
    ASSERT_TRUE(knight);
    EXPECT_EQ(knight, catalogue->First());
    EXPECT_EQ(knight->Name, "Sir Knight");
    EXPECT_EQ(knight->Icon, "knight_icon");
    EXPECT_FALSE(knight->Template);
    EXPECT_EQ(knight->Levels, (std::vector<CharacterLevelData>{{10, 100, 5, 1}}));
    EXPECT_EQ(catalogue->Find("Knight"), nullptr) << "ids compare with case";

    auto store = &CreateStore(*world);
    store->AddCharacter(*knight);
    ASSERT_EQ(store->CharacterGameStates().Count(), 1u);
    EXPECT_EQ(store->CharacterGameStates()[0]->Id(), "knight");
}

TEST(CharacterCatalogueTest, ABadLevelEntryNamesTheFileAndField)
{
    TestDevice device;
    // Coins is not a field of a level entry (the cost is MoneyCount), so the whole load must fail
    // and not just skip the field. The error has to give the file and the JSON path of the entry,
    // here /Levels/0.
    device.WriteAsset("data/Knight.json",
                      R"({"type":"CharacterData","Id":"knight","Levels":[{"TokensCount":10,"Coins":5}]})");
    auto world = device.NewWorld();
    std::string error;
    EXPECT_FALSE(world->Assets().DataOf<CharacterData>("Knight", &error));
    EXPECT_NE(error.find("data/Knight.json"), std::string::npos) << error;
    EXPECT_NE(error.find("/Levels/0"), std::string::npos) << error;
}

// The catalogue the game ships with.
TEST(CharacterCatalogueTest, TheShippedCatalogueHasAWarriorAnArcherAndACaster)
{
    engine::World world(engine::WorldSettings{.assetDir = engine::DefaultAssetDir()});
    std::string error;
    auto catalogue =
        world.Assets().DataOf<CharacterListData>(std::string(CharacterListData::DefaultAssetName), &error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->Characters.size(), 3u);
    std::set<std::string> ids;
    for (const auto& hero : catalogue->Characters)
    {
        ASSERT_TRUE(hero);
        SCOPED_TRACE(hero->Id);
        ids.insert(hero->Id);
        EXPECT_FALSE(hero->Name.empty());
        EXPECT_FALSE(hero->Icon.empty());
        ASSERT_GE(hero->Levels.size(), 5u);
        for (std::size_t i = 0; i < hero->Levels.size(); ++i)
        {
            const CharacterLevelData& step = hero->Levels[i];
            EXPECT_GT(step.TokensCount, 0) << "every step needs tokens, so every step has a next one";
            EXPECT_GT(step.MoneyCount, 0);
            EXPECT_GT(step.HealthUpgradePoints, 0);
            EXPECT_GT(step.AttackUpgradePoints, 0);
            // Equal neighbours are allowed; only a step cheaper than the one before it fails. The
            // first step has nothing to compare with.
            if (i > 0)
            {
                EXPECT_GE(step.TokensCount, hero->Levels[i - 1].TokensCount) << "steps get dearer";
                EXPECT_GE(step.MoneyCount, hero->Levels[i - 1].MoneyCount);
            }
        }
    }
    // With exactly three entries asserted above, a set of three ids also proves that no id occurs
    // twice.
    EXPECT_EQ(ids, (std::set<std::string>{"warrior", "archer", "caster"}));
    // The order in the file matters too, since First() returns the leading entry.
    EXPECT_EQ(catalogue->First()->Id, "warrior");
}

} // namespace
} // namespace game::test
