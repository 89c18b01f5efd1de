// The level-up offer and the match's HUD on a 540x960 screen, the shipped match scene: the panel
// covers none of the HUD (the experience bar and its level, the clock, the badges, the keys), stays
// on the screen, and leaves most of the field to the fight that goes on under it.
#include "../progress/StartupTestSupport.h"

#include "game/progress/RunStartup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
    GameDevice device;
    auto world = device.NewWorld();
    world->GetSystem<engine::UiSystem>()->ResizeScreen({540.0f, 960.0f});
    ASSERT_EQ(RunStartup(*world, std::string("Game")), 0);
    world->RunFrames(2);
    engine::Canvas::ForceUpdateAllCanvases(*world);
    auto rect = [&](const char* path) {
        const engine::SceneObject* o = world->FindByPath(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->GetComponent<engine::RectTransform>()->ScreenRect() : engine::UiRect{};
    };
    const engine::UiRect panel = rect("Canvas/AbilityPanel");
    for (const char* hud : {"Canvas/ExperienceBar", "Canvas/ExperienceBar/Level", "Canvas/Timer", "Canvas/BadgeCounter",
                            "Canvas/KeyLabel"})
    {
        EXPECT_FALSE(Overlap(panel, rect(hud))) << hud;
    }
    EXPECT_GE(panel.x, 0.0f);
    EXPECT_LE(panel.x + panel.width, 540.0f);
    EXPECT_LE(panel.y + panel.height, 960.0f);
    EXPECT_LT(panel.width * panel.height, 0.3f * 540.0f * 960.0f) << "most of the field stays in sight";
    // The cards sit inside the panel.
    for (const char* card : {"Canvas/AbilityPanel/Choice1", "Canvas/AbilityPanel/Choice2"})
    {
        const engine::UiRect c = rect(card);
        EXPECT_GE(c.y, panel.y) << card;
        EXPECT_LE(c.y + c.height, panel.y + panel.height) << card;
    }
}

} // namespace
} // namespace game::test
