// The offer on level-up: which abilities are open, the two drawn, the panel's dead second and
// fades, offers that come while another is up, and what a hero's death does to its offers.
#include "AbilityTestSupport.h"

#include "game/growth/IncreaseArmorAbility.h"
#include "game/growth/IncreaseAttackPowerAbility.h"
#include "game/growth/IncreaseHPAbility.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/UiDriver.h"

#include "engine/input/UiInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace game;
using abilitytest::AddAbility;
using abilitytest::Names;
using abilitytest::TemplateOf;

namespace
{

constexpr const char* kButton1 = "Canvas/Panel/Button1";
constexpr const char* kButton2 = "Canvas/Panel/Button2";

class AbilityUpgraderTest : public ::testing::Test
{
  protected:
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    combattest::Stage stage{*world};
    abilitytest::Hero hero;
    abilitytest::Panel panel;

    // A pool of plain abilities (minimum level 1, no requirements), in this order.
    void Pool(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
        {
            hero.upgrader->availableAbilities.push_back(
                TemplateOf(AddAbility<IncreaseArmorAbility>(stage, name)));
        }
    }

    void Start(bool withPanel = true)
    {
        if (withPanel)
        {
            panel = abilitytest::AddPanel(stage);
        }
        stage.Go();
        world->RunFrames(1);
    }

    void LevelUp() { hero.experience->Award(10); }

    std::vector<std::string> Shown() const { return {panel.name1->text, panel.name2->text}; }
    bool Click(const char* button) { return engine::UiDriver(*world).Click(button); }
    // Past the fade-in and the dead second.
    void WaitForButtons() { world->RunFor(1.1); }
};

struct OpenCase
{
    const char* name;
    int level;
    std::vector<std::string> granted;
    std::vector<std::string> open;
};

// Pool, in order: Armor (1), Power (level 3), Fortress (needs Armor), Titan (needs Fortress and
// Power, level 4).
TEST_F(AbilityUpgraderTest, OpenAbilitiesFollowLevelsAndRequirements)
{
    const OpenCase cases[] = {
        {"fresh hero", 1, {}, {"Armor"}},
        {"minimum level reached", 3, {}, {"Armor", "Power"}},
        {"a requirement granted opens the next link", 3, {"Armor"}, {"Power", "Fortress"}},
        {"granted ones are never open again", 3, {"Armor", "Power"}, {"Fortress"}},
        {"two requirements, one missing", 4, {"Armor", "Fortress"}, {"Power"}},
        {"two requirements met, level too low", 3, {"Armor", "Fortress", "Power"}, {}},
        {"two requirements met at the level", 4, {"Armor", "Fortress", "Power"}, {"Titan"}},
    };
    for (const OpenCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        world = combattest::NewWorld();
        combattest::Stage cs(*world);
        abilitytest::Hero h = abilitytest::AddHero(cs);
        auto& armor = AddAbility<IncreaseArmorAbility>(cs, "Armor");
        auto& power = AddAbility<IncreaseAttackPowerAbility>(cs, "Power", 3);
        auto& fortress = AddAbility<IncreaseArmorAbility>(cs, "Fortress", 1, {TemplateOf(armor)});
        auto& titan =
            AddAbility<IncreaseHPAbility>(cs, "Titan", 4, {TemplateOf(fortress), TemplateOf(power)});
        h.upgrader->availableAbilities = {TemplateOf(armor), TemplateOf(power), TemplateOf(fortress),
                                          TemplateOf(titan)};
        cs.Go();
        // Without a panel every offer fails, so the levels below grant nothing of their own.
        engine::LogCapture quiet;
        h.experience->SetLevel(c.level);
        for (const std::string& name : c.granted)
        {
            for (const auto& entry : h.upgrader->availableAbilities)
            {
                if (entry.Get()->name == name)
                {
                    ASSERT_TRUE(h.upgrader->Grant(entry));
                }
            }
        }
        EXPECT_EQ(Names(h.upgrader->GetAvailableAbilities()), c.open);
    }
}

TEST_F(AbilityUpgraderTest, LevelUpOffersTwoDistinctAbilitiesAndGrantsTheClickedOne)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C"});
    Start();
    world->GetRandom().ScriptInts({2, 0}); // C, then the first of A and B

    engine::LogCapture log;
    LevelUp();
    EXPECT_TRUE(log.Contains("Hero is now level 2"));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(panel.icon1->picture, "icon_C");
    EXPECT_EQ(panel.icon2->picture, "icon_A");
    EXPECT_TRUE(panel.group->blocksRaycasts);

