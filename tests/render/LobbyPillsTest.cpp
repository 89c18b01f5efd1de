// The lobby's numbers with the largest values a player can hold there, laid out with the real font at the
// sizes the lobby draws them: every one stays on one line inside its pill and is still big enough to read.
#include "game/lobby/CharacterCard.h"
#include "game/lobby/CharacterInfo.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"
#include "game/progress/StarRoadLevelPanel.h"
#include "game/progress/StartupTestSupport.h"

#include "engine/input/UiDriver.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiAlignment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <string>
#include <vector>

namespace
{

// The largest numbers everywhere the lobby shows them: seven digits (shown in full), and the ends
// of what the store can hold (shown as 2.1B and -2.1B).
std::string BigRoad(const std::string& big)
{
    // The value is spliced in without quotes, so `big` must itself be a valid JSON number. Level 1
    // needs 0 stars and level 2 needs `big`, so one configuration puts the number in the energy
    // limit, both rewards and a star requirement.
    return R"({
  "MaxEnergy": )" + big + R"(,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": )" + big + R"(}},
    {"StarCount": )" + big + R"(, "Reward": {"RewardType": "crystals", "Count": )" + big + R"(}}
  ]
})";
}

std::string BigProgress(const std::string& big, const std::string& below)
{
    // Every amount takes `big` except the star total, which takes `below`: with 9999998 stars
    // against a level 2 that needs 9999999, the player stands one star short of it. The selected
    // hero carries `big` stars of its own, for the hero card.
    return R"({
  "Coins": )" + big + R"(, "Crystals": )" + big + R"(, "Energy": )" + big + R"(, "TotalStarCount": )" + below + R"(,
  "StarRoadReceivedRewards": [0],
  "CharactersProgress": [{"Id": "warrior", "StarCount": )" + big + R"(, "TokensCount": 0, "Level": 0, "HasBeenSeen": true}],
  "SelectedCharacter": "warrior"
})";
}

// One label and the shape it must stay inside. The pointers are borrowed from the world, so a Pill
// must not outlive it. Either may be null, which ExpectFits reports as a failure under `name`.
struct Pill
{
    std::string name; // for the failure message
    const engine::SceneObject* label;
    const engine::SceneObject* pill;
};

// The object must carry a RectTransform, as the result is used unchecked. Label and pill are both
// measured through here, so their edges are in the same space and can be compared directly.
engine::UiRect RectOf(const engine::SceneObject& object)
{
    return object.GetComponent<engine::RectTransform>()->CanvasRect();
}

// Lays the label's text out again with its own font size, shrink setting and alignment, then
// compares the placed glyphs with the pill. A fatal assertion leaves only this function, so a
// caller looping over several pills still goes on to the next one.
void ExpectFits(const engine::FontAtlas& font, const Pill& c, const std::string& shown)
{
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.label, nullptr);
    ASSERT_NE(c.pill, nullptr);
    const engine::TextLabel* label = c.label->GetComponent<engine::TextLabel>();
    ASSERT_NE(label, nullptr);
    // A search and not an equality, since a label may hold more than the number. Without it a
    // label still showing some short text would pass every size check below.
    ASSERT_NE(label->text.find(shown), std::string::npos) << "the case shows its largest number: " << label->text;
    const engine::UiRect box = RectOf(*c.label);
    const engine::UiRect pill = RectOf(*c.pill);

    // As the UI pass lays it out (canvas units are what it scales; the ratios are the same).
    engine::TextStyle style;
    style.size = label->fontSize;
    style.shrinkToFit = label->shrinkToFit;
    style.align = {engine::HorizontalFraction(label->alignment), engine::VerticalFraction(label->alignment)};
    // The layout is given only the box's width and height, so glyph positions come out relative to
    // the box. That is why `box.x` is added before comparing with the pill.
    const engine::TextBlock block =
        engine::LayoutText(font, {{label->text, label->color}}, style, {box.width, box.height});
    ASSERT_FALSE(block.glyphs.empty());
    EXPECT_EQ(block.lines, 1) << "on one line";
    // The bounds start inside out, so the first glyph replaces both. They mean something only
    // because an empty block has already ended the function.
    float left = 1e9f;
    float right = -1e9f;
    float height = 0.0f;
    for (const engine::PlacedGlyph& g : block.glyphs)
    {
        left = std::min(left, g.min.x);
        right = std::max(right, g.max.x);
        height = std::max(height, g.max.y - g.min.y);
    }
    EXPECT_GE(box.x + left, pill.x) << "inside the pill on the left";
    EXPECT_LE(box.x + right, pill.x + pill.width) << "inside the pill on the right";
    // Pen advances; the glyph quads above also carry the distance field's margin around the ink.
    EXPECT_LE(block.size.x, box.width + 0.5f) << "inside its own box";
    // Shrinking to fit could satisfy the width checks with tiny text, so the tallest glyph quad
    // must exceed 30% of the box: more than 12 units in a box 40 high.
    EXPECT_GT(height, 0.3f * box.height) << "still big enough to read";
}

