// The level-up offer and the match's HUD on the shipped match scene, on a 540x960 screen and on a
// short landscape one (the width-matched canvas only about 607 units tall): the panel covers none
// of the HUD (the experience bar and its level, the clock, the badges, the keys), stays wholly on
// the screen with its cards and texts inside it, and leaves most of the field to the fight that
// goes on under it.
#include "../progress/StartupTestSupport.h"

#include "game/progress/RunStartup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace game::test
{
namespace
{

bool Overlap(const engine::UiRect& a, const engine::UiRect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(MatchHudLayoutTest, TheOfferPanelCoversNoneOfTheHudAndLittleOfTheField)
{
    struct Case
    {
        glm::vec2 screen;
        bool shrunk; // the panel as made would run off the bottom
    };
    for (const Case& c : {Case{{540.0f, 960.0f}, false}, Case{{1280.0f, 720.0f}, true}})
    {
        SCOPED_TRACE(std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)));
        GameDevice device;
        auto world = device.NewWorld();
        world->GetSystem<engine::UiSystem>()->ResizeScreen(c.screen);
        ASSERT_EQ(RunStartup(*world, std::string("Game")), 0);
        world->RunFrames(2);
        engine::Canvas::ForceUpdateAllCanvases(*world);
        auto rect = [&](const char* path) {
            const engine::SceneObject* o = world->FindByPath(path);
            EXPECT_NE(o, nullptr) << path;
            return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::UiRect{};
        };
        const engine::UiRect panel = rect("Canvas/AbilityPanel");
        for (const char* hud : {"Canvas/ExperienceBar", "Canvas/ExperienceBar/Level", "Canvas/Timer",
                                "Canvas/BadgeCounter", "Canvas/KeyLabel", "Pause/Button"})
        {
            EXPECT_FALSE(Overlap(panel, rect(hud))) << hud;
        }
        EXPECT_GE(panel.x, 0.0f);
        EXPECT_GE(panel.y, 0.0f);
        EXPECT_LE(panel.x + panel.width, c.screen.x);
        EXPECT_LE(panel.y + panel.height, c.screen.y);
        EXPECT_LT(panel.width * panel.height, 0.3f * c.screen.x * c.screen.y) << "most of the field stays in sight";
        // The cards and the texts sit inside the panel, and the texts were scaled with it.
        for (const char* inside : {"Canvas/AbilityPanel/Title", "Canvas/AbilityPanel/Choice1",
                                   "Canvas/AbilityPanel/Choice2", "Canvas/AbilityPanel/Choice1/Name",
                                   "Canvas/AbilityPanel/Choice2/Name"})
        {
            const engine::UiRect r = rect(inside);
            EXPECT_GE(r.x, panel.x) << inside;
            EXPECT_GE(r.y, panel.y) << inside;
            EXPECT_LE(r.x + r.width, panel.x + panel.width) << inside;
            EXPECT_LE(r.y + r.height, panel.y + panel.height) << inside;
        }
        const float titleSize =
            world->FindByPath("Canvas/AbilityPanel/Title")->GetComponent<engine::TextLabel>()->fontSize;
        if (c.shrunk)
        {
            EXPECT_LT(titleSize, 50.0f);
            EXPECT_GT(titleSize, 20.0f) << "still readable";
        }
        else
        {
            EXPECT_EQ(titleSize, 50.0f) << "laid out as made where it fits";
        }
    }
}

} // namespace
} // namespace game::test