    world->RunFor(0.5);
    EXPECT_GT(panel.group->alpha, 0.0f);
    // The dead second: a click lands on the button but answers nothing.
    EXPECT_TRUE(Click(kButton2));
    WaitForButtons();
    EXPECT_FLOAT_EQ(panel.group->alpha, 1.0f);
    EXPECT_TRUE(hero.upgrader->Abilities().empty());

    ASSERT_TRUE(Click(kButton2));
    world->RunFrames(1);
    EXPECT_EQ(Names(hero.upgrader->Abilities()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log.Contains("Hero added A ability."));
    EXPECT_EQ(hero.mortal->Armor, 0); // the templates carry no armour of their own
    world->RunFor(1.1);
    EXPECT_FLOAT_EQ(panel.group->alpha, 0.0f);

    // The next level offers the two left, whatever the draws.
    LevelUp();
    std::vector<std::string> next = Shown();
    std::sort(next.begin(), next.end());
    EXPECT_EQ(next, (std::vector<std::string>{"B", "C"}));
}

// Without a pointer: Left/Right, 1/2 or a controller's stick pick a card, Enter (or A) takes it; the
// first card until another is picked, and only once the offer takes clicks.
TEST_F(AbilityUpgraderTest, TheKeysAndAControllerPickACardAndEnterTakesIt)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C", "D", "E", "F"});
    Start();
    engine::UiInput& input = *world->GetSystem<engine::UiInput>();
    struct Case
    {
        const char* name;
        std::vector<engine::Key> keys; // pressed and let go in turn
        float stick;                   // the controller's stick, held sideways before Enter
        int taken;                     // 1 or 2
    };
    const Case cases[] = {
        {"Enter alone takes the first card", {}, 0.0f, 1},
        {"Right then Enter", {engine::Key::Right}, 0.0f, 2},
        {"2 then Left then Enter", {engine::Key::Digit2, engine::Key::Left}, 0.0f, 1},
        {"the stick pushed right", {}, 0.9f, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        world->GetRandom().ScriptInts({0, 0});
        LevelUp();
        const std::vector<std::string> shown = Shown();
        // In the dead second neither the keys nor Enter do anything.
        input.PressKey(engine::Key::Right);
        world->RunFrames(1);
        input.SetKeyDown(engine::Key::Right, false);
        input.PressKey(engine::Key::Enter);
        input.SetKeyDown(engine::Key::Enter, false);
        world->RunFrames(1);
        EXPECT_EQ(hero.upgrader->Abilities().size(), static_cast<size_t>(&c - cases));
        WaitForButtons();
        EXPECT_EQ(panel.panel->PickedCard(), 1);
        for (engine::Key key : c.keys)
        {
            input.PressKey(key);
            world->RunFrames(1);
            input.SetKeyDown(key, false);
            world->RunFrames(1);
        }
        input.SetControllerStick({c.stick, 0.0f});
        world->RunFrames(1);
        input.SetControllerStick({0.0f, 0.0f});
        EXPECT_EQ(panel.panel->PickedCard(), c.taken);
        input.PressKey(engine::Key::Enter);
        input.SetKeyDown(engine::Key::Enter, false);
        world->RunFrames(1);
        ASSERT_EQ(hero.upgrader->Abilities().size(), static_cast<size_t>(&c - cases) + 1);
        EXPECT_EQ(Names(hero.upgrader->Abilities()).back(), shown[static_cast<size_t>(c.taken - 1)]);
        world->RunFor(1.1);
    }
}

// Unscripted draws over many seeds: always two different abilities of the pool.
TEST(AbilityOfferDrawTest, DrawnPairsAreAlwaysTwoDifferentPoolAbilities)
{
    std::set<std::vector<std::string>> seen;
    for (uint64_t seed = 1; seed <= 30; ++seed)
    {
        SCOPED_TRACE(seed);
        auto world = combattest::NewWorld();
        world->GetRandom().Seed(seed);
        combattest::Stage stage(*world);
        abilitytest::Hero hero = abilitytest::AddHero(stage);
        for (const char* name : {"A", "B", "C", "D"})
        {
            hero.upgrader->availableAbilities.push_back(
                TemplateOf(AddAbility<IncreaseArmorAbility>(stage, name)));
        }
        abilitytest::Panel panel = abilitytest::AddPanel(stage);
        stage.Go();
        world->RunFrames(1);
        hero.experience->Award(10);
        const std::vector<std::string> pair{panel.name1->text, panel.name2->text};
        EXPECT_NE(pair[0], pair[1]);
        for (const std::string& name : pair)
        {
            EXPECT_TRUE(name == "A" || name == "B" || name == "C" || name == "D") << name;
        }
        seen.insert(pair);
    }
    // Twelve ordered pairs are possible; thirty draws that kept landing on a few would be no draw.
    EXPECT_GE(seen.size(), 6u);
}

TEST_F(AbilityUpgraderTest, OneOpenAbilityIsGrantedAtOnceAndNoneGrantsNothing)
{
    hero = abilitytest::AddHero(stage);
    auto& only = AddAbility<IncreaseArmorAbility>(stage, "Only");
    only.armor = 5;
    hero.upgrader->availableAbilities = {TemplateOf(only)};
    Start();

    engine::LogCapture log;
    LevelUp();
    EXPECT_EQ(hero.mortal->Armor, 5);
    EXPECT_EQ(Names(hero.upgrader->Abilities()), (std::vector<std::string>{"Only"}));
    EXPECT_TRUE(log.Contains("Hero added Only ability."));
    EXPECT_FALSE(panel.panel->IsOffering());
    world->RunFor(0.5);
    EXPECT_FLOAT_EQ(panel.group->alpha, 0.0f);

    LevelUp(); // nothing is open any more
    EXPECT_TRUE(log.Contains("Hero is now level 3"));
    EXPECT_EQ(hero.upgrader->Abilities().size(), 1u);
    EXPECT_FALSE(panel.panel->IsOffering());
}

// Level is announced once per award: a jump from 1 to 3 is one offer, for level 3.
TEST_F(AbilityUpgraderTest, JumpOfTwoLevelsInOneAwardIsOneOffer)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C"});
    engine::LogCapture log;
    Start();
    EXPECT_TRUE(log.Contains("Hero is now level 1"));
    EXPECT_FALSE(panel.panel->IsOffering());

