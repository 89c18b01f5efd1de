#include "GrowthTestSupport.h"

#include "game/combat/ShowingUpValues.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/growth/Experience.h"
#include "game/growth/ExperienceGainerRange.h"
#include "game/growth/Item.h"
#include "game/growth/ItemsGainerRange.h"

#include "engine/core/Log.h"
#include "engine/core/Subscription.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetStore.h"
#include "engine/view/MeshRenderer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace game;
using combattest::Stage;
using growthtest::Hero;

namespace
{

// An item that notes each time it is received.
class CountingItem final : public Item
{
  public:
    int received = 0;
    engine::Task<void> ReceiveItem() override
    {
        ++received;
        co_return;
    }
};

// A hero at the origin with both pick-up ranges (radius 1) and their effects, the label pool wired to
// the shipped templates, and orbs and items dropped at will.
class PickUpRangeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Stage stage(*world);
        hero = growthtest::AddHero(stage);
        engine::SceneObject& expRange = stage.Add("ExpRange", hero.root);
        combattest::AddSphere(expRange, 1.0f, true);
        gainer = &expRange.AddComponent<ExperienceGainerRange>();
        gainer->playerController = engine::Ref<PlayerController>(*hero.controller);
        gainer->characterExperience = engine::Ref<CharacterExperience>(*hero.experience);
        expEffect = &combattest::AddEffect(expRange, 0.3f);
        gainer->particles = engine::Ref<engine::ParticleEffect>(*expEffect);

        engine::SceneObject& itemRange = stage.Add("ItemRange", hero.root);
        combattest::AddSphere(itemRange, 1.0f, true);
        items = &itemRange.AddComponent<ItemsGainerRange>();
        itemEffect = &combattest::AddEffect(itemRange, 0.3f);
        items->particles = engine::Ref<engine::ParticleEffect>(*itemEffect);

        auto& pool = stage.Add("Labels").AddComponent<ShowingUpValuesPool>();
        pool.showingUpReceivingExperienceTemplate =
            world->Assets().TemplateOf<ShowingUpValues>("ExperienceLabel", nullptr);
        stage.Go();
        world->RunFrames(1);
    }

    Experience& DropOrb(glm::vec3 at, int32_t count, bool withEffect = false)
    {
        Stage stage(*world);
        engine::SceneObject& object = stage.Add("Orb", nullptr, at);
        object.AddComponent<engine::MeshRenderer>();
        combattest::AddSphere(object, 0.3f, true);
        auto& orb = object.AddComponent<Experience>();
        orb.ExperienceCount = count;
        if (withEffect)
        {
            orb.particles = engine::Ref<engine::ParticleEffect>(
                combattest::AddEffect(stage.Add("Sparkle", &object), 0.5f));
        }
        stage.Go();
        return orb;
    }

    template <class T> T& DropItem(glm::vec3 at)
    {
        Stage stage(*world);
        engine::SceneObject& object = stage.Add("Item", nullptr, at);
        combattest::AddSphere(object, 0.3f, true);
        T& item = object.AddComponent<T>();
        stage.Go();
        return item;
    }

    std::vector<std::string> ShownExperience() const
    {
        std::vector<std::string> shown;
        for (const ShowingUpValues* label : world->FindAll<ShowingUpValues>())
        {
            shown.push_back(label->label->text);
        }
        return shown;
    }

    std::unique_ptr<engine::World> world = combattest::NewWorld();
    Hero hero;
    ExperienceGainerRange* gainer = nullptr;
    ItemsGainerRange* items = nullptr;
    engine::ParticleEffect* expEffect = nullptr;
    engine::ParticleEffect* itemEffect = nullptr;
};

// The orb's count plus the hero's bonus, logged, added and shown at the range; the orb goes at the
// first physics step after it lands inside.
TEST_F(PickUpRangeTest, OrbInsideTheRangeIsCollectedWithTheHerosBonus)
{
    hero.controller->ExperienceBonus = 2;
    hero.experience->Experience().Set(8);
    engine::LogCapture log;
    engine::Ref<engine::SceneObject> orb = DropOrb({0.5f, 0.0f, 0.0f}, 4).Object().Handle();

    world->RunFrames(1);

    EXPECT_EQ(hero.experience->Experience().Value(), 14);
    EXPECT_TRUE(log.Contains("Hero received 6 exp. 14/10"));
    EXPECT_EQ(ShownExperience(), std::vector<std::string>{"6"});
    EXPECT_EQ(world->FindAll<ShowingUpValues>()[0]->GetTransform().Parent(), &gainer->GetTransform());
    EXPECT_TRUE(expEffect->IsPlaying());
    EXPECT_FALSE(orb.IsAlive());

    world->RunFrames(5);
    EXPECT_EQ(hero.experience->Experience().Value(), 14) << "collected once";
}

