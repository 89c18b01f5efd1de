/*
 * Feeds JSON texts to the configuration parser and checks the reward models, scalar values and
 * error texts that come out. Inline texts cover conversion, defaults and rejected input, and
 * ExpectAmount compares one converted amount reward in full. A fixture then loads the
 * configuration from the default asset directory through a world and checks rules its content must
 * keep, such as a rising star road. An element the converter does not accept becomes a null
 * reward, so positions in a list stay the same as in the text.
 */
#include "game/progress/AmountRewardModel.h"
#include "game/progress/CharacterCardRewardModel.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/ChestRewardModel.h"
#include "game/progress/CoinsRewardModel.h"
#include "game/progress/CrystalsRewardModel.h"
#include "game/progress/GameConfigModel.h"
#include "game/progress/TokensRewardModel.h"

#include "ProgressTestSupport.h"

#include "engine/core/TextResources.h"
#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>

#include <set>
#include <typeinfo>

namespace game::test
{
namespace
{

// Expects success but returns the model even when it is null, because a function that returns a
// value cannot use ASSERT_TRUE. Callers that go on to dereference the model must assert it
// themselves.
std::shared_ptr<const GameConfigModel> Parse(const std::string& text)
{
    std::string error;
    auto model = ParseGameConfig(text, "configuration.json", &error);
    EXPECT_TRUE(model) << error;
    return model;
}

// The values an amount reward should hold after conversion, not the keys in the text. An empty
// count or probability means the reward has none, which differs from a value of 0.
struct AmountExpectation
{
    std::optional<std::int32_t> count;
    std::int32_t min, max;
    std::optional<std::int32_t> probability;
};

// Compares the exact dynamic type through typeid, so a class derived from the expected one would
// fail, and then reads the amounts through the shared base. A failed ASSERT leaves just this
// helper; the calling test goes on.
void ExpectAmount(const RewardModelPtr& reward, const std::type_info& type, const AmountExpectation& expected)
{
    ASSERT_TRUE(reward);
    EXPECT_EQ(typeid(*reward), type);
    const auto* amount = dynamic_cast<const AmountRewardModel*>(reward.get());
    ASSERT_TRUE(amount);
    EXPECT_EQ(amount->Count(), expected.count);
    EXPECT_EQ(amount->MinCount(), expected.min);
    EXPECT_EQ(amount->MaxCount(), expected.max);
    EXPECT_EQ(amount->Probability(), expected.probability);
    EXPECT_EQ(amount->Icon(), std::nullopt);
}

TEST(GameConfigTest, ChestAndSupportingElementsConvertByTheirType)
{
    struct Case
    {
        const char* element;
        const std::type_info& type;
        AmountExpectation expected;
    };
    // A missing bound falls back to Count, and to 0 when Count is missing or null too. Count 7
    // with MinCount 1 therefore gives the range 1 to 7, while MaxCount 4 with a null Count gives 0
    // to 4. A Probability of 0 stays a value of its own and is not read as absent.
    const Case cases[] = {
        {R"({"RewardType":"coins","MinCount":5,"MaxCount":10})",
         typeid(CoinsRewardModel),
         {std::nullopt, 5, 10, std::nullopt}},
        {R"({"RewardType":"coins","Count":7})", typeid(CoinsRewardModel), {7, 7, 7, std::nullopt}},
        {R"({"RewardType":"coins","Count":7,"MinCount":1})",
         typeid(CoinsRewardModel),
         {7, 1, 7, std::nullopt}},
        {R"({"RewardType":"coins"})", typeid(CoinsRewardModel), {std::nullopt, 0, 0, std::nullopt}},
        {R"({"RewardType":"tokens","MinCount":2,"MaxCount":5,"Probability":40})",
         typeid(TokensRewardModel),
         {std::nullopt, 2, 5, 40}},
        {R"({"RewardType":"crystals","Count":null,"MaxCount":4,"Probability":0})",
         typeid(CrystalsRewardModel),
         {std::nullopt, 0, 4, 0}},
        // Keys regardless of case.
        {R"({"rewardtype":"crystals","count":3})", typeid(CrystalsRewardModel), {3, 3, 3, std::nullopt}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        auto model = Parse(std::string(R"({"SupportingRewards":[)") + c.element + "]}");
        ASSERT_TRUE(model);
        ASSERT_EQ(model->SupportingRewards.size(), 1u);
        ExpectAmount(model->SupportingRewards[0], c.type, c.expected);
    }
}

TEST(GameConfigTest, ElementsOfUnknownTypeOrChestsBecomeNone)
{
    // Five elements: a chest, a type in the wrong case, an unknown type, one without a type, and a
    // valid card. The first four convert to null but keep their places, so the card is still found
    // at index 4.
    auto model = Parse(R"({"SupportingRewards":[{"RewardType":"chest"},{"RewardType":"Coins","Count":3},)"
                       R"({"RewardType":"gems","Count":1},{"Count":1},)"
                       R"({"RewardType":"character","CharacterId":"archer","Probability":20}]})");
    ASSERT_TRUE(model);
    ASSERT_EQ(model->SupportingRewards.size(), 5u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(model->SupportingRewards[static_cast<std::size_t>(i)], nullptr) << i;
    }
    const auto* card = dynamic_cast<const CharacterCardRewardModel*>(model->SupportingRewards[4].get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->CharacterId(), "archer");
    EXPECT_EQ(card->Probability(), 20);
}

TEST(GameConfigTest, StarRoadRewardsAreFixedAndSure)
{
    // On the road an amount reward is fixed: Count overrides both bounds and the probability
    // becomes 100. The second level shows it, where the bounds 1 and 99 give way to 40.
    auto model = Parse(R"({"StarRoadLevels":[
        {"StarCount":0,"Reward":{"RewardType":"crystals","Count":3}},
        {"StarCount":5,"Reward":{"RewardType":"coins","Count":40,"MinCount":1,"MaxCount":99}},
        {"StarCount":9,"Reward":{"RewardType":"tokens"}},
        {"StarCount":12,"Reward":{"RewardType":"chest","Icon":"smallChest","Items":[
            {"RewardType":"coins","Count":10},{"RewardType":"chest"},{"RewardType":"character","CharacterId":"caster","Probability":50}]}},
        {"StarCount":20,"Reward":{"RewardType":"character","CharacterId":"archer"}},
        {"StarCount":30,"Reward":{"RewardType":"Tokens","Count":3}},
        {"StarCount":40}
    ]})");
    ASSERT_TRUE(model);
    const auto& levels = model->StarRoadLevels;
    ASSERT_EQ(levels.size(), 7u);
    EXPECT_EQ(levels[3].StarCount, 12);
    ExpectAmount(levels[0].Reward, typeid(CrystalsRewardModel), {3, 3, 3, 100});
    ExpectAmount(levels[1].Reward, typeid(CoinsRewardModel), {40, 40, 40, 100});
    // With no Count given, the road stores a count of 0 rather than leaving it empty, unlike the
    // same kind of element in the supporting list.
    ExpectAmount(levels[2].Reward, typeid(TokensRewardModel), {0, 0, 0, 100});