// The numbers are kept as text because they are pasted straight into JSON. `shown` is what each
// checked label must contain once the lobby has formatted `big` or `below`.
struct BigCase
{
    const char* big;
    const char* below; // the star total, one under the second level
    const char* shown;
};

class LobbyPills : public ::testing::TestWithParam<BigCase>
{
};

TEST_P(LobbyPills, TheLargestNumbersTheStoreCanHoldFitTheirPills)
{
    std::string error;
    std::shared_ptr<const engine::FontAtlas> font =
        engine::FontAtlas::Shared(engine::FontAtlas::kDefaultFont, error);
    ASSERT_TRUE(font) << error;

    std::unique_ptr<game::test::GameDevice> device =
        game::test::GameDevice::WithConfiguration(BigRoad(GetParam().big));
    // The progress has to be stored before startup runs, so that the lobby is built from these
    // numbers.
    device->Prefs().SetString(game::GameStateService::ProgressKey, BigProgress(GetParam().big, GetParam().below));
    auto world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(game::RunStartup(*world), 0);
    world->RunFrames(1);
    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click("Canvas/Menu/Content/Home/StarRoadButton"));
    world->RunFrames(1);
    // The rectangles are read straight from the objects below, so layout is brought up to date
    // first, after the click and its frame.
    engine::Canvas::ForceUpdateAllCanvases(*world);

    auto at = [&](const std::string& path)
    { return static_cast<const engine::SceneObject*>(world->FindByPath(path)); };
    std::vector<Pill> cases = {
        {"coins", at("Canvas/TopBar/Coins/Label"), at("Canvas/TopBar/Coins")},
        {"crystals", at("Canvas/TopBar/Crystals/Label"), at("Canvas/TopBar/Crystals")},
        {"energy", at("Canvas/TopBar/Energy/Label"), at("Canvas/TopBar/Energy")},
        {"star road progress", at("Canvas/Menu/Content/Home/StarRoadButton/Progress/Label"),
         at("Canvas/Menu/Content/Home/StarRoadButton/Progress")},
    };
    const auto* card = world->FindFirst<game::CharacterCard>();
    ASSERT_NE(card, nullptr);
    // The card has no separate pill here: its own object is the boundary for the star count.
    cases.push_back({"hero card stars", &card->starsCountLabel->Object(), &card->Object()});
    size_t rows = 0;
    for (const game::StarRoadLevelPanel* row : world->FindAll<game::StarRoadLevelPanel>())
    {
        if (!row->Object().ActiveInHierarchy())
        {
            continue; // the template
        }
        ++rows;
        // Level 1 needs no stars; level 2 needs seven digits of them. Both rewards are that big.
        if (row->RequiredStarsCountLabel->text != "0")
        {
            // The first level's label reads "0" and could never contain the large number, so it is
            // left out. That leaves three cases from the two rows.
            cases.push_back({"star road row " + row->LevelLabel->text + " stars",
                             &row->RequiredStarsCountLabel->Object(), &row->Object()});
        }
        cases.push_back({"star road row " + row->LevelLabel->text + " reward",
                         &row->RewardCountLabel->Object(), &row->Object()});
    }
    // Ties the loop to the two levels in BigRoad: if no active row were found, the row checks
    // would otherwise be skipped without a failure.
    ASSERT_EQ(rows, 2u);
    for (const Pill& c : cases)
    {
        ExpectFits(*font, c, GetParam().shown);
    }
}

