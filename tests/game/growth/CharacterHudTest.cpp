/*
 * Connects health bars, level labels and experience bars to staged heroes and checks what their
 * sliders and texts show after damage, awards and level-ups. Values flow one way, from a hero's
 * MortalCharacter and CharacterExperience to the widgets, and arrive within the call that changes
 * them. Most tests set the references before stage.Go(), while an experience bar can also be
 * handed a hero later through ReSubscribe, and the template's pieces look for their character
 * among their parents. The expected progress texts follow from levels that start at 0, 10, 25 and
 * 45.
 */
#include "GrowthTestSupport.h"

#include "game/growth/ExperienceBar.h"
#include "game/growth/HealthBar.h"
#include "game/growth/HealthUpgrader.h"
#include "game/growth/LevelLabel.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

using namespace game;
using combattest::Stage;
using growthtest::Hero;

namespace
{

engine::Slider& AddSlider(Stage& stage, const std::string& name, engine::SceneObject* parent = nullptr)
{
    return stage.Add(name, parent).AddComponent<engine::Slider>();
}

engine::TextLabel& AddText(Stage& stage, const std::string& name, engine::SceneObject* parent = nullptr)
{
    auto& label = stage.Add(name, parent).AddComponent<engine::TextLabel>();
    // A marker no widget would write, so a label that was never updated can be told from one that
    // was.
    label.text = "untouched";
    return label;
}

class CharacterHudTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world = combattest::NewWorld();
};

TEST_F(CharacterHudTest, HealthBarShowsHealthAgainstMaximumWithOrWithoutText)
{
    for (bool withText : {true, false})
    {
        SCOPED_TRACE(withText ? "with a text" : "without a text");
        // A new world for each pass removes the hero and bar of the pass before. The Stage has to
        // be created after it, because it works on the world it is given.
        world = combattest::NewWorld();
        Stage stage(*world);
        Hero hero = growthtest::AddHero(stage, "Hero", 120);
        auto& bar = hero.root->AddComponent<HealthBar>();
        engine::Slider& slider = AddSlider(stage, "Bar", hero.root);
        // Created in both passes but connected only in the first. In the second it must keep its
        // marker while the slider still follows the health.
        engine::TextLabel& text = AddText(stage, "Text", hero.root);
        bar.slider = engine::Ref<engine::Slider>(slider);
        bar.mortalCharacter = engine::Ref<MortalCharacter>(*hero.mortal);
        if (withText)
        {
            bar.healthTextLabel = engine::Ref<engine::TextLabel>(text);
        }
        stage.Go();
        hero.mortal->Health.Set(30);
        world->RunFrames(1);

        // The slider receives the raw numbers rather than a fraction: 30 on a range up to 120,
        // which it normalizes to 0.25.
        EXPECT_FLOAT_EQ(slider.MaxValue(), 120.0f);
        EXPECT_FLOAT_EQ(slider.Value(), 30.0f);
        EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.25f);
        EXPECT_EQ(text.text, withText ? "30/120" : "untouched");

        // No frame runs before the checks, so the bar has to react to the changes themselves. The
        // new maximum widens the range to 150 and the damage takes the health from 30 to 20.
        hero.mortal->MaximumHP.Set(150);
        hero.mortal->ApplyDamage(10);
        EXPECT_FLOAT_EQ(slider.MaxValue(), 150.0f);
        EXPECT_FLOAT_EQ(slider.Value(), 20.0f);
        EXPECT_EQ(text.text, withText ? "20/150" : "untouched");
    }
}

