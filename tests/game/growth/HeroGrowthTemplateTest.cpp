// The heroes' templates as shipped, for what grows and shows in a match: the upgraders, the HUD over
// the hero and the pick-up ranges, each wired to the hero it is part of.
#include "../combat/CombatTestSupport.h"

#include "game/combat/PlayerController.h"
#include "game/growth/AttackUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/Experience.h"
#include "game/growth/HealthBar.h"
#include "game/growth/HealthUpgrader.h"
#include "game/growth/LevelLabel.h"
#include "game/progress/CharacterListData.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace
{

using namespace game;

class HeroGrowthTemplateTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world = combattest::NewWorld();

    // The id must be an entry of CharacterList, as the hero comes from that entry's Template
    // rather than from a template name. Nothing starts here: the caller runs a frame before it
    // relies on started components.
    engine::SceneObject& Place(const char* id, glm::vec3 at)
    {
        auto list = world->Assets().DataOf<CharacterListData>("CharacterList");
        const CharacterData* data = list ? list->Find(id) : nullptr;
        EXPECT_NE(data, nullptr) << id;
        return world->Instantiate(*data->Template.Root(), at);
    }
};

TEST_F(HeroGrowthTemplateTest, EachHeroGrowsAndShowsItsOwnValues)
{
    for (const char* id : {"warrior", "archer", "caster"})
    {
        SCOPED_TRACE(id);
        // A new world for each hero drops the one before it, so experience awarded in one pass
        // can't reach the next.
        world = combattest::NewWorld();
        // Capturing starts before the hero exists, because the HUD looks for its hero while it is
        // placed and started; a capture begun later would miss a failed search.
        engine::LogCapture log;
        engine::SceneObject& hero = Place(id, glm::vec3(0.0f));
        world->RunFrames(1);
        auto* controller = hero.GetComponent<PlayerController>();
        auto* mortal = hero.GetComponent<MortalCharacter>();
        auto* experience = hero.GetComponent<CharacterExperience>();
        auto* attack = hero.GetComponent<AttackUpgrader>();
        auto* health = hero.GetComponent<HealthUpgrader>();
        // Stops the test on a missing component, since the pointers are dereferenced from here on.
        ASSERT_TRUE(controller && mortal && experience && attack && health);
        EXPECT_EQ(attack->playerController.Get(), controller);
        EXPECT_EQ(health->mortalCharacter.Get(), mortal);
        // Every level the thresholds reach has its growth.
        EXPECT_EQ(attack->increasingValuesPerLevel.size(), experience->levelExperience.size());
        EXPECT_EQ(health->increasingValuesPerLevel.size(), experience->levelExperience.size());

        const HealthBar* bar = hero.GetComponentInChildren<HealthBar>();
        const LevelLabel* level = hero.GetComponentInChildren<LevelLabel>();
        ASSERT_TRUE(bar && level);
        ASSERT_TRUE(bar->slider && bar->healthTextLabel && level->lvlTextLabel);
        EXPECT_EQ(bar->mortalCharacter.Get(), mortal);
        EXPECT_EQ(level->characterExperience.Get(), experience);

        // Both figures are read after the first frame and before the award, so the differences
        // below come from the award alone.
        const int32_t power = controller->AttackPower;
        const int32_t maximum = mortal->MaximumHP.Value();
        // The jump announces level 3 only, so each upgrader adds entry 2 and skips entry 1. With
        // thresholds 0, 10, 25 the award would be 25, and an attack table 0, 5, 6 would add 6, not
        // 11.
        experience->Award(experience->levelExperience[2]); // straight to level 3
        EXPECT_EQ(controller->AttackPower, power + attack->increasingValuesPerLevel[2]);
        EXPECT_EQ(mortal->MaximumHP.Value(), maximum + health->increasingValuesPerLevel[2]);
        EXPECT_EQ(level->lvlTextLabel->text, "3");
        // Growth raises the maximum and leaves current health alone, so the old maximum stands on
        // the left: 100 health with an entry of 20 reads "100/120".
        EXPECT_EQ(bar->healthTextLabel->text,
                  std::to_string(maximum) + "/" + std::to_string(mortal->MaximumHP.Value()));
        EXPECT_FALSE(log.Contains("finds no")) << "the HUD found its hero";
    }
}

