/*
 * Opens the lobby with chosen star-road levels and stored progress, clicks the popup open as a
 * player would, and reads back what its rows show. Most tests call Open, then OpenPopup, then
 * compare Views with the expected rows; the shipped configuration is started by hand instead.
 * After that they change the store directly and expect the marks, the slider and the scroll
 * position to follow while the popup stays open.
 */
#include "StartupTestSupport.h"

#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"
#include "game/progress/StarRoadLevelPanel.h"
#include "game/progress/StarRoadPopup.h"

#include "engine/input/UiDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace game;
using game::test::GameDevice;

namespace
{

// Both paths must match the object names in the lobby scene. The helpers below use the result of
// the lookup without checking it, so renaming an object there means changing the path here.
constexpr const char* kPopup = "Canvas/StarRoadPopup";
constexpr const char* kContent = "Canvas/StarRoadPopup/Window/List/Content";

// Three levels, one of each kind the popup draws differently.
const std::string kThreeLevels = R"({
  "MaxEnergy": 30,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": 100}},
    {"StarCount": 10, "Reward": {"RewardType": "character", "CharacterId": "archer"}},
    {"StarCount": 25, "Reward": {"RewardType": "chest", "Icon": "smallChest",
                                 "Items": [{"RewardType": "coins", "Count": 10}]}}
  ]
})";

// The other kinds, and the odd cases: a hero the catalogue lacks, a chest without an icon, a type the
// game does not know.
const std::string kOtherKinds = R"({
  "MaxEnergy": 30,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "tokens", "Count": 5}},
    {"StarCount": 5, "Reward": {"RewardType": "crystals", "Count": 3}},
    {"StarCount": 10, "Reward": {"RewardType": "character", "CharacterId": "ghost"}},
    {"StarCount": 20, "Reward": {"RewardType": "chest", "Items": []}},
    {"StarCount": 30, "Reward": {"RewardType": "gems", "Count": 4}},
    {"StarCount": 40}
  ]
})";

// What a player can see of one row, held as plain values so that whole lists of rows can be
// compared in one step.
struct RowView
{
    std::string level;
    std::string stars;
    std::string rewardCount;
    std::optional<std::string> picture; // none: the icon is hidden
    bool received;

    bool operator==(const RowView&) const = default;
};

// GoogleTest prints rows with this when a comparison fails. It has to stay in the namespace of
// RowView to be found.
std::ostream& operator<<(std::ostream& out, const RowView& row)
{
    return out << "{level " << row.level << ", stars " << row.stars << ", count \"" << row.rewardCount
               << "\", picture " << row.picture.value_or("(none)") << ", received " << row.received << "}";
}

class StarRoadPopupTest : public ::testing::Test
{
  protected:
    // Opens the lobby of a device whose stored progress is `progress`.
    void Open(const std::string& configuration, const std::string& progress)
    {
        // Meant to be called once per test: assigning the device frees the previous one, which a
        // world from an earlier call would still be using.
        device = GameDevice::WithConfiguration(configuration);
        // The progress has to be stored before startup, because the store reads it while the lobby
        // is being opened.
        device->Prefs().SetString(GameStateService::ProgressKey, progress);
        world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(RunStartup(*world), 0);
        world->RunFrames(1);
        store = world->FindFirst<GameStateService>();
        ASSERT_NE(store, nullptr);
    }

    void OpenPopup()
    {
        // The popup is opened through its button and not by activating the object, so the button's
        // wiring is tested as well. The frame afterwards gives the popup time to come up.
        engine::UiDriver ui(*world);
        ASSERT_TRUE(ui.Click("Canvas/Menu/Content/Home/StarRoadButton"));
        world->RunFrames(1);
        ASSERT_TRUE(world->FindByPath(kPopup)->ActiveInHierarchy());
    }

    StarRoadPopup& Popup() const { return *world->FindByPath(kPopup)->GetComponent<StarRoadPopup>(); }

    // The built rows, top to bottom.
    std::vector<StarRoadLevelPanel*> Rows() const
    {
        std::vector<StarRoadLevelPanel*> rows;
        for (engine::Transform* child : world->FindByPath(kContent)->GetTransform().Children())
        {
            auto* row = child->Object().GetComponent<StarRoadLevelPanel>();
            // The content also holds children that are not level rows, and the template must not
            // be counted as one. Both are skipped here, so the result is only what the popup
            // built.
            if (row && row != Popup().starRoadLevelPanelTemplate.Get())
            {
                rows.push_back(row);
            }
        }
        return rows;
    }