// After a level-up every piece shows the new level: the health bar the grown maximum, the level label
// the level, the experience bar the progress inside the new level.
TEST_F(CharacterHudTest, BarsAndLabelsAfterALevelUp)
{
    Stage stage(*world);
    Hero hero = growthtest::AddHero(stage, "Hero", 100);
    auto& growth = hero.root->AddComponent<HealthUpgrader>();
    growth.characterExperience = engine::Ref<CharacterExperience>(*hero.experience);
    growth.mortalCharacter = engine::Ref<MortalCharacter>(*hero.mortal);
    // Reaching level 2 and level 3 adds 20 each to the maximum, taking it from 100 to 120 and then
    // 140. The current health is not raised with it and stays at 100.
    growth.increasingValuesPerLevel = {0, 20, 20};

    auto& healthBar = hero.root->AddComponent<HealthBar>();
    engine::Slider& healthSlider = AddSlider(stage, "Health", hero.root);
    engine::TextLabel& healthText = AddText(stage, "Health Text", hero.root);
    healthBar.slider = engine::Ref<engine::Slider>(healthSlider);
    healthBar.mortalCharacter = engine::Ref<MortalCharacter>(*hero.mortal);
    healthBar.healthTextLabel = engine::Ref<engine::TextLabel>(healthText);

    auto& levelLabel = hero.root->AddComponent<LevelLabel>();
    engine::TextLabel& levelText = AddText(stage, "Level", hero.root);
    levelLabel.lvlTextLabel = engine::Ref<engine::TextLabel>(levelText);
    levelLabel.characterExperience = engine::Ref<CharacterExperience>(*hero.experience);

    // The experience bar sits outside the hero and knows it only through the reference, unlike the
    // health bar and level label, which are on the hero's own root.
    engine::SceneObject& screen = stage.Add("Screen");
    auto& expBar = screen.AddComponent<ExperienceBar>();
    engine::Slider& expSlider = AddSlider(stage, "Exp", &screen);
    engine::TextLabel& expText = AddText(stage, "Exp Text", &screen);
    engine::TextLabel& expLevel = AddText(stage, "Exp Level", &screen);
    expBar.slider = engine::Ref<engine::Slider>(expSlider);
    expBar.characterExperience = engine::Ref<CharacterExperience>(*hero.experience);
    expBar.expTextLabel = engine::Ref<engine::TextLabel>(expText);
    expBar.lvlTextLabel = engine::Ref<engine::TextLabel>(expLevel);
    stage.Go();
    // The pieces are connected by the end of this frame. No further frame runs below, so the texts
    // can only change through the awards.
    world->RunFrames(1);
    hero.experience->Award(12);
    ASSERT_EQ(hero.experience->Level().Value(), 2);
    // 12 is 2 past the start of level 2 at 10, and that level is 25 - 10 = 15 wide.
    EXPECT_EQ(expText.text, "2/15");
    EXPECT_EQ(healthText.text, "100/120");

    hero.experience->Award(15); // 27: level 3, 2 of 20

    EXPECT_EQ(levelText.text, "3");
    EXPECT_EQ(expLevel.text, "3");
    EXPECT_EQ(expText.text, "2/20");
    EXPECT_FLOAT_EQ(expSlider.MaxValue(), 20.0f);
    EXPECT_FLOAT_EQ(expSlider.Value(), 2.0f);
    EXPECT_EQ(healthText.text, "100/140");
    EXPECT_FLOAT_EQ(healthSlider.MaxValue(), 140.0f);
    EXPECT_FLOAT_EQ(healthSlider.Value(), 100.0f);
}

class ExperienceBarTest : public CharacterHudTest
{
  protected:
    // The bar on a screen of its own, connected to nobody; two heroes to hand it.
    void SetUp() override
    {
        // The Stage ends with this method, but the objects it adds belong to the world, so the
        // pointers stored here stay valid for the test.
        Stage stage(*world);
        first = growthtest::AddHero(stage, "First");
        second = growthtest::AddHero(stage, "Second");
        engine::SceneObject& screen = stage.Add("Screen");
        bar = &screen.AddComponent<ExperienceBar>();
        slider = &AddSlider(stage, "Bar", &screen);
        expText = &AddText(stage, "Exp", &screen);
        lvlText = &AddText(stage, "Level", &screen);
        bar->slider = engine::Ref<engine::Slider>(*slider);
        bar->expTextLabel = engine::Ref<engine::TextLabel>(*expText);
        bar->lvlTextLabel = engine::Ref<engine::TextLabel>(*lvlText);
        stage.Go();
        world->RunFrames(1);
    }

    // The heroes' members are plain pointers into the world. Once a hero is destroyed and a frame
    // has run, they must not be used again.
    Hero first;
    Hero second;
    ExperienceBar* bar = nullptr;
    engine::Slider* slider = nullptr;
    engine::TextLabel* expText = nullptr;
    engine::TextLabel* lvlText = nullptr;
};

TEST_F(ExperienceBarTest, BarConnectedToNobodyShowsNothing)
{
    EXPECT_EQ(expText->text, "untouched");
    EXPECT_EQ(lvlText->text, "untouched");
    // An award to a hero the bar was never given, so nothing may reach its labels.
    first.experience->Award(12);
    EXPECT_EQ(expText->text, "untouched");
}