// A hero's level as large as the store holds: inside its round badge, and clear of the hero's name.
TEST(LobbyHeroLevel, TheLargestLevelsStayInTheirBadgeAndOffTheName)
{
    std::string error;
    std::shared_ptr<const engine::FontAtlas> font =
        engine::FontAtlas::Shared(engine::FontAtlas::kDefaultFont, error);
    ASSERT_TRUE(font) << error;
    // 99999 rounds up when shortened, 99.999 thousand becoming "100K", while 2147483646 becomes
    // "2.1B".
    for (const auto& [level, shown] : {std::pair{"99999", "100K"}, std::pair{"2147483646", "2.1B"}})
    {
        SCOPED_TRACE(shown);
        // A new device for each level keeps one pass's stored progress out of the next.
        game::test::GameDevice device;
        device.Prefs().SetString(game::GameStateService::ProgressKey,
                                 std::string(R"({"CharactersProgress": [{"Id": "warrior", "StarCount": 0, "TokensCount": 0, "Level": )") +
                                     level + R"(, "HasBeenSeen": true}], "SelectedCharacter": "warrior"})");
        auto world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
        ASSERT_EQ(game::RunStartup(*world), 0);
        world->RunFrames(1);
        engine::UiDriver ui(*world);
        ASSERT_TRUE(ui.Click("Canvas/BottomBar/HeroesTabButton"));
        world->RunFor(1.0);
        engine::Canvas::ForceUpdateAllCanvases(*world);
        const game::CharacterInfo* info = world->FindFirst<game::CharacterInfo>();
        ASSERT_NE(info, nullptr);
        ASSERT_TRUE(info->levelText && info->classNameText);
        const engine::SceneObject* label = &info->levelText->Object();
        const engine::SceneObject* name = &info->classNameText->Object();
        // The badge is taken to be the label's parent. A label without one passes null, which
        // ExpectFits turns into a failure instead of a crash.
        ExpectFits(*font, {"level badge", label, label->GetTransform().Parent() ? &label->GetTransform().Parent()->Object() : nullptr},
                   shown);
        const engine::TextLabel* text = label->GetComponent<engine::TextLabel>();
        engine::TextStyle style;
        style.size = text->fontSize;
        style.shrinkToFit = text->shrinkToFit;
        const engine::UiRect box = RectOf(*label);
        const engine::TextBlock block = engine::LayoutText(*font, {{text->text}}, style, {box.width, box.height});
        float right = -1e9f;
        for (const engine::PlacedGlyph& g : block.glyphs)
        {
            right = std::max(right, g.max.x);
        }
        EXPECT_LE(box.x + right, RectOf(*name).x) << "the level ends before the name begins";
    }
}

// The test runs once per entry. 9999999 must appear in full, while 2147483647, the largest signed
// 32-bit value, must appear shortened. In both, the second value is the first minus one, as
// BigProgress needs for the star total.
INSTANTIATE_TEST_SUITE_P(BigNumbers, LobbyPills,
                         ::testing::Values(BigCase{"9999999", "9999998", "9999999"},
                                           BigCase{"2147483647", "2147483646", "2.1B"}));

} // namespace
