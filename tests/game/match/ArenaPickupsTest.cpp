// The pickups, the chest pointer and the drop effect as shipped: every hero template carries its
// health range and chest arrow, wired to itself, and in the arena they work on the placed potion,
// spring and chests.
#include "game/GameSetup.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/match/ChestFinder.h"
#include "game/match/EffectsPool.h"
#include "game/match/HPGainerRange.h"
#include "game/match/HealingItem.h"
#include "game/match/HealingSpot.h"
#include "game/progress/CharacterListData.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace
{

TEST(ArenaPickupsTest, EveryHeroCarriesItsHealthRangeAndChestArrow)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    auto list = world->Assets().DataOf<game::CharacterListData>("CharacterList");
    ASSERT_TRUE(list);
    for (const char* id : {"warrior", "archer", "caster"})
    {
        SCOPED_TRACE(id);
        const game::CharacterData* data = list->Find(id);
        ASSERT_NE(data, nullptr);
        engine::SceneObject& hero = world->Instantiate(*data->Template.Root(), glm::vec3(0.0f));
        const auto* mortal = hero.GetComponent<game::MortalCharacter>();

        const auto* range = hero.GetComponentInChildren<game::HPGainerRange>();
        ASSERT_NE(range, nullptr);
        EXPECT_EQ(range->mortalCharacter.Get(), mortal);
        const auto* sphere = range->Object().GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr) << "the range is the trigger on its own object";
        EXPECT_TRUE(sphere->isTrigger);
        EXPECT_GT(sphere->radius, 0.0f);

        const auto* finder = hero.GetComponentInChildren<game::ChestFinder>();
        ASSERT_NE(finder, nullptr);
        ASSERT_TRUE(finder->arrow);
        EXPECT_TRUE(finder->arrow->GetTransform().IsChildOf(hero.GetTransform()));
        world->Destroy(hero);
    }
}

TEST(ArenaPickupsTest, InTheArenaTheHeroHealsAndTheArrowFindsTheChests)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    const engine::LoadResult loaded = world->LoadScene("Arena");
    ASSERT_TRUE(loaded) << loaded.error;
    // The arena's enemies would hurt the hero and blur the health sums below.
    for (game::EnemyPlayerController* enemy : world->FindAll<game::EnemyPlayerController>())
        world->Destroy(enemy->Object());
    std::string error;
    ASSERT_TRUE(game::ArenaHeroSpawner::Pick(*world, "warrior", error)) << error;
    world->RunFrames(1);
    game::PlayerController* controller = world->FindFirst<game::ArenaHeroSpawner>()->Hero();
    ASSERT_NE(controller, nullptr);
    engine::SceneObject& hero = controller->Object();
    game::MortalCharacter& mortal = *controller->MortalCharacter();
    // The warrior keeps hitting the targets around it; its life steal would blur the sums below.
    controller->LifeSteal = 0.0f;
    auto* finder = hero.GetComponentInChildren<game::ChestFinder>();
    ASSERT_NE(finder, nullptr);
    ASSERT_NE(world->FindFirst<game::EffectsPool>(), nullptr);

    world->RunFor(1.1);
    ASSERT_EQ(finder->chests.size(), 2u);
    engine::SceneObject* south = world->FindByPath("Chest South");
    engine::SceneObject* east = world->FindByPath("Chest East");
    ASSERT_NE(south, nullptr);
    ASSERT_NE(east, nullptr);
    const auto awayFrom = [&](const engine::SceneObject& chest)
    {
        const glm::vec3 arrow = finder->arrow->GetTransform().Position();
        return glm::dot(finder->arrow->GetTransform().Forward(),
                        glm::normalize(arrow - chest.GetTransform().Position()));
    };
    EXPECT_GT(awayFrom(*south), 0.999f) << "the south chest is the nearer";

    // Hurt, the hero walks onto the potion: healed by its amount, and the potion is gone.
    engine::SceneObject* potion = world->FindByPath("Healing Potion");
    ASSERT_NE(potion, nullptr);
    const int32_t amount = potion->GetComponent<game::HealingItem>()->HPCount;
    ASSERT_GT(amount, 0);
    mortal.Health.Set(100);
    const glm::vec3 potionAt = potion->GetTransform().Position();
    hero.GetTransform().SetPosition({potionAt.x, 0.0f, potionAt.z});
    world->RunFor(1.0);
    EXPECT_EQ(mortal.Health.Value(), 100 + amount);
    EXPECT_EQ(world->FindByPath("Healing Potion"), nullptr);

    // Then stands in the spring for a few of its ticks.
    engine::SceneObject* spring = world->FindByPath("Healing Spring");
    ASSERT_NE(spring, nullptr);
    const auto* spot = spring->GetComponent<game::HealingSpot>();
    hero.GetTransform().SetPosition(spring->GetTransform().Position());
    const int32_t before = mortal.Health.Value();
    world->RunFor(3.5 * spot->hpRegenTime);
    EXPECT_GE(mortal.Health.Value(), before + 3 * spot->hpRegen);
    EXPECT_LE(mortal.Health.Value(), before + 4 * spot->hpRegen);

    // An opened chest leaves the pointer at once.
    south->GetComponent<game::MortalCharacter>()->ApplyDamage(10000);
    world->RunFrames(1);
    ASSERT_EQ(finder->chests.size(), 1u);
    EXPECT_GT(awayFrom(*east), 0.999f);
}

} // namespace