// An orb falls 1.5 above where its enemy stood; a hero walking over that spot collects it, and one
// standing a few steps away does not.
TEST_F(HeroGrowthTemplateTest, HeroCollectsAnOrbThatFellWhereItStands)
{
    for (const char* id : {"warrior", "archer", "caster"})
    {
        SCOPED_TRACE(id);
        // With the previous hero still at the origin, either of the two could take the orb.
        world = combattest::NewWorld();
        engine::SceneObject& hero = Place(id, glm::vec3(0.0f));
        auto* experience = hero.GetComponent<CharacterExperience>();
        engine::Ref<engine::SceneObject> orbTemplate = world->Assets().Template("ExperienceOrb");
        ASSERT_TRUE(orbTemplate);
        // This orb is 0.72 away along the ground but about 1.66 in a straight line because of its
        // height, so the range has to reach upwards too. The far one is 3 away along the ground,
        // about 3.35 in all.
        engine::SceneObject& near = world->Instantiate(*orbTemplate, glm::vec3(0.6f, 1.5f, 0.4f));
        engine::SceneObject& far = world->Instantiate(*orbTemplate, glm::vec3(3.0f, 1.5f, 0.0f));
        near.GetComponent<Experience>()->ExperienceCount = 4;
        far.GetComponent<Experience>()->ExperienceCount = 4;

        world->RunFrames(2);

        // A pick-up pays the orb's count plus the hero's ExperienceBonus. Exactly 4 therefore
        // means one orb was paid and the template gives no bonus; both orbs would make 8.
        EXPECT_EQ(experience->Experience().Value(), 4);
        // A collected orb may already be gone, or may linger while its effect plays; in the second
        // case it must report itself collected.
        EXPECT_TRUE(near.GetComponent<Experience>() == nullptr ||
                    near.GetComponent<Experience>()->IsCollected());
        EXPECT_FALSE(far.GetComponent<Experience>()->IsCollected());
    }
}

// Every enemy kind carries the shared HUD piece, and it finds that enemy's own health and level.
TEST_F(HeroGrowthTemplateTest, EachEnemyShowsItsOwnHealthAndLevel)
{
    for (const char* name : {"EnemyBrute", "EnemyArcher", "EnemyCaster", "EnemyRunner", "ArenaBrute", "ArenaArcher",
                             "ArenaCaster", "ArenaRunner"})
    {
        SCOPED_TRACE(name);
        engine::Ref<engine::SceneObject> model = world->Assets().Template(name);
        ASSERT_TRUE(model);
        engine::LogCapture log;
        engine::SceneObject& enemy = world->Instantiate(*model, glm::vec3(0.0f));
        // The HUD piece needs this frame to start and find its enemy before the damage is dealt.
        world->RunFrames(1);
        auto* mortal = enemy.GetComponent<MortalCharacter>();
        ASSERT_NE(mortal, nullptr);
        // Dodge and armor are cleared so that the hit lands and takes its full amount; the slider
        // check below depends on that.
        mortal->DodgeProbability = 0.0f;
        mortal->Armor = 0;
        mortal->ApplyDamage(mortal->MaximumHP.Value() / 4);

        const HealthBar* bar = enemy.GetComponentInChildren<HealthBar>();
        const LevelLabel* level = enemy.GetComponentInChildren<LevelLabel>();
        ASSERT_TRUE(bar && level);
        ASSERT_TRUE(bar->slider && level->lvlTextLabel);
        EXPECT_EQ(bar->mortalCharacter.Get(), mortal);
        // The quarter is an integer division, hence the tolerance: a maximum of 90 loses 22 and
        // leaves 68, which is about 0.756.
        EXPECT_NEAR(bar->slider->NormalizedValue(), 0.75f, 0.01f);
        EXPECT_EQ(level->characterExperience.Get(), enemy.GetComponent<CharacterExperience>());
        EXPECT_EQ(level->lvlTextLabel->text, "1");
        EXPECT_FALSE(log.Contains("finds no"));
        // One world serves every kind in this loop, so each enemy is removed before the next is
        // placed on the same spot.
        world->Destroy(enemy);
    }
}

// Training targets carry the health bar alone: they have no level to show.
TEST_F(HeroGrowthTemplateTest, TrainingTargetShowsItsHealth)
{
    engine::Ref<engine::SceneObject> targetHud = world->Assets().Template("TargetHealthBar");
    ASSERT_TRUE(targetHud);
    // Checked on the template itself, without placing it in the world.
    EXPECT_EQ(targetHud->GetComponentInChildren<LevelLabel>(), nullptr);

    engine::Ref<engine::SceneObject> model = world->Assets().Template("TrainingTarget");
    ASSERT_TRUE(model);
    engine::SceneObject& target = world->Instantiate(*model, glm::vec3(0.0f));
    world->RunFrames(1);
    auto* mortal = target.GetComponent<MortalCharacter>();
    // Unlike for the enemies, dodge and armor stay as shipped, and the check below is for exactly
    // half. It holds only if the target takes the full hit and its maximum is even: 101 would lose
    // 50 and show about 0.505.
    mortal->ApplyDamage(mortal->MaximumHP.Value() / 2);
    const HealthBar* shown = target.GetComponentInChildren<HealthBar>();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->slider.Get(), nullptr);
    EXPECT_EQ(shown->mortalCharacter.Get(), mortal);
    EXPECT_FLOAT_EQ(shown->slider->NormalizedValue(), 0.5f);
}

} // namespace