    hero.experience->Award(25);
    EXPECT_TRUE(log.Contains("Hero is now level 3"));
    EXPECT_FALSE(log.Contains("Hero is now level 2"));
    EXPECT_EQ(hero.upgrader->PendingOffers(), 1);
}

// Two levels in quick succession: the second offer waits for the first to be answered, then shows
// a pair worked out after that grant, and each click takes what its own panel showed.
TEST_F(AbilityUpgraderTest, OffersComeOneAfterAnotherEachAnsweredWithWhatItShowed)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C"});
    Start();
    // First offer B, A; the second takes the same positions of whatever is open when it is shown.
    world->GetRandom().ScriptInts({1, 0, 1, 0});

    LevelUp();
    LevelUp();
    EXPECT_EQ(hero.upgrader->PendingOffers(), 2);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"B", "A"}));

    // Past the first offer's dead second, the second offer has not replaced the pair.
    WaitForButtons();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"B", "A"}));
    ASSERT_TRUE(Click(kButton1)); // B
    world->RunFrames(2);
    EXPECT_EQ(Names(hero.upgrader->Abilities()), (std::vector<std::string>{"B"}));

    // The second offer now: worked out after B was granted (open: A, C), so B cannot come again.
    ASSERT_TRUE(panel.panel->IsOffering());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"C", "A"}));

    // A click in the second offer's dead second answers nothing, not even the first offer again.
    EXPECT_TRUE(Click(kButton2));
    world->RunFrames(1);
    EXPECT_EQ(hero.upgrader->Abilities().size(), 1u);

    WaitForButtons();
    ASSERT_TRUE(Click(kButton2));
    world->RunFrames(1);
    EXPECT_EQ(Names(hero.upgrader->Abilities()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(hero.upgrader->PendingOffers(), 0);
    world->RunFor(1.1);
    EXPECT_FLOAT_EQ(panel.group->alpha, 0.0f);
}

// The panel lies over the joystick: faded out, a touch there moves the hero; with an offer up it
// presses the button.
TEST_F(AbilityUpgraderTest, FadedOutPanelLetsTheTouchThroughToTheJoystick)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B"});
    Start();
    engine::UiDriver ui(*world);
    const engine::UiRect button = *ui.ScreenRect(kButton1);
    const float x = button.x + button.width / 2;
    const float y = button.y + button.height / 2;

    const auto touchReachesStick = [&]
    {
        ui.PointerDown(x, y);
        const bool held = panel.stick->IsHeld();
        ui.PointerUp(x, y);
        return held;
    };
    EXPECT_TRUE(touchReachesStick()) << "before any offer";
    LevelUp();
    EXPECT_FALSE(touchReachesStick()) << "offer fading in";
    WaitForButtons();
    ASSERT_TRUE(Click(kButton1));
    world->RunFrames(1);
    EXPECT_TRUE(touchReachesStick()) << "answered, fading out";
    world->RunFor(1.1);
    EXPECT_TRUE(touchReachesStick()) << "faded out";
    EXPECT_EQ(hero.upgrader->Abilities().size(), 1u);
}

