// The supporting chest as the results offer it: what each reward display shows, which rewards are
// displayed, and a claim that grants every reward once, stores its moment and closes the chest.
#include "ResultsTestSupport.h"

#include "game/match/RewardInfo.h"
#include "game/progress/CharacterListData.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/RewardConfig.h"
#include "game/progress/RewardItemConfig.h"
#include "game/progress/RewardModelFactory.h"
#include "game/progress/RewardService.h"

#include "engine/scene/AssetStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace game::test
{
namespace
{

constexpr const char* kReward1 = "Canvas/SupportingChestPopup/Panel/Reward1";
constexpr const char* kReward2 = "Canvas/SupportingChestPopup/Panel/Reward2";

// Plays a match to the results and waits for the chest's offer.
void OpenChest(ResultsDevice& device)
{
    device.Open();
    ASSERT_TRUE(device.RunToResults());
    // The offer is not expected at once: time runs a little past one second before exactly one
    // popup must be on the canvas.
    device.world->RunFor(1.05);
    ASSERT_EQ(device.OnCanvas("SupportingChestPopup"), 1);
}

// Both pointers are dereferenced unchecked, so call this only after OpenChest has put the popup on
// the canvas.
SupportingChestPopup& Chest(const ResultsDevice& device)
{
    return *device.world->FindByPath("Canvas/SupportingChestPopup")->GetComponent<SupportingChestPopup>();
}

// A hero missing from the catalogue, or a missing catalogue, gives a marker text instead of an
// empty string, because an empty picture has its own meaning in the cases below.
std::string Portrait(engine::World& world, const std::string& heroId)
{
    const CharacterListData* catalogue = world.Assets().DataOf<CharacterListData>("CharacterList").Get();
    const CharacterData* hero = catalogue ? catalogue->Find(heroId) : nullptr;
    return hero ? hero->Icon : "(no hero)";
}

TEST(SupportingChestPopupTest, EachRewardShowsItsAmountAndPictureAndANoneRewardIsHidden)
{
    ResultsDevice device;
    OpenChest(device);
    // One display is initialised again for every case, so each Init must also undo the last one:
    // the chest without a picture hides the icon and the hero after it must bring the icon back.
    RewardInfo& display = *device.world->FindByPath(kReward1)->GetComponent<RewardInfo>();
    const engine::Image& icon =
        *device.world->FindByPath(std::string(kReward1) + "/Icon")->GetComponent<engine::Image>();
    const std::string archer = Portrait(*device.world, "archer");
    ASSERT_NE(archer, "(no hero)");

    struct Case
    {
        const char* name;
        RewardModelPtr reward;
        const char* count;
        std::string picture; // empty: no picture, the icon hidden
    };
    // The upper end of a range is exclusive: 5 to 10 can draw 9 at most and shows "5 - 9", while 1
    // to 4 shows "1 - 3". A range with one possible amount shows that single number, and a fixed
    // count wins over whatever range stands beside it.
    const Case cases[] = {
        {"coins, up to the largest amount a claim can draw",
         RewardModelFromItem({.RewardType = "coins", .MinCount = 5, .MaxCount = 10}), "5 - 9", "coin"},
        {"coins with a fixed count", RewardModelFromItem({.RewardType = "coins", .Count = 8}), "8", "coin"},
        {"a fixed count beside a range: the count is what a claim grants",
         RewardModelFromItem({.RewardType = "coins", .MinCount = 1, .Count = 7}), "7", "coin"},
        {"tokens with a fixed count beside a range",
         RewardModelFromItem({.RewardType = "tokens", .MinCount = 1, .MaxCount = 20, .Count = 7}), "7", "token"},
        {"an empty range grants its lower end",
         RewardModelFromItem({.RewardType = "coins", .MinCount = 9, .MaxCount = 9}), "9", "coin"},
        {"no amount at all", RewardModelFromItem({.RewardType = "coins"}), "0", "coin"},
        {"tokens", RewardModelFromItem({.RewardType = "tokens", .MinCount = 2, .MaxCount = 5}), "2 - 4",
         "token"},
        {"crystals", RewardModelFromItem({.RewardType = "crystals", .Count = 7}), "7", "crystal"},
        {"crystals drawn from a range",
         RewardModelFromItem({.RewardType = "crystals", .MinCount = 1, .MaxCount = 4}), "1 - 3", "crystal"},
        {"a chest", RewardModelFromLevel({.RewardType = "chest", .Icon = "smallChest"}), "", "chest"},
        {"a chest without a picture id", RewardModelFromLevel({.RewardType = "chest"}), "", ""},
        {"a hero", RewardModelFromItem({.RewardType = "character", .CharacterId = "archer"}), "", archer},
        {"a hero the catalogue lacks",
         RewardModelFromItem({.RewardType = "character", .CharacterId = "bard"}), "", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.reward);
        display.Init(*device.store, c.reward);
        EXPECT_TRUE(device.Shown(kReward1));
        EXPECT_EQ(device.Label(std::string(kReward1) + "/Count"), c.count);
        EXPECT_EQ(icon.Enabled(), !c.picture.empty());
        if (!c.picture.empty())
        {
            EXPECT_EQ(icon.picture, c.picture);
        }
    }

    // A type the configuration does not know is no reward at all.
    const RewardModelPtr none = RewardModelFromItem({.RewardType = "gems", .Count = 3});
    // The factory returns a null model for an unknown type, and Init must accept that null by
    // hiding the whole display, which the last case had left visible.
    ASSERT_FALSE(none);
    display.Init(*device.store, none);
    EXPECT_FALSE(device.Shown(kReward1));
}

TEST(SupportingChestPopupTest, TheFirstAndLastRewardsAreShownAndAClaimGrantsEveryOneOnce)
{
    struct Case
    {
        const char* name;
        const char* rewards;
        bool secondShown;
        const char* first;
        const char* second;
        int32_t coins, crystals, tokens; // granted
    };
    // With three rewards the displays show the first, 10 coins, and the last, 3 tokens; the 4
    // crystals between them are not displayed but still have to be granted. In the unknown type
    // case the first slot is the none reward, so only the second shows.
    const Case cases[] = {
        {"one reward", R"([{"RewardType": "coins", "Count": 10}])", false, "10", "", 10, 0, 0},
        {"three rewards",
         R"([{"RewardType": "coins", "Count": 10}, {"RewardType": "crystals", "Count": 4},
             {"RewardType": "tokens", "Count": 3}])",
         true, "10", "3", 10, 4, 3},
        {"an unknown type among them",
         R"([{"RewardType": "gems", "Count": 9}, {"RewardType": "crystals", "Count": 4}])", true, "", "4", 0,
         4, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string config = kResultsConfig;
        const std::string from = R"([{"RewardType": "coins", "MinCount": 50, "MaxCount": 151}])";
        // The text to replace has to match the support configuration exactly. If it is not found,
        // find gives npos and replace throws std::out_of_range, so the case fails instead of
        // running with the default rewards.
        config.replace(config.find(from), from.size(), c.rewards);
        ResultsDevice device(config);
        // Starting amounts other than zero tell adding from overwriting: 10 coins granted must end
        // at 110, not 10. They are stored before OpenChest plays the match, and the one hero
        // listed is the one whose tokens are checked.
        device.device->Prefs().SetString(
            GameStateService::ProgressKey,
            R"({"Coins": 100, "Crystals": 1, "CharactersProgress": [{"Id": "warrior", "TokensCount": 2}]})");
        OpenChest(device);

        EXPECT_EQ(device.Shown(kReward1), std::string(c.first) != "") << "a none reward hides its display";
        if (device.Shown(kReward1))
        {
            EXPECT_EQ(device.Label(std::string(kReward1) + "/Count"), c.first);
        }
        EXPECT_EQ(device.Shown(kReward2), c.secondShown);
        if (c.secondShown)
        {
            EXPECT_EQ(device.Label(std::string(kReward2) + "/Count"), c.second);
        }

        // Moving the clock after the offer separates the two moments: a claim that stored the time
        // of the offer would miss the expected Day0() plus five minutes.
        device.world->GetSystem<LocalClock>()->Advance(std::chrono::minutes(5));
        // Taken before the click, because the second Claim has to reach the same component after
        // the first has closed the popup.
        SupportingChestPopup& chest = Chest(device);
        ASSERT_TRUE(device.Click("Canvas/SupportingChestPopup/Panel/Claim"));
        chest.Claim(); // a second tap within the same frame
        EXPECT_FALSE(device.Shown("Canvas/SupportingChestPopup")) << "closed";

        // For three rewards this means 110 coins, 5 crystals and 5 tokens; a second grant would
        // give 120, 9 and 8.
        const nlohmann::json stored = device.Stored();
        EXPECT_EQ(stored["Coins"], 100 + c.coins);
        EXPECT_EQ(stored["Crystals"], 1 + c.crystals);
        EXPECT_EQ(stored["CharactersProgress"][0]["TokensCount"], 2 + c.tokens);
        ASSERT_TRUE(stored["LastSupportedRewardClaim"].is_string()) << stored.dump();
        EXPECT_EQ(ParseDateTime(stored["LastSupportedRewardClaim"].get<std::string>()),
                  Day0() + std::chrono::minutes(5));
        EXPECT_EQ(device.store->Coins().Value(), 100 + c.coins) << "nothing more in memory either";
    }
}

// What the display shows is what claims grant: over many claims every grant lies within the shown
// amounts and both ends are reached. The configuration's own examples and the shipped supporting rewards
// (their chances left out, so every claim grants).
TEST(SupportingChestPopupTest, ClaimsGrantExactlyTheAmountsTheDisplayShows)
{
    ResultsDevice device;
    OpenChest(device);
    RewardInfo& display = *device.world->FindByPath(kReward1)->GetComponent<RewardInfo>();

    // The last two entries pin the precedence and the floor: a fixed count beside a lower bound
    // must grant 7 each time, and coins without any amount must grant 0.
    std::vector<RewardItemConfig> rewards = {
        {.RewardType = "coins", .MinCount = 5, .MaxCount = 10},
        {.RewardType = "coins", .Count = 7},
        {.RewardType = "coins", .MinCount = 1, .Count = 7},
        {.RewardType = "coins"},
    };
    std::ifstream file(std::filesystem::path(STARBADGE_ASSET_DIR) / "resources/configuration.json");
    const nlohmann::json shipped = nlohmann::json::parse(file);
    // Without this an empty list would let the test pass on the four examples alone.
    ASSERT_FALSE(shipped["SupportingRewards"].empty());
    for (const nlohmann::json& item : shipped["SupportingRewards"])
    {
        RewardItemConfig config{.RewardType = item["RewardType"].get<std::string>()};
        for (auto [key, field] : {std::pair{"MinCount", &RewardItemConfig::MinCount},
                                  {"MaxCount", &RewardItemConfig::MaxCount}, {"Count", &RewardItemConfig::Count}})
        {
            if (item.contains(key))
            {
                config.*field = item[key].get<std::int32_t>();
            }
        }
        rewards.push_back(config);
    }

    // Reads the current holding for a reward type. Tokens are summed over all heroes, so the
    // caller sees a grant whichever hero receives it; any type other than coins and crystals is
    // counted as tokens.
    auto held = [&](const std::string& type) -> std::int64_t {
        if (type == "coins")
        {
            return device.store->Coins().Value();
        }
        if (type == "crystals")
        {
            return device.store->Crystals().Value();
        }
        std::int64_t tokens = 0;
        for (const CharacterGameStatePtr& hero : std::as_const(*device.store).CharacterGameStates())
        {
            tokens += hero->TokensCount().Value();
        }
        return tokens;
    };
    for (const RewardItemConfig& config : rewards)
    {
        const std::string described = nlohmann::json{{"type", config.RewardType},
                                                      {"min", config.MinCount.value_or(-1)},
                                                      {"max", config.MaxCount.value_or(-1)},
                                                      {"count", config.Count.value_or(-1)}}
                                          .dump();
        SCOPED_TRACE(described);
        const RewardModelPtr reward = RewardModelFromItem(config);
        ASSERT_TRUE(reward);
        display.Init(*device.store, reward);
        const std::string shown = device.Label(std::string(kReward1) + "/Count");
        std::int64_t lowest = 0;
        std::int64_t highest = 0;
        // The separator is searched with its spaces and skipped as three characters: in "5 - 9" it
        // is found at 1, giving "5" before it and "9" from position 4. A label without it is a
        // single amount, which is then both ends.
        if (const size_t dash = shown.find(" - "); dash != std::string::npos)
        {
            lowest = std::stoll(shown.substr(0, dash));
            highest = std::stoll(shown.substr(dash + 3));
            EXPECT_LT(lowest, highest) << "a range that is one amount shows as that amount";
        }
        else
        {
            lowest = highest = std::stoll(shown);
        }
        std::int64_t least = INT64_MAX;
        std::int64_t most = INT64_MIN;
        // Both ends must turn up by chance, so the count has to be large against the range. With
        // even draws from the 5 amounts of 5 to 9, missing one end throughout has odds of 0.8 to
        // the power 2000; a much wider range would need more claims.
        for (int claim = 0; claim < 2000; ++claim)
        {
            const std::int64_t before = held(config.RewardType);
            RewardService::AddReward(*device.store, reward);
            const std::int64_t grant = held(config.RewardType) - before;
            least = std::min(least, grant);
            most = std::max(most, grant);
        }
        // Equality at both ends rules out grants outside the label as well as amounts shown but
        // not granted.
        EXPECT_EQ(least, lowest) << "shown \"" << shown << "\"";
        EXPECT_EQ(most, highest) << "shown \"" << shown << "\"";
    }
}

TEST(SupportingChestPopupTest, ClosingGrantsNothing)
{
    ResultsDevice device;
    OpenChest(device);
    // Taken with the popup already open, so the comparison covers the close click alone and not
    // what the match or the offer stored.
    const nlohmann::json offered = device.Stored();
    ASSERT_TRUE(device.Click("Canvas/SupportingChestPopup/Panel/Close"));
    EXPECT_FALSE(device.Shown("Canvas/SupportingChestPopup"));
    EXPECT_EQ(device.Stored(), offered);
    EXPECT_EQ(device.store->Coins().Value(), 0);
    EXPECT_TRUE(device.Info()->ButtonsEnabled());
}

} // namespace
} // namespace game::test
