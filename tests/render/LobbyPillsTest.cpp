// The lobby's numbers with the largest values a player can hold there, laid out with the real font at the
// sizes the lobby draws them: every one stays on one line inside its pill and is still big enough to read.
#include "game/lobby/CharacterCard.h"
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
#include <string>
#include <vector>

namespace
{

// Seven-digit stars, rewards and counts everywhere the lobby shows them.
const std::string kBigRoad = R"({
  "MaxEnergy": 9999999,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": 9999999}},
    {"StarCount": 9999999, "Reward": {"RewardType": "crystals", "Count": 9999999}}
  ]
})";

const std::string kBigProgress = R"({
  "Coins": 9999999, "Crystals": 9999999, "Energy": 9999999, "TotalStarCount": 9999998,
  "StarRoadReceivedRewards": [0],
  "CharactersProgress": [{"Id": "warrior", "StarCount": 9999999, "TokensCount": 0, "Level": 0, "HasBeenSeen": true}],
  "SelectedCharacter": "warrior"
})";

struct Pill
{
    std::string name; // for the failure message
    const engine::SceneObject* label;
    const engine::SceneObject* pill;
};

engine::UiRect RectOf(const engine::SceneObject& object)
{
    return object.GetComponent<engine::RectTransform>()->CanvasRect();
}

void ExpectFits(const engine::FontAtlas& font, const Pill& c)
{
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.label, nullptr);
    ASSERT_NE(c.pill, nullptr);
    const engine::TextLabel* label = c.label->GetComponent<engine::TextLabel>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->text.find("9999999"), std::string::npos)
        << "the case shows its largest number: " << label->text;
    const engine::UiRect box = RectOf(*c.label);
    const engine::UiRect pill = RectOf(*c.pill);

    // As the UI pass lays it out (canvas units are what it scales; the ratios are the same).
    engine::TextStyle style;
    style.size = label->fontSize;
    style.shrinkToFit = label->shrinkToFit;
    style.align = {engine::HorizontalFraction(label->alignment), engine::VerticalFraction(label->alignment)};
    const engine::TextBlock block =
        engine::LayoutText(font, {{label->text, label->color}}, style, {box.width, box.height});
    ASSERT_FALSE(block.glyphs.empty());
    EXPECT_EQ(block.lines, 1) << "on one line";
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
    EXPECT_GT(height, 0.3f * box.height) << "still big enough to read";
}

TEST(LobbyPills, NumbersUpToSevenDigitsFitTheirPills)
{
    std::string error;
    std::shared_ptr<const engine::FontAtlas> font =
        engine::FontAtlas::Shared(engine::FontAtlas::kDefaultFont, error);
    ASSERT_TRUE(font) << error;

    std::unique_ptr<game::test::GameDevice> device = game::test::GameDevice::WithConfiguration(kBigRoad);
    device->Prefs().SetString(game::GameStateService::ProgressKey, kBigProgress);
    auto world = device->NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(game::RunStartup(*world), 0);
    world->RunFrames(1);
    engine::UiDriver ui(*world);
    ASSERT_TRUE(ui.Click("Canvas/Menu/Content/Home/StarRoadButton"));
    world->RunFrames(1);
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
            cases.push_back({"star road row " + row->LevelLabel->text + " stars",
                             &row->RequiredStarsCountLabel->Object(), &row->Object()});
        }
        cases.push_back({"star road row " + row->LevelLabel->text + " reward",
                         &row->RewardCountLabel->Object(), &row->Object()});
    }
    ASSERT_EQ(rows, 2u);
    for (const Pill& c : cases)
    {
        ExpectFits(*font, c);
    }
}

} // namespace
