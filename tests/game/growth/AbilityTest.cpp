// Each ability kind granted to a hero: what it changes, how grants stack, and where the copy goes.
#include "AbilityTestSupport.h"

#include "game/growth/IncreaseArmorAbility.h"
#include "game/growth/IncreaseAttackPowerAbility.h"
#include "game/growth/IncreaseAttackRangeAbility.h"
#include "game/growth/IncreaseAttackSpeedAbility.h"
#include "game/growth/IncreaseCriticalStrikeAbility.h"
#include "game/growth/IncreaseDodgeProbabilityAbility.h"
#include "game/growth/IncreaseExperienceBonusAbility.h"
#include "game/growth/IncreaseHPAbility.h"
#include "game/growth/IncreaseLifeStealAbility.h"
#include "game/growth/IncreaseMovementSpeedAbility.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>

using namespace game;
using abilitytest::AddAbility;
using abilitytest::TemplateOf;

namespace
{

// One row of the table below. The three functions run in the order make, before, check, with the
// grants between the last two.
struct KindCase
{
    // Shown by SCOPED_TRACE, so a failed check names its row.
    const char* name;
    // Makes the template(s) to grant, in order.
    std::function<std::vector<engine::TemplateRef<Ability>>(combattest::Stage&)> make;
    // Sets the hero's values before the grants.
    std::function<void(abilitytest::Hero&)> before;
    std::function<void(const abilitytest::Hero&)> check;
};

// Returns a factory instead of an ability, because the table is built before any row has a stage.
// T is named by the caller and F is deduced; configure sets the ability's amounts on the template
// itself, before the stage goes live.
template <class T, class F> auto One(const char* name, F configure)
{
    return [name, configure](combattest::Stage& stage)
    {
        T& ability = AddAbility<T>(stage, name);
        configure(ability);
        return std::vector<engine::TemplateRef<Ability>>{TemplateOf(ability)};
    };
}

TEST(AbilityTest, EachKindChangesItsHeroValue)
{
    // Starting values are chosen so that adding, replacing and ignoring the grant give different
    // results, as 4 + 3 = 7 does for armour.
    const KindCase cases[] = {
        {"armour adds", One<IncreaseArmorAbility>("Armor", [](auto& a) { a.armor = 3; }),
         [](auto& h) { h.mortal->Armor = 4; }, [](const auto& h) { EXPECT_EQ(h.mortal->Armor, 7); }},
        {"attack speed adds through the property",
         One<IncreaseAttackSpeedAbility>("Haste", [](auto& a) { a.speed = 0.3f; }),
         [](auto& h) { h.controller->SetAttackSpeed(1.2f); },
         [](const auto& h)
         {
             // 1.2 + 0.3 = 1.5. The animator parameter must follow as well, which a plain write to
             // a stored speed would not bring about.
             EXPECT_FLOAT_EQ(h.controller->AttackSpeed(), 1.5f);
             EXPECT_FLOAT_EQ(h.animator->GetFloat("AttackSpeed_f"), 1.5f);
         }},
        {"critical strike replaces both values",
         One<IncreaseCriticalStrikeAbility>("Critical",
                                            [](auto& a)
                                            {
                                                // Both values are lower than the hero's 0.3 and 3.0,
                                                // so only a true replacement passes; keeping the
                                                // larger or adding would not.
                                                a.probability = 0.2f;
                                                a.multiplier = 2.0f;
                                            }),
         [](auto& h)
         {
             h.controller->CriticalProbability = 0.3f;
             h.controller->CriticalMultiplayer = 3.0f;
         },
         [](const auto& h)
         {
             EXPECT_FLOAT_EQ(h.controller->CriticalProbability, 0.2f);
             EXPECT_FLOAT_EQ(h.controller->CriticalMultiplayer, 2.0f);
         }},
        {"dodge adds", One<IncreaseDodgeProbabilityAbility>("Dodge", [](auto& a) { a.probability = 0.1f; }),
         [](auto& h) { h.mortal->DodgeProbability = 0.05f; },
         [](const auto& h) { EXPECT_FLOAT_EQ(h.mortal->DodgeProbability, 0.15f); }},
        {"experience bonus adds", One<IncreaseExperienceBonusAbility>("Wisdom", [](auto& a) { a.bonus = 2; }),
         [](auto& h) { h.controller->ExperienceBonus = 1; },
         [](const auto& h) { EXPECT_EQ(h.controller->ExperienceBonus, 3); }},
        {"life steal adds", One<IncreaseLifeStealAbility>("Leech", [](auto& a) { a.lifeSteal = 0.05f; }),
         [](auto& h) { h.controller->LifeSteal = 0.1f; },
         [](const auto& h) { EXPECT_FLOAT_EQ(h.controller->LifeSteal, 0.15f); }},
        {"two movement grants stack",
         [](combattest::Stage& stage)
         {
             // Two separate templates of the same kind, so the second must add to the result of
             // the first: 2.0 + 0.5 + 0.5 = 3.0.
             auto& first = AddAbility<IncreaseMovementSpeedAbility>(stage, "Swift");
             first.speed = 0.5f;
             auto& second = AddAbility<IncreaseMovementSpeedAbility>(stage, "Swifter");
             second.speed = 0.5f;
             return std::vector<engine::TemplateRef<Ability>>{TemplateOf(first), TemplateOf(second)};
         },
         [](auto& h) { h.controller->Speed = 2.0f; },
         [](const auto& h) { EXPECT_FLOAT_EQ(h.controller->Speed, 3.0f); }},
        {"attack power adds", One<IncreaseAttackPowerAbility>("Might", [](auto& a) { a.AttackPower = 5; }),
         [](auto& h) { h.controller->AttackPower = 10; },
         [](const auto& h) { EXPECT_EQ(h.controller->AttackPower, 15); }},
        {"attack range widens the sphere",
         One<IncreaseAttackRangeAbility>("Reach", [](auto& a) { a.rangeChange = 0.5f; }), [](auto&) {},
         [](const auto& h)
         {
             // The hero is staged with radius 2.0, and 2.0 + 0.5 = 2.5. The observable radius and
             // the collider that does the detecting must agree.
             EXPECT_FLOAT_EQ(h.range->Radius.Value(), 2.5f);
             EXPECT_FLOAT_EQ(h.rangeSphere->radius, 2.5f);
         }},
        {"health raises both", One<IncreaseHPAbility>("Vigour", [](auto& a) { a.HP = 20; }),
         [](auto& h) { h.mortal->Health.Set(30); },
         [](const auto& h)
         {
             // The maximum goes from 100 to 120 and current health from 30 to 50: both rise by 20,
             // so the hero stays 70 short of full and is not healed up.
             EXPECT_EQ(h.mortal->MaximumHP.Value(), 120);
             EXPECT_EQ(h.mortal->Health.Value(), 50);
         }},
    };
    for (const KindCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new world for each row, so no grant or changed value carries over to the next.
        auto world = combattest::NewWorld();
        combattest::Stage stage(*world);
        abilitytest::Hero hero = abilitytest::AddHero(stage);
        // The templates must be staged before Go(), like the hero.
        const std::vector<engine::TemplateRef<Ability>> grants = c.make(stage);
        stage.Go();
        world->RunFrames(1);
        // Set after the first frame, so that nothing done at startup can overwrite the row's
        // starting values.
        c.before(hero);
        for (const auto& grant : grants)
        {
            ASSERT_TRUE(hero.upgrader->Grant(grant));
        }
        c.check(hero);
        // The upgrader must list what was granted, in the order of the grants.
        EXPECT_EQ(abilitytest::Names(hero.upgrader->Abilities()), abilitytest::Names(grants));
    }
}

// The copy hangs under the hero's controller object, the templates stay untouched, and the radius
// observers hear of the wider range once.
TEST(AbilityTest, GrantAttachesACopyAndLeavesTheTemplate)
{
    auto world = combattest::NewWorld();
    combattest::Stage stage(*world);
    abilitytest::Hero hero = abilitytest::AddHero(stage);
    auto& reach = AddAbility<IncreaseAttackRangeAbility>(stage, "Reach");
    reach.rangeChange = 1.5f;
    stage.Go();
    world->RunFrames(1);

    std::vector<float> heard;
    // The observer is called at once with the current radius, so the 2.0 heard first is from
    // subscribing and 3.5 (2.0 + 1.5) is the one change made by the grant.
    auto watch = hero.range->Radius.Subscribe([&](float radius) { heard.push_back(radius); });
    engine::LogCapture log;
    ASSERT_TRUE(hero.upgrader->Grant(TemplateOf(reach)));

    EXPECT_EQ(heard, (std::vector<float>{2.0f, 3.5f}));
    EXPECT_TRUE(log.Contains("Hero added Reach ability."));
    // The search covers only the hero's own tree, so the template, which stands elsewhere in the
    // stage, is not counted.
    const auto attached = hero.root->GetComponentsInChildren<IncreaseAttackRangeAbility>();
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached[0]->Object().GetTransform().Parent(), &hero.controller->GetTransform());
    EXPECT_EQ(attached[0]->AttackRange().Get(), hero.range);
    // Granting fills in the range on the copy only; a template that kept it would carry one hero's
    // range into the next grant.
    EXPECT_FALSE(reach.AttackRange());
    ASSERT_EQ(hero.upgrader->Abilities().size(), 1u);
    // The list holds the template, not the attached copy, so its entries can be matched with the
    // pool and with requirements, which name templates too.
    EXPECT_EQ(hero.upgrader->Abilities()[0].Root(), &reach.Object());
}