TEST_F(PickUpRangeTest, OrbOutsideTheRangeStays)
{
    Experience& orb = DropOrb({3.0f, 0.0f, 0.0f}, 4);
    world->RunFrames(3);
    EXPECT_EQ(hero.experience->Experience().Value(), 0);
    EXPECT_FALSE(orb.IsCollected());
    EXPECT_FALSE(expEffect->IsPlaying());
}

// The orb is taken before it is paid: whatever runs inside the award (a level-up's offer, the growth)
// already finds it switched off, and a failure in there cannot leave it to be collected again.
TEST_F(PickUpRangeTest, OrbIsSwitchedOffBeforeTheAwardAndAFailingAwardCollectsItOnce)
{
    Experience& orb = DropOrb({0.5f, 0.0f, 0.0f}, 12, true);
    engine::Ref<engine::SceneObject> orbObject = orb.Object().Handle();
    auto* orbCollider = orb.Object().GetComponent<engine::SphereCollider>();
    std::vector<bool> colliderOnDuringLevelUp;
    engine::Subscription failing = hero.experience->Level().Subscribe(
        [&](int32_t level)
        {
            if (level > 1)
            {
                colliderOnDuringLevelUp.push_back(orbCollider->Enabled());
                throw std::runtime_error("no ability panel");
            }
        });

    world->RunFrames(1);
    ASSERT_EQ(colliderOnDuringLevelUp, std::vector<bool>{false});
    EXPECT_TRUE(orb.IsCollected());
    EXPECT_TRUE(orbObject.IsAlive()) << "its effect is still playing";

    world->RunFrames(10);
    EXPECT_EQ(hero.experience->Experience().Value(), 12);
    EXPECT_EQ(colliderOnDuringLevelUp.size(), 1u);
}

// One physics step can report two enters for one orb (both found before the first one switched it
// off); the second finds it taken.
TEST_F(PickUpRangeTest, SecondEnterOfATakenOrbPaysNothing)
{
    for (bool withEffect : {true, false})
    {
        SCOPED_TRACE(withEffect ? "orb with an effect" : "orb without one");
        hero.experience->Experience().Set(0);
        Experience& orb = DropOrb({5.0f, 0.0f, 0.0f}, 3, withEffect);
        auto& collider = *orb.Object().GetComponent<engine::SphereCollider>();
        world->RunFrames(1);

        gainer->OnTriggerEnter(collider);
        gainer->OnTriggerEnter(collider);

        EXPECT_EQ(hero.experience->Experience().Value(), 3);
        world->RunFrames(40);
    }
}

TEST_F(PickUpRangeTest, ItemsRangeReceivesItemsOfTheirActualKind)
{
    CountingItem& counting = DropItem<CountingItem>({0.4f, 0.0f, 0.0f});
    world->RunFrames(1);
    EXPECT_EQ(counting.received, 1);
    EXPECT_TRUE(itemEffect->IsPlaying());
    EXPECT_FALSE(expEffect->IsPlaying()) << "an item is no orb";
    world->RunFrames(2);
    EXPECT_EQ(counting.received, 1) << "staying inside is no new pick-up";

    // A plain item brings nothing but the range's own effect.
    world->RunFor(0.5);
    ASSERT_FALSE(itemEffect->IsPlaying());
    Item& plain = DropItem<Item>({-0.4f, 0.0f, 0.0f});
    world->RunFrames(1);
    EXPECT_TRUE(itemEffect->IsPlaying());
    EXPECT_FALSE(plain.IsDestroyed());
    EXPECT_EQ(hero.experience->Experience().Value(), 0);
}

// A dead hero's ranges stay where its body lies and take nothing: orbs stay collectable, items are
// not received, no effect plays.
TEST_F(PickUpRangeTest, DeadHeroCollectsNothing)
{
    hero.mortal->ApplyDamage(1000);
    ASSERT_TRUE(hero.mortal->IsDead.Value());
    world->RunFrames(1);
    Experience& orb = DropOrb({0.5f, 0.0f, 0.0f}, 4);
    CountingItem& item = DropItem<CountingItem>({-0.5f, 0.0f, 0.0f});

    world->RunFrames(3);

    EXPECT_EQ(hero.experience->Experience().Value(), 0);
    EXPECT_FALSE(orb.IsCollected());
    EXPECT_TRUE(orb.Object().GetComponent<engine::SphereCollider>()->Enabled());
    EXPECT_EQ(item.received, 0);
    EXPECT_FALSE(expEffect->IsPlaying());
    EXPECT_FALSE(itemEffect->IsPlaying());
    EXPECT_TRUE(ShownExperience().empty());
}

TEST_F(PickUpRangeTest, RangeWithoutAHerosExperienceLeavesOrbsLying)
{
    gainer->characterExperience = {};
    engine::LogCapture log;
    Experience& orb = DropOrb({0.5f, 0.0f, 0.0f}, 4);
    world->RunFrames(2);
    EXPECT_FALSE(orb.IsCollected());
    EXPECT_EQ(log.Count("ExperienceGainerRange has no characterExperience"), 1u);
}

} // namespace