    static RowView View(const StarRoadLevelPanel& row)
    {
        const engine::Image& icon = *row.RewardIcon;
        // A disabled icon counts as no picture, whatever picture id it may still hold.
        return RowView{row.LevelLabel->text, row.RequiredStarsCountLabel->text, row.RewardCountLabel->text,
                       icon.Enabled() ? std::optional<std::string>(icon.picture) : std::nullopt,
                       row.ReceivedFlag->ActiveSelf()};
    }

    std::vector<RowView> Views() const
    {
        std::vector<RowView> views;
        for (StarRoadLevelPanel* row : Rows())
        {
            views.push_back(View(*row));
        }
        return views;
    }

    // The world is made from the device and must be destroyed before it, which this order ensures.
    // The store pointer is valid only while that world's lobby is loaded.
    std::unique_ptr<GameDevice> device;
    std::unique_ptr<engine::World> world;
    GameStateService* store = nullptr;
};

// Stored indices start at 0 while the labels start at 1, so the received levels 0 and 1 are the
// rows labelled 1 and 2. A count is shown for the coins only; the hero and the chest leave it
// empty.
TEST_F(StarRoadPopupTest, BuildsOneRowPerLevelInFallingOrderAfterTheFirstTwoChildren)
{
    Open(kThreeLevels, R"({"TotalStarCount": 12, "StarRoadReceivedRewards": [0, 1]})");
    EXPECT_TRUE(Rows().empty()) << "rows are built at the popup's first activation";
    OpenPopup();

    EXPECT_EQ(Views(), (std::vector<RowView>{
                           {"3", "25", "", "chest", false},
                           {"2", "10", "", "hero_archer", true},
                           {"1", "0", "100", "coin", true},
                       }));
    const auto& children = world->FindByPath(kContent)->GetTransform().Children();
    // Three rows and three other children. Index 2 is the topmost row, so two of the others stand
    // before the rows.
    ASSERT_EQ(children.size(), 6u);
    EXPECT_EQ(children[2]->Object().GetComponent<StarRoadLevelPanel>(), Rows().front());
    EXPECT_FALSE(Popup().starRoadLevelPanelTemplate->Object().ActiveSelf())
        << "the template row is hidden again";

    // Closed and shown again: the same rows, not a second set.
    ASSERT_TRUE(engine::UiDriver(*world).Click("Canvas/StarRoadPopup/Window/CloseButton"));
    EXPECT_FALSE(world->FindByPath(kPopup)->ActiveSelf());
    OpenPopup();
    EXPECT_EQ(Rows().size(), 3u);
}

// Each level ends up in a row, even where nothing suits it. The unknown type shows neither a
// picture nor its count of 4, while tokens and crystals show both.
TEST_F(StarRoadPopupTest, ShowsEveryRewardKindAndNoPictureWhereNoneFits)
{
    // Below every level, so the lobby's grant on opening marks none of them.
    Open(kOtherKinds, R"({"TotalStarCount": -1})");
    OpenPopup();

    const std::vector<RowView> expected{
        {"6", "40", "", std::nullopt, false}, // no reward at all: left as the template row has it
        {"5", "30", "", std::nullopt, false}, // unknown type: the same
        {"4", "20", "", std::nullopt, false}, // chest without an icon asks for "chest", which has none
        {"3", "10", "", std::nullopt, false}, // hero missing from the catalogue
        {"2", "5", "3", "crystal", false},    {"1", "0", "5", "token", false},
    };
    EXPECT_EQ(Views(), expected);
}

TEST_F(StarRoadPopupTest, AGrantedLevelShowsItsMarkWithoutReopening)
{
    // Below every level: nothing is due when the lobby opens, the marks change only by hand.
    Open(kThreeLevels, R"({"TotalStarCount": -1, "StarRoadReceivedRewards": [0]})");
    OpenPopup();
    ASSERT_EQ(Rows().size(), 3u);
    // Rows run from the highest level down, so index i is at row n - 1 - i. With three levels,
    // index 1 is in the middle and index 2 is at the top.
    StarRoadLevelPanel* level1 = Rows()[1];
    StarRoadLevelPanel* level2 = Rows()[0];
    EXPECT_FALSE(level1->ReceivedFlag->ActiveSelf());

    // Marking needs no stars and no frame has to pass: the row reacts during the call. The other
    // row is checked too, since a mark must only reach its own level.
    store->MarkStarRoadRewardAsReceived(2);
    EXPECT_TRUE(level2->ReceivedFlag->ActiveSelf()) << "at once, inside the notification";
    EXPECT_FALSE(level1->ReceivedFlag->ActiveSelf());

    store->MarkStarRoadRewardAsReceived(1);
    EXPECT_TRUE(level1->ReceivedFlag->ActiveSelf());
}