    const auto* chest = dynamic_cast<const ChestRewardModel*>(levels[3].Reward.get());
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->Probability(), 100);
    EXPECT_EQ(chest->Icon(), std::optional<std::string>("smallChest"));
    ASSERT_EQ(chest->Items().size(), 3u);
    // Items inside a chest convert as ordinary elements: the coins are not given a probability of
    // 100, and the hero card keeps its 50.
    ExpectAmount(chest->Items()[0], typeid(CoinsRewardModel), {10, 10, 10, std::nullopt});
    EXPECT_EQ(chest->Items()[1], nullptr) << "a chest holds no chest";
    EXPECT_EQ(chest->Items()[2]->Probability(), 50);

    const auto* card = dynamic_cast<const CharacterCardRewardModel*>(levels[4].Reward.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->CharacterId(), "archer");
    // A hero card on the road does not get the probability of 100 that amounts and chests get; it
    // stays empty when the text has none.
    EXPECT_EQ(card->Probability(), std::nullopt);
    EXPECT_EQ(card->Icon(), std::nullopt);

    EXPECT_EQ(levels[5].Reward, nullptr) << "reward types are case-sensitive";
    EXPECT_EQ(levels[6].Reward, nullptr) << "a level without a reward";
}

TEST(GameConfigTest, ScalarsAreCopiedAndAbsentOnesAreZero)
{
    // The unknown key is skipped without an error, while StarsLoseCount and both reward lists are
    // left out to show their defaults.
    auto model = Parse(
        R"({"MaxEnergy":30,"StarBadgeSessionEnergyCost":5,"StarsCollectingBonus":[1,2,4],"Unknown":true})");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->MaxEnergy, 30);
    EXPECT_EQ(model->StarBadgeSessionEnergyCost, 5);
    EXPECT_EQ(model->StarsCollectingBonus, (std::vector<std::int32_t>{1, 2, 4}));
    EXPECT_EQ(model->StarsLoseCount, 0);
    EXPECT_TRUE(model->StarRoadLevels.empty());
    EXPECT_TRUE(model->SupportingRewards.empty());
}