// A respawned hero takes the bar over: it shows the new hero's values at once, and the old hero's
// updates no longer reach it.
TEST_F(ExperienceBarTest, ReSubscribeMovesTheBarToTheNextHero)
{
    bar->ReSubscribe(*first.experience);
    first.experience->Award(12);
    ASSERT_EQ(expText->text, "2/15");
    ASSERT_EQ(lvlText->text, "2");
    // Brought to 25 + 4 = 29 while the bar still shows the first hero, so the bar has to fetch
    // these values itself when it is moved.
    second.experience->SetLevel(3);
    second.experience->Award(4);

    bar->ReSubscribe(*second.experience);
    // Read directly after the call with no frame or award between, so ReSubscribe has to fill the
    // texts and slider itself.
    EXPECT_EQ(expText->text, "4/20");
    EXPECT_EQ(lvlText->text, "3");
    EXPECT_FLOAT_EQ(slider->MaxValue(), 20.0f);
    EXPECT_FLOAT_EQ(slider->Value(), 4.0f);
    // The stored reference moves along with the subscriptions, so code reading it gets the hero
    // that is being shown.
    EXPECT_EQ(bar->characterExperience.Get(), second.experience);

    first.experience->Award(30); // level 4, and a new width
    EXPECT_EQ(expText->text, "4/20");
    EXPECT_EQ(lvlText->text, "3");
    EXPECT_FLOAT_EQ(slider->MaxValue(), 20.0f);

    // The total becomes 32, 7 past 25, which shows that the bar follows later changes of its new
    // hero and not just the values at the switch.
    second.experience->Award(3);
    EXPECT_EQ(expText->text, "7/20");
}

TEST_F(ExperienceBarTest, KeepsTheLastValuesWhenItsHeroIsGoneAndStopsWithItself)
{
    bar->ReSubscribe(*first.experience);
    first.experience->Award(12);
    // The bar is on the separate screen object and outlives the hero. The old subscription must
    // neither clear the texts nor hinder the next ReSubscribe.
    world->Destroy(*first.root);
    world->RunFrames(1);
    EXPECT_EQ(expText->text, "2/15");
    EXPECT_EQ(lvlText->text, "2");

    bar->ReSubscribe(*second.experience);
    ASSERT_EQ(expText->text, "0/10");
    // Removes only the bar component. The labels are on objects of their own, so their texts can
    // still be read afterwards.
    world->Destroy(*bar);
    second.experience->Award(12); // before the bar's memory goes at the end of the frame
    world->RunFrames(1);
    // The bar's memory is gone by now. A callback still registered would run on a dead object, so
    // the bar must have let go of the hero by this point.
    second.experience->Award(20);
    EXPECT_EQ(expText->text, "0/10");
    EXPECT_EQ(lvlText->text, "1");
}

// The piece an enemy template places under its root: bar and level label find their character above
// them, with nothing wired.
TEST_F(CharacterHudTest, HudTemplateFindsTheCharacterItIsPlacedUnder)
{
    engine::Ref<engine::SceneObject> hud = world->Assets().Template("CharacterHud");
    ASSERT_TRUE(hud);
    Stage stage(*world);
    Hero enemy = growthtest::AddHero(stage, "Enemy", 80);
    stage.Go();
    // The enemy's transform is passed as the parent at creation, so the copy is already in place
    // when its pieces look upwards for their character.
    engine::SceneObject& copy = world->Instantiate(*hud, std::nullopt, &enemy.root->GetTransform());
    // Lets the copy start and find its character before the values change.
    world->RunFrames(1);
    enemy.experience->SetLevel(3);
    enemy.mortal->ApplyDamage(20);

    const HealthBar* healthBar = copy.GetComponentInChildren<HealthBar>();
    const LevelLabel* levelLabel = copy.GetComponentInChildren<LevelLabel>();
    ASSERT_NE(healthBar, nullptr);
    ASSERT_NE(levelLabel, nullptr);
    ASSERT_NE(healthBar->slider.Get(), nullptr);
    EXPECT_EQ(healthBar->mortalCharacter.Get(), enemy.mortal);
    // 80 - 20 = 60, and 60 of 80 is 0.75. Level 3 leaves the maximum alone here, as this test adds
    // no HealthUpgrader.
    EXPECT_FLOAT_EQ(healthBar->slider->NormalizedValue(), 0.75f);
    ASSERT_NE(levelLabel->lvlTextLabel.Get(), nullptr);
    EXPECT_EQ(levelLabel->lvlTextLabel->text, "3");
}

} // namespace