// The hero dies with one offer up and another waiting: both end without a grant, the panel goes,
// and the next hero's offer gets the panel.
TEST_F(AbilityUpgraderTest, HeroDeathEndsItsOffersWithoutAGrant)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C"});
    Start();
    LevelUp();
    LevelUp();
    WaitForButtons();
    ASSERT_TRUE(panel.panel->TakesClicks());

    hero.mortal->ApplyDamage(1000);
    world->RunFrames(2);
    EXPECT_FALSE(panel.panel->IsOffering());
    EXPECT_FALSE(panel.group->blocksRaycasts);
    EXPECT_FALSE(Click(kButton1)); // the touch goes through to the joystick
    world->RunFor(2.5);
    EXPECT_TRUE(hero.upgrader->Abilities().empty());
    EXPECT_EQ(hero.upgrader->PendingOffers(), 0);
    EXPECT_FLOAT_EQ(panel.group->alpha, 0.0f);

    // Experience after death (a projectile still in flight) offers nothing either.
    LevelUp();
    world->RunFor(1.1);
    EXPECT_FALSE(panel.panel->IsOffering());

    combattest::Stage next(*world);
    abilitytest::Hero second = abilitytest::AddHero(next, "Second");
    second.upgrader->availableAbilities = hero.upgrader->availableAbilities;
    next.Go();
    world->RunFrames(1);
    second.experience->Award(10);
    ASSERT_TRUE(panel.panel->IsOffering());
    WaitForButtons();
    ASSERT_TRUE(Click(kButton1));
    world->RunFrames(1);
    EXPECT_EQ(second.upgrader->Abilities().size(), 1u);
}

// A hero removed with its offer on screen frees the panel; nothing reads the gone hero.
TEST_F(AbilityUpgraderTest, DestroyedHeroWithdrawsItsOffer)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B"});
    Start();
    LevelUp();
    WaitForButtons();
    world->Destroy(*hero.root);
    world->RunFrames(2);
    EXPECT_FALSE(panel.panel->IsOffering());
    EXPECT_FALSE(Click(kButton1));
}

TEST_F(AbilityUpgraderTest, WithoutAPanelTwoOpenAbilitiesGrantNothingButOneStillDoes)
{
    hero = abilitytest::AddHero(stage);
    auto& a = AddAbility<IncreaseArmorAbility>(stage, "A");
    auto& b = AddAbility<IncreaseArmorAbility>(stage, "B");
    auto& later = AddAbility<IncreaseArmorAbility>(stage, "Later", 3, {TemplateOf(a)});
    hero.upgrader->availableAbilities = {TemplateOf(a), TemplateOf(b), TemplateOf(later)};
    Start(false);

    engine::LogCapture log;
    LevelUp();
    EXPECT_TRUE(log.Contains("no AbilityChoosePanel"));
    EXPECT_TRUE(hero.upgrader->Abilities().empty());
    EXPECT_EQ(hero.upgrader->PendingOffers(), 0);

    // With A granted and B out of the pool, Later is the one open ability at level 3.
    hero.upgrader->Grant(TemplateOf(a));
    hero.upgrader->availableAbilities = {TemplateOf(a), TemplateOf(later)};
    LevelUp();
    EXPECT_EQ(Names(hero.upgrader->Abilities()), (std::vector<std::string>{"A", "Later"}));
}

// The panel goes while an offer waits for its click: the offer ends with nothing granted.
TEST_F(AbilityUpgraderTest, PanelRemovedDuringAnOfferEndsItQuietly)
{
    hero = abilitytest::AddHero(stage);
    Pool({"A", "B", "C"});
    Start();
    LevelUp();
    LevelUp();
    world->RunFor(0.5);
    world->Destroy(panel.panel->Object());
    world->RunFor(1.5);
    EXPECT_TRUE(hero.upgrader->Abilities().empty());
    EXPECT_EQ(hero.upgrader->PendingOffers(), 0);
}

} // namespace