// One change of the star total, with the level and the scroll position it should lead to.
struct ScrollCase
{
    int totalStars;
    int currentLevel;
    float rowsScrolled; // how far the list is moved up, in rows
};

TEST_F(StarRoadPopupTest, TheSliderAndTheScrollFollowTheCurrentLevel)
{
    Open(kThreeLevels, R"({"TotalStarCount": -3})");
    OpenPopup();
    const engine::Slider& slider = *Popup().progressSlider;
    engine::RectTransform& content = *Popup().content;
    const float h = Popup()
                        .starRoadLevelPanelTemplate->Object()
                        .GetComponent<engine::RectTransform>()
                        ->CanvasRect()
                        .height;
    // With a height of 0 all expected positions would be 0 and the cases below could not be told
    // apart.
    ASSERT_GT(h, 0.0f);
    // The slider counts levels, not stars, so its maximum is the number of levels.
    EXPECT_EQ(slider.MaxValue(), 3.0f);

    // n = 3: moved up by h * (n - level) - 2h. Each case starts from the one before.
    const ScrollCase cases[] = {{0, 1, 0.0f}, {1, 1, 0.0f}, {12, 2, -1.0f}, {25, 3, -2.0f}, {-3, 0, 1.0f}};
    for (const ScrollCase& c : cases)
    {
        SCOPED_TRACE(c.totalStars);
        // No case leads to this position, so it shows both a scroll that did not happen and, for 1
        // star, that the list was left alone.
        content.anchoredPosition.y = 1234.0f; // wherever the player left it
        store->TotalStarCount().Set(c.totalStars);
        ASSERT_EQ(store->StarRoadCurrentLevel().Value(), c.currentLevel);
        EXPECT_EQ(slider.Value(), static_cast<float>(c.currentLevel));
        if (c.totalStars != 1)
        {
            // The position is negated because the table counts upward movement. For 12 stars the
            // level is 2, so 3 * h - 2 * h - 2 * h gives -h, and y must end at h.
            EXPECT_FLOAT_EQ(-content.anchoredPosition.y, c.rowsScrolled * h);
        }
        else
        {
            EXPECT_EQ(content.anchoredPosition.y, 1234.0f) << "same level: no scroll";
        }
    }
}

// Uses the configuration that comes with the game, so the expected row count is read from it and
// not written down here. The labels at both ends confirm the falling order for a road of any
// length.
TEST_F(StarRoadPopupTest, TheShippedRoadBuildsAndTheListStaysInsideItsView)
{
    device = std::make_unique<GameDevice>();
    world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(RunStartup(*world), 0);
    world->RunFrames(1);
    store = world->FindFirst<GameStateService>();
    OpenPopup();
    const size_t levels = store->Config().StarRoadLevels.size();
    ASSERT_GT(levels, 3u);
    EXPECT_EQ(Rows().size(), levels);
    EXPECT_EQ(Rows().back()->LevelLabel->text, "1");
    EXPECT_EQ(Rows().front()->LevelLabel->text, std::to_string(levels));

    // Whatever the level, after the layout the list is scrolled no further than its ends.
    for (int stars : {0, 60, 1000})
    {
        store->TotalStarCount().Set(stars);
        // The position set by the level change is only brought within the list's ends by the
        // layout, which needs a frame.
        world->RunFrames(1);
        const engine::UiRect view = world->FindByPath("Canvas/StarRoadPopup/Window/List")
                                        ->GetComponent<engine::RectTransform>()
                                        ->CanvasRect();
        const engine::UiRect list = Popup().content->CanvasRect();
        // Canvas coordinates grow downward: the list must begin at or above the top of its view
        // and end at or below the bottom, so no gap opens at either end. The 0.01 allows for
        // rounding.
        EXPECT_LE(list.Top(), view.Top() + 0.01f);
        EXPECT_GE(list.Bottom(), view.Bottom() - 0.01f);
    }
}

} // namespace
