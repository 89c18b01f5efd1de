// The arena as shipped: the warrior, left alone, fells the targets around the start, reaches level 2
// and is offered two abilities on the screen's panel; a click there grants the one it names.
#include "game/GameSetup.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/combat/PlayerController.h"
#include "game/growth/Ability.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"

#include "engine/input/UiDriver.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// Covers the whole path from a fight to a granted ability with no shortcut: nothing here sets
// experience or opens the panel by hand.
TEST(ArenaAbilityOfferTest, TheWarriorLevelsUpAndPicksAnAbilityOnThePanel)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    ASSERT_TRUE(world->LoadScene("Arena"));
    std::string error;
    ASSERT_TRUE(game::ArenaHeroSpawner::Pick(*world, "warrior", error)) << error;
    world->RunFrames(1);
    // Hero() is asked for only after a frame has run, since Pick just names the hero and the
    // spawner needs that frame to bring it out.
    game::PlayerController* hero = world->FindFirst<game::ArenaHeroSpawner>()->Hero();
    ASSERT_NE(hero, nullptr);
    auto* upgrader = hero->Object().GetComponent<game::AbilityUpgrader>();
    auto* panel = world->FindFirst<game::AbilityChoosePanel>();
    ASSERT_NE(upgrader, nullptr);
    ASSERT_NE(panel, nullptr);
    engine::UiDriver ui(*world);
    EXPECT_FALSE(ui.Click("Canvas/AbilityPanel/Choice1")) << "faded out, the touch reaches the joystick";

    // Stops on the first frame the panel takes clicks, so the level is read before further kills
    // can raise it. The assert after the loop tells an open panel from 600 frames used up.
    for (int frame = 0; frame < 600 && !panel->TakesClicks(); ++frame)
    {
        world->RunFrames(1);
    }
    ASSERT_TRUE(panel->TakesClicks());
    EXPECT_EQ(hero->characterExperience->Level().Value(), 2);
    // Copied before the click, because the label is the panel's and need not keep its text once
    // the choice is made.
    const std::string offered = *ui.LabelText("Canvas/AbilityPanel/Choice2/Name");
    EXPECT_FALSE(offered.empty());
    ASSERT_TRUE(ui.Click("Canvas/AbilityPanel/Choice2"));
    world->RunFrames(1);
    ASSERT_EQ(upgrader->Abilities().size(), 1u);
    EXPECT_EQ(upgrader->Abilities()[0].Get()->name, offered);
}

} // namespace
