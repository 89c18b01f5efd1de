// The heroes' templates and animator controllers as shipped, with a sturdy dummy to hit: what the
// controller relies on is wired, and the clips raise their events at the pace "AttackSpeed_f" sets,
// on a layer that keeps playing while the hero walks.
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/CircleRender.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/CharacterExperience.h"
#include "game/progress/CharacterListData.h"

#include "engine/core/Log.h"
#include "engine/input/Joystick.h"
#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>

namespace
{

using game::PlayerController;
using game::PlayerType;

struct Style
{
    const char* id;
    PlayerType type;
};
constexpr Style kStyles[] = {
    {"warrior", PlayerType::Warrior}, {"archer", PlayerType::Archer}, {"caster", PlayerType::Caster}};

class HeroTemplateTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world = combattest::NewWorld();

    const game::CharacterData& Hero(const char* id)
    {
        auto list = world->Assets().DataOf<game::CharacterListData>("CharacterList");
        EXPECT_TRUE(list);
        const game::CharacterData* data = list ? list->Find(id) : nullptr;
        EXPECT_NE(data, nullptr) << id;
        return *data;
    }

    // The hero at the origin, a training target with a great deal of health in front of it at `distance`.
    PlayerController& Place(const char* id, float distance, engine::Joystick* stick = nullptr)
    {
        engine::SceneObject& hero = world->Instantiate(*Hero(id).Template.Root(), glm::vec3(0.0f));
        engine::Ref<engine::SceneObject> model = world->Assets().Template("TrainingTarget");
        EXPECT_TRUE(model);
        engine::SceneObject& dummy = world->Instantiate(*model, glm::vec3(0, 0, distance));
        auto* mortal = dummy.GetComponent<game::MortalCharacter>();
        mortal->MaximumHP.Set(1000000);
        mortal->Health.Set(1000000);
        PlayerController& controller = *hero.GetComponent<PlayerController>();
        if (stick)
        {
            controller.EnableControl(engine::Ref<engine::Joystick>(*stick));
        }
        return controller;
    }
};

TEST_F(HeroTemplateTest, EachCatalogueHeroIsWiredTheWayItsControllerNeeds)
{
    for (const Style& style : kStyles)
    {
        SCOPED_TRACE(style.id);
        const engine::SceneObject* root = Hero(style.id).Template.Root();
        ASSERT_NE(root, nullptr);
        const PlayerController* controller = root->GetComponent<PlayerController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->playerType, style.type);
        const game::MortalCharacter* mortal = controller->mortalCharacter.Get();
        ASSERT_NE(mortal, nullptr);
        EXPECT_TRUE(mortal->dontDestroyOnDeath);

        // The body that ranges and traps detect: a child with the Target and its collider.
        const game::Target* target = root->GetComponentInChildren<game::Target>();
        ASSERT_NE(target, nullptr);
        EXPECT_NE(&target->Object(), root);
        EXPECT_EQ(target->TargetType, game::TargetType::Player);
        EXPECT_EQ(target->mortalCharacter.Get(), mortal);
        ASSERT_NE(mortal->bodyCollider.Get(), nullptr);
        EXPECT_EQ(&mortal->bodyCollider->Object(), &target->Object());

        const game::AttackRange* range = root->GetComponentInChildren<game::AttackRange>();
        ASSERT_NE(range, nullptr);
        EXPECT_NE(range->circleRender.Get(), nullptr);
        EXPECT_EQ(range->characterController.Get(), root);

        const std::vector<int32_t>& levels = controller->characterExperience->levelExperience;
        ASSERT_GE(levels.size(), 30u);
        EXPECT_EQ(levels.front(), 0);
        EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end(), std::less_equal<>()));

        const engine::SceneObject* projectile = controller->projectile.Root();
        EXPECT_EQ(projectile != nullptr, style.type != PlayerType::Warrior);
        if (projectile)
        {
            EXPECT_NE(projectile->GetComponent<game::Trap>(), nullptr);
            EXPECT_NE(controller->projectileStartBone.Get(), nullptr);
        }
    }
}

TEST_F(HeroTemplateTest, ClipsRaiseTheirEventsAtThePaceOfTheAttackSpeed)
{
    struct Case
    {
        Style style;
        float attackSpeed;
        int hitsInFourSeconds; // one per blow, arrow or spell
    };
    // Warrior: a blow a second at speed 1; archer: a draw and a release a second; caster: a cast every two.
    const Case cases[] = {
        {kStyles[0], 1.0f, 4}, {kStyles[0], 2.0f, 8}, {kStyles[1], 1.0f, 4},
        {kStyles[1], 2.0f, 8}, {kStyles[2], 1.0f, 2}, {kStyles[2], 2.0f, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.style.id << " at " << c.attackSpeed);
        world = combattest::NewWorld();
        PlayerController& hero = Place(c.style.id, 2.0f);
        hero.SetAttackSpeed(c.attackSpeed);
        hero.CriticalProbability = -1.0f; // no criticals: each hit deals AttackPower
        world->RunFor(1.0);               // into the attack
        const int before = hero.TotalDamage();
        world->RunFor(4.0);
        const int hits = (hero.TotalDamage() - before) / hero.AttackPower;
        EXPECT_NEAR(hits, c.hitsInFourSeconds, 1);
    }
}

TEST_F(HeroTemplateTest, RangedHeroesKeepShootingWhileTheyWalk)
{
    for (const Style& style : {kStyles[1], kStyles[2]})
    {
        SCOPED_TRACE(style.id);
        world = combattest::NewWorld();
        combattest::Stage stage(*world);
        auto& stick = stage.Add("Stick").AddComponent<engine::Joystick>();
        stage.Go();
        PlayerController& hero = Place(style.id, 3.0f, &stick);
        hero.CriticalProbability = -1.0f;
        stick.SetAxes(0.12f, 0.0f); // a slow sidestep keeps the dummy in range
        world->RunFor(4.5);
        EXPECT_GT(hero.animator->GetFloat("Speed_f"), PlayerController::WalkingSpeed);
        EXPECT_EQ(hero.animator->CurrentState(0).name, "Walk");
        EXPECT_GE(hero.TotalDamage() / hero.AttackPower, 2);
    }
}

TEST_F(HeroTemplateTest, DeathAndTheResultsPosesPlayOnTheBaseLayer)
{
    for (const Style& style : kStyles)
    {
        SCOPED_TRACE(style.id);
        world = combattest::NewWorld();
        engine::LogCapture log;
        PlayerController& hero = Place(style.id, 30.0f);
        world->RunFrames(2);
        for (const char* pose : {"Idle_SittingOnGround", "Idle_CrossedArms"})
        {
            hero.animator->Play(pose);
            world->RunFrames(2);
            EXPECT_EQ(hero.animator->CurrentState(0).name, pose);
        }
        hero.MortalCharacter()->Health.Set(0);
        world->RunFrames(2);
        EXPECT_EQ(hero.animator->CurrentState(0).name, "Death");
        EXPECT_EQ(hero.animator->CurrentState(1).name, "Empty");
        // Every event the clips raise has a taker on the model.
        EXPECT_FALSE(log.Contains("no component takes the event"));
    }
}

} // namespace