// Health lifted above 0 would bring a hidden, collider-less corpse back to life.
TEST(AbilityTest, DeadHeroIsGrantedNothingAndItsHealthStaysDown)
{
    auto world = combattest::NewWorld();
    combattest::Stage stage(*world);
    abilitytest::Hero hero = abilitytest::AddHero(stage);
    auto& vigour = AddAbility<IncreaseHPAbility>(stage, "Vigour");
    vigour.HP = 50;
    stage.Go();
    world->RunFrames(1);
    // Exactly the hero's maximum of 100, which brings health to 0.
    hero.mortal->ApplyDamage(100);
    ASSERT_TRUE(hero.mortal->IsDead.Value());

    // A refused grant must leave no trace: no list entry, no change of health or maximum, and no
    // copy attached.
    EXPECT_FALSE(hero.upgrader->Grant(TemplateOf(vigour)));
    EXPECT_TRUE(hero.upgrader->Abilities().empty());
    EXPECT_EQ(hero.mortal->Health.Value(), 0);
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 100);
    EXPECT_TRUE(hero.root->GetComponentsInChildren<IncreaseHPAbility>().empty());

    // Applied by hand on a dead character, the ability still keeps it dead.
    IncreaseHPAbility& direct = hero.root->AddComponent<IncreaseHPAbility>();
    direct.HP = 50;
    // This bypasses Grant and its refusal, so the character has to be supplied by hand before
    // InitAbility() acts on it.
    direct.SetMortalCharacter(engine::Ref<MortalCharacter>(*hero.mortal));
    direct.InitAbility();
    EXPECT_TRUE(hero.mortal->IsDead.Value());
    // The maximum still rises, 100 + 50 = 150, while current health is not lifted with it.
    EXPECT_EQ(hero.mortal->MaximumHP.Value(), 150);
}

} // namespace