TEST(GameConfigTest, BrokenConfigurationTextNamesTheFileAndThePlace)
{
    struct Case
    {
        const char* text;
        const char* fragment;
    };
    // A fragment holds the file name handed to the parser, a slash-separated path to the fault and
    // the reason. A fault of the whole text has the path "/". List elements are counted from 0, so
    // the second level is /StarRoadLevels/1, and its 5000000000 is above the 32-bit limit of
    // 2147483647.
    const Case cases[] = {
        {R"({"MaxEnergy":30,)", "configuration.json: /: invalid JSON"},
        {"[]", "configuration.json: /: the configuration must be a JSON object"},
        {R"({"MaxEnergy":"full"})", "configuration.json: /MaxEnergy: expected an integer"},
        {R"({"StarRoadLevels":[{"StarCount":1},{"StarCount":5000000000}]})",
         "configuration.json: /StarRoadLevels/1/StarCount: expected a 32-bit integer"},
        {R"({"SupportingRewards":{"RewardType":"coins"}})",
         "configuration.json: /SupportingRewards: expected an array"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_EQ(ParseGameConfig(c.text, "configuration.json", &error), nullptr);
        EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    }
}

TEST(GameConfigTest, NegativeAmountsThatWouldWriteImpossibleProgressAreErrorsAtTheirPlace)
{
    struct Case
    {
        const char* text;
        const char* path; // nullptr: accepted
        // The offending number as the message prints it; null together with path when the text is
        // accepted.
        const char* found;
    };
    // The path repeats a key as the text spells it, so maxenergy and reward stay in lower case,
    // and it leads down into the items of a chest.
    const Case cases[] = {
        {R"({"MaxEnergy":-5})", "/MaxEnergy", "-5"},
        {R"({"maxenergy":-1})", "/maxenergy", "-1"},
        {R"({"StarsLoseCount":-3})", "/StarsLoseCount", "-3"},
        {R"({"StarsCollectingBonus":[1,-2,3]})", "/StarsCollectingBonus/1", "-2"},
        {R"({"StarRoadLevels":[{"StarCount":0},{"StarCount":5,"Reward":{"RewardType":"crystals","Count":-100}}]})",
         "/StarRoadLevels/1/Reward/Count", "-100"},
        {R"({"StarRoadLevels":[{"StarCount":5,"reward":{"RewardType":"chest","Items":[)"
         R"({"RewardType":"coins","Count":1},{"RewardType":"tokens","MinCount":-1,"MaxCount":5}]}}]})",
         "/StarRoadLevels/0/reward/Items/1/MinCount", "-1"},
        {R"({"SupportingRewards":[{"RewardType":"coins","MinCount":0,"MaxCount":-4}]})",
         "/SupportingRewards/0/MaxCount", "-4"},
        {R"({"SupportingRewards":[{"RewardType":"crystals","Count":-5,"Probability":30}]})",
         "/SupportingRewards/0/Count", "-5"},
        // Nothing here is an amount the game adds to progress.
        {R"({"MaxEnergy":0,"StarBadgeSessionEnergyCost":-5,"StarRoadLevels":[{"StarCount":-10}]})", nullptr,
         nullptr},
        {R"({"SupportingRewards":[{"RewardType":"coins","Count":3,"Probability":-20}]})", nullptr, nullptr},
        // Unknown types still become none, whatever their counts; a card has no amount.
        {R"({"SupportingRewards":[{"RewardType":"gems","Count":-1},{"RewardType":"chest","Count":-1}],)"
         R"("StarRoadLevels":[{"Reward":{"RewardType":"Coins","Count":-1}},)"
         R"({"Reward":{"RewardType":"character","CharacterId":"archer","Count":-1}}]})",
         nullptr, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string error;
        auto model = ParseGameConfig(c.text, "configuration.json", &error);
        if (c.path)
        {
            EXPECT_EQ(model, nullptr);
            EXPECT_EQ(error, std::string("configuration.json: ") + c.path + ": must not be negative, found " +
                                 c.found);
        }
        else
        {
            EXPECT_NE(model, nullptr) << error;
        }
    }
}

TEST(GameConfigTest, LoadingFromAWorldReportsAMissingResource)
{
    testsupport::TempDir empty;
    engine::World world(engine::WorldSettings{.assetDir = empty.Path()});
    std::string error;
    EXPECT_EQ(LoadGameConfig(world, &error), nullptr);
    EXPECT_NE(error.find("\"configuration\""), std::string::npos) << error;
    EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

// The configuration the game ships with.
class ShippedConfigurationTest : public testing::Test
{
  protected:
    // A failed assertion here makes googletest skip the test body, so the tests can use model_
    // without checking it for null.
    void SetUp() override
    {
        std::string error;
        model_ = LoadGameConfig(world_, &error);
        ASSERT_TRUE(model_) << error;
    }

    engine::World world_{engine::WorldSettings{.assetDir = engine::DefaultAssetDir()}};
    std::shared_ptr<const GameConfigModel> model_;
};

TEST_F(ShippedConfigurationTest, HasEnergyABonusForEveryBadgeCountAndALoss)
{
    EXPECT_GT(model_->MaxEnergy, 0);
    EXPECT_EQ(model_->StarsCollectingBonus.size(), 10u) << "maps hold up to 10 badges";
    for (std::int32_t bonus : model_->StarsCollectingBonus)
    {
        EXPECT_GE(bonus, 0);
    }
    // Equal neighbours pass is_sorted, so the bonus may stay level but must not drop from one
    // entry to the next.
    EXPECT_TRUE(std::is_sorted(model_->StarsCollectingBonus.begin(), model_->StarsCollectingBonus.end()));
    EXPECT_GT(model_->StarsLoseCount, 0);
    EXPECT_FALSE(model_->SupportingRewards.empty());
    for (const RewardModelPtr& reward : model_->SupportingRewards)
    {
        EXPECT_TRUE(reward) << "every supporting reward has a known type";
    }
}

TEST_F(ShippedConfigurationTest, TheStarRoadUsesEveryRewardTypeAndNamesCatalogueHeroes)
{
    auto catalogue =
        world_.Assets().DataOf<CharacterListData>(std::string(CharacterListData::DefaultAssetName));
    ASSERT_TRUE(catalogue);
    ASSERT_EQ(catalogue->Characters.size(), 3u);

    const auto& levels = model_->StarRoadLevels;
    ASSERT_GE(levels.size(), 10u);
    // Sets ignore repeats, so several levels may give the same type or hero; the checks after the
    // loop compare which ones occur.
    std::set<std::string> types;
    std::set<std::string> cards;
    bool chestWithChance = false;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        SCOPED_TRACE("level " + std::to_string(i));
        ASSERT_TRUE(levels[i].Reward);
        // The first level has no predecessor. From the second on, an equal star count fails as
        // well, because the comparison is strict.
        if (i > 0)
        {
            EXPECT_GT(levels[i].StarCount, levels[i - 1].StarCount) << "the road rises";
        }
        types.insert(levels[i].Reward->RewardType());
        if (const auto* card = dynamic_cast<const CharacterCardRewardModel*>(levels[i].Reward.get()))
        {
            EXPECT_TRUE(catalogue->Find(card->CharacterId())) << card->CharacterId();
            cards.insert(card->CharacterId());
        }
        if (const auto* chest = dynamic_cast<const ChestRewardModel*>(levels[i].Reward.get()))
        {
            EXPECT_EQ(chest->Icon(), std::optional<std::string>("smallChest"));
            for (const RewardModelPtr& item : chest->Items())
            {
                ASSERT_TRUE(item);
                // An item without a probability does not count as a chance, and neither does 100;
                // one item below 100 in some chest is enough.
                chestWithChance = chestWithChance || (item->Probability() && *item->Probability() < 100);
            }
        }
    }
    EXPECT_EQ(types, (std::set<std::string>{"coins", "crystals", "tokens", "chest", "character"}));
    EXPECT_TRUE(chestWithChance);
    // Exactly the second and third catalogue heroes have cards on the road, so a card for the
    // first one fails here. The size check above makes both indices valid.
    EXPECT_EQ(cards, (std::set<std::string>{catalogue->Characters[1]->Id, catalogue->Characters[2]->Id}));
}

} // namespace
} // namespace game::test
