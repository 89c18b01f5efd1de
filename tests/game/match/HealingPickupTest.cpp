// Healing items picked up by the hero's health range, through real trigger overlaps.
#include "../combat/CombatTestSupport.h"

#include "game/combat/ShowingUpValues.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/match/HPGainerRange.h"
#include "game/match/HealingItem.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace game;
using namespace combattest;

namespace
{

struct Hero
{
    Dummy dummy;
    HPGainerRange* range = nullptr;
    engine::ParticleEffect* rangeEffect = nullptr;
};

// A world with the shipped healing label, heroes with a health range and items to pick up.
class HealingScene
{
  public:
    HealingScene()
    {
        auto& pool = stage.Add("Labels").AddComponent<ShowingUpValuesPool>();
        std::string error;
        pool.showingUpHealingTemplate = world->Assets().TemplateOf<ShowingUpValues>("HealingLabel", &error);
        EXPECT_EQ(error, "");
    }

    // A hero of 100 maximum health at `at` holding `health`, its health range (radius 1) on a child.
    Hero AddHero(const std::string& name, glm::vec3 at, int32_t health)
    {
        Hero hero;
        hero.dummy = AddDummy(stage, name, at, 100, TargetType::Player);
        hero.dummy.mortal->dontDestroyOnDeath = true;
        engine::SceneObject& rangeObject = stage.Add(name + " HealthRange", hero.dummy.root);
        AddSphere(rangeObject, 1.0f, true);
        hero.range = &rangeObject.AddComponent<HPGainerRange>();
        hero.range->mortalCharacter = engine::Ref<MortalCharacter>(*hero.dummy.mortal);
        hero.rangeEffect = &AddEffect(stage.Add(name + " Glow", &rangeObject), 0.3f);
        hero.range->particles = engine::Ref<engine::ParticleEffect>(*hero.rangeEffect);
        health_.emplace_back(hero.dummy.mortal, health);
        return hero;
    }

    HealingItem& AddItem(glm::vec3 at, int32_t hpCount, float effectSeconds = 0.0f, int colliders = 1)
    {
        engine::SceneObject& object = stage.Add("Potion", nullptr, at);
        object.AddComponent<engine::MeshRenderer>();
        for (int i = 0; i < colliders; ++i)
        {
            AddSphere(object, 0.3f + 0.05f * static_cast<float>(i), true);
        }
        auto& item = object.AddComponent<HealingItem>();
        item.HPCount = hpCount;
        if (effectSeconds > 0.0f)
        {
            engine::ParticleEffect& sparkle = AddEffect(stage.Add("Sparkle", &object), effectSeconds);
            item.particles = engine::Ref<engine::ParticleEffect>(sparkle);
        }
        return item;
    }

    // Puts what was added into the world and gives each hero its starting health.
    void Go()
    {
        stage.Go();
        for (auto& [mortal, health] : health_)
        {
            mortal->Health.Set(health);
        }
        health_.clear();
    }

    std::vector<std::string> LabelTexts() const
    {
        std::vector<std::string> texts;
        for (const ShowingUpValues* shown : world->FindAll<ShowingUpValues>())
        {
            texts.push_back(shown->label->text);
        }
        return texts;
    }

    std::unique_ptr<engine::World> world = NewWorld();
    Stage stage{*world};

  private:
    std::vector<std::pair<MortalCharacter*, int32_t>> health_;
};

// Health rises by the item's amount, never past the maximum; the number shown is the full amount.
TEST(HealingPickupTest, HealsUpToTheMaximumAndShowsTheFullAmount)
{
    struct Case
    {
        int32_t health;
        int32_t hpCount;
        int32_t expected;
    };
    const Case cases[] = {{40, 30, 70}, {90, 30, 100}, {100, 30, 100}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.health);
        HealingScene scene;
        Hero hero = scene.AddHero("Hero", {0, 0, 0}, c.health);
        scene.AddItem({0.5f, 0, 0}, c.hpCount);
        scene.Go();
        scene.world->RunFrames(3);

        EXPECT_EQ(hero.dummy.mortal->Health.Value(), c.expected);
        EXPECT_EQ(scene.LabelTexts(), std::vector<std::string>{std::to_string(c.hpCount)});
        EXPECT_TRUE(hero.rangeEffect->IsPlaying());
        EXPECT_TRUE(scene.world->FindAll<HealingItem>().empty()) << "without an effect it goes at once";
    }
}

