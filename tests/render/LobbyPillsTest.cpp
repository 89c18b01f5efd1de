// The lobby's counters with the largest numbers a player can hold there, laid out with the real font at
// the sizes the lobby draws them: every one stays inside its pill.
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"
#include "game/progress/StartupTestSupport.h"

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

struct PillCase
{
    const char* label;
    const char* pill;
};

TEST(LobbyPills, NumbersUpToSevenDigitsFitTheirPills)
{
    std::string error;
    std::shared_ptr<const engine::FontAtlas> font =
        engine::FontAtlas::Shared(engine::FontAtlas::kDefaultFont, error);
    ASSERT_TRUE(font) << error;

    game::test::GameDevice device;
    device.Prefs().SetString(game::GameStateService::ProgressKey,
                             R"({"Coins": 9999999, "Crystals": 9999999, "Energy": 9999999})");
    auto world = device.NewWorld(engine::AnalyticsOptions{.checkNeverFinishes = true});
    ASSERT_EQ(game::RunStartup(*world), 0);
    world->RunFrames(1);
    engine::Canvas::ForceUpdateAllCanvases(*world);

    const PillCase cases[] = {
        {"Canvas/TopBar/Coins/Label", "Canvas/TopBar/Coins"},
        {"Canvas/TopBar/Crystals/Label", "Canvas/TopBar/Crystals"},
        {"Canvas/TopBar/Energy/Label", "Canvas/TopBar/Energy"},
    };
    for (const PillCase& c : cases)
    {
        SCOPED_TRACE(c.label);
        const engine::SceneObject* object = world->FindByPath(c.label);
        ASSERT_NE(object, nullptr);
        const engine::TextLabel* label = object->GetComponent<engine::TextLabel>();
        ASSERT_NE(label->text.find("9999999"), std::string::npos) << label->text;
        const engine::UiRect box = object->GetComponent<engine::RectTransform>()->CanvasRect();
        const engine::UiRect pill =
            world->FindByPath(c.pill)->GetComponent<engine::RectTransform>()->CanvasRect();

        // As the UI pass lays it out (canvas units are what it scales; the ratios are the same).
        engine::TextStyle style;
        style.size = label->fontSize;
        style.shrinkToFit = label->shrinkToFit;
        style.align = {0.0f, 0.5f};
        const engine::TextBlock block =
            engine::LayoutText(*font, {{label->text, label->color}}, style, {box.width, box.height});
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
}

} // namespace