TEST(HealingPickupTest, ItemHidesAtOnceAndGoesWhenItsEffectEnds)
{
    HealingScene scene;
    Hero hero = scene.AddHero("Hero", {0, 0, 0}, 50);
    HealingItem& item = scene.AddItem({0.5f, 0, 0}, 10, 0.5f);
    scene.Go();
    engine::Ref<engine::SceneObject> object = item.Object().Handle();
    auto* renderer = item.Object().GetComponent<engine::MeshRenderer>();
    auto* collider = item.Object().GetComponent<engine::SphereCollider>();
    scene.world->RunFrames(2);

    ASSERT_EQ(hero.dummy.mortal->Health.Value(), 60);
    EXPECT_TRUE(item.IsCollected());
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_FALSE(collider->Enabled());
    scene.world->RunFor(0.4);
    EXPECT_TRUE(object.IsAlive()) << "stays, invisible, while its effect plays";
    scene.world->RunFor(0.2);
    EXPECT_FALSE(object.IsAlive());
    EXPECT_EQ(hero.dummy.mortal->Health.Value(), 60);
}

// The pick-up's wait for its effect belongs to the item: an item removed by anything else while
// its effect plays (the scene's end among them) takes the wait along.
TEST(HealingPickupTest, ItemRemovedWhileItsEffectPlaysEndsItsPickUp)
{
    HealingScene scene;
    Hero hero = scene.AddHero("Hero", {0, 0, 0}, 50);
    HealingItem& item = scene.AddItem({0.5f, 0, 0}, 10);
    // An effect that outlives the item, so the wait would still be due after the item is gone.
    engine::ParticleEffect& flash = AddEffect(scene.stage.Add("Flash"), 1.0f);
    item.particles = engine::Ref<engine::ParticleEffect>(flash);
    scene.Go();
    scene.world->RunFrames(2);
    ASSERT_TRUE(item.IsCollected());
    ASSERT_TRUE(flash.IsPlaying());

    scene.world->Destroy(item.Object());
    scene.world->RunFor(1.5);
    EXPECT_TRUE(scene.world->FindAll<HealingItem>().empty());
    EXPECT_EQ(hero.dummy.mortal->Health.Value(), 60);
}

// Several overlaps reach the same item in one physics step: two heroes' ranges, or two colliders
// of the item in one range. The item heals once.
TEST(HealingPickupTest, ItemTouchedTwiceInOneStepHealsOnce)
{
    struct Case
    {
        const char* what;
        bool twoHeroes;
        int colliders;
    };
    const Case cases[] = {{"two ranges", true, 1}, {"two colliders", false, 2}, {"both", true, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HealingScene scene;
        Hero first = scene.AddHero("First", {0, 0, 0}, 50);
        Hero second = scene.AddHero("Second", c.twoHeroes ? glm::vec3(1, 0, 0) : glm::vec3(20, 0, 0), 50);
        scene.AddItem({0.5f, 0, 0}, 10, 0.5f, c.colliders);
        scene.Go();
        scene.world->RunFrames(3);

        EXPECT_EQ(first.dummy.mortal->Health.Value() + second.dummy.mortal->Health.Value(), 110);
        EXPECT_EQ(scene.LabelTexts().size(), 1u);
    }
}

// A dead hero picks up nothing: the item stays on the map for whoever comes next.
TEST(HealingPickupTest, DeadHeroLeavesTheItemWhereItLies)
{
    HealingScene scene;
    Hero corpse = scene.AddHero("Corpse", {0, 0, 0}, 0);
    HealingItem& item = scene.AddItem({0.5f, 0, 0}, 30, 0.2f);
    scene.Go();
    engine::Ref<HealingItem> potion(item);
    scene.world->RunFor(0.5);

    EXPECT_EQ(corpse.dummy.mortal->Health.Value(), 0);
    EXPECT_TRUE(corpse.dummy.mortal->IsDead.Value());
    ASSERT_TRUE(potion);
    EXPECT_FALSE(potion->IsCollected());
    EXPECT_TRUE(potion->Object().GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(scene.LabelTexts().empty());
    EXPECT_FALSE(corpse.rangeEffect->IsPlaying());

    // The next hero to come along gets it.
    Stage later(*scene.world);
    Dummy next = AddDummy(later, "Next", {1, 0, 0}, 100, TargetType::Player);
    engine::SceneObject& rangeObject = later.Add("Next HealthRange", next.root);
    AddSphere(rangeObject, 1.0f, true);
    rangeObject.AddComponent<HPGainerRange>().mortalCharacter = engine::Ref<MortalCharacter>(*next.mortal);
    later.Go();
    next.mortal->Health.Set(20);
    scene.world->RunFrames(3);
    EXPECT_EQ(next.mortal->Health.Value(), 50);
    EXPECT_TRUE(potion->IsCollected());
}

} // namespace
