// The star-badge match from its start delay to its verdict: how it ends (time, badges at the next
// half-second check, the hero's death), what the star total gains or loses, which popup comes, the
// countdown text, and the tutorial that a device sees once.
#include "../progress/ProgressTestSupport.h"

#include "game/GameSetup.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"
#include "game/match/InGameTimer.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/TutorialStep.h"
#include "game/spawning/PlayerSpawner.h"

#include "engine/core/Preferences.h"
#include "engine/input/Joystick.h"
#include "engine/scene/TemplateRef.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using game::StarBadgeGameMechanic;

// One load of the match scene on a device: progress store, popup canvas, timer label, a player
// spawner standing by (the tests hand it heroes), and the match with the given figures.
class MatchScene
{
  public:
    MatchScene(const game::test::TestDevice& device, int32_t maxTime, int32_t maxBadges, int32_t minimumToWin,
               int tutorialPanels = 0)
        : world(device.NewWorld())
    {
        game::InstallGame(*world);
        store = &game::test::CreateStore(*world);
        canvas = &world->CreateObject("Canvas").AddComponent<engine::Canvas>();
        label = &world->CreateObject("Timer").AddComponent<engine::TextLabel>();
        spawner = &world->CreateObject("PlayerSpawner").AddComponent<game::PlayerSpawner>();
        spawner->SetEnabled(false);
        victory_ = world->NewStagedObject("Victory");
        defeat_ = world->NewStagedObject("Defeat");
        for (int i = 0; i < tutorialPanels; ++i)
        {
            panels_.push_back(world->NewStagedObject("Tutorial " + std::to_string(i + 1)));
            panels_.back()->AddComponent<game::TutorialStep>();
        }

        match = &world->CreateObject("Match").AddComponent<StarBadgeGameMechanic>();
        match->maxTime = maxTime;
        match->maxBadgeCount = maxBadges;
        match->minimumBadgeCountToWin = minimumToWin;
        match->startDelay = 1;
        match->timerLabel = engine::Ref<engine::TextLabel>(*label);
        match->victoryPopup = engine::TemplateRef<>(victory_->Handle());
        match->defeatPopup = engine::TemplateRef<>(defeat_->Handle());
        match->canvas = engine::Ref<engine::Canvas>(*canvas);
        match->uiCanvas = engine::Ref<engine::Canvas>(*canvas);
        match->playerSpawner = engine::Ref<game::PlayerSpawner>(*spawner);
        match->gameStateService = engine::Ref<game::GameStateService>(*store);
        for (const auto& panel : panels_)
        {
            match->tutorialSteps.emplace_back(panel->Handle());
        }
    }

    // A hero as the spawner announces one.
    game::MortalCharacter& Hero()
    {
        engine::SceneObject& hero = world->CreateObject("Hero");
        auto& mortal = hero.AddComponent<game::MortalCharacter>();
        mortal.MaxHP = 100;
        mortal.dontDestroyOnDeath = true;
        mortal.Health.Set(100);
        spawner->SpawnedCharacter.Set(hero.Handle());
        return mortal;
    }

    // The popup on the canvas, if any: "Victory" or "Defeat".
    std::string Popup() const
    {
        std::string shown;
        for (engine::Transform* child : canvas->GetTransform().Children())
        {
            const std::string& name = child->Object().Name();
            if (name == "Victory" || name == "Defeat")
            {
                shown += name;
            }
        }
        return shown;
    }

    // Runs until the verdict, or for `limit` seconds; returns the match time it came at.
    double RunToVerdict(double limit = 400.0)
    {
        const double started = world->Time().Now();
        while (!match->HasVerdict() && world->Time().Now() - started < limit)
        {
            world->RunFrames(1);
        }
        return world->Time().Now();
    }

    std::unique_ptr<engine::World> world;
    game::GameStateService* store = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::TextLabel* label = nullptr;
    game::PlayerSpawner* spawner = nullptr;
    StarBadgeGameMechanic* match = nullptr;

  private:
    std::unique_ptr<engine::SceneObject> victory_;
    std::unique_ptr<engine::SceneObject> defeat_;
    std::vector<std::unique_ptr<engine::SceneObject>> panels_;
};

TEST(StarBadgeGameMechanicTest, TheMatchEndsByTimeByAllBadgesOrByTheHerosDeath)
{
    game::test::TestDevice device;
    device.Prefs().SetInt("TutorialCompleted", 1);
    {
        SCOPED_TRACE("time");
        MatchScene scene(device, 20, 5, 1);
        const double at = scene.RunToVerdict();
        EXPECT_NEAR(at, 1.0 + 20.0, 0.1); // the start delay, then the whole countdown
        EXPECT_EQ(scene.label->text, "00:00");
        EXPECT_EQ(scene.Popup(), "Defeat");
    }
    {
        SCOPED_TRACE("badges");
        MatchScene scene(device, 100, 3, 1);
        scene.world->RunFor(1.0 + 3.2); // between two checks
        scene.match->CollectedBadges.Set(3);
        scene.world->RunFor(0.2);
        EXPECT_FALSE(scene.match->HasVerdict());
        scene.match->CollectedBadges.Set(4); // collected before the check still counts
        const double at = scene.RunToVerdict();
        EXPECT_NEAR(at, 1.0 + 3.5, 0.05); // the next check, not at once
        EXPECT_EQ(scene.match->VerdictBadges(), 4);
        EXPECT_EQ(scene.Popup(), "Victory");
    }
    {
        SCOPED_TRACE("death");
        MatchScene scene(device, 100, 5, 1);
        scene.world->RunFor(1.5);
        game::MortalCharacter& first = scene.Hero();
        scene.world->RunFor(1.2);
        first.Health.Set(0);
        const double at = scene.RunToVerdict();
        EXPECT_NEAR(at, 3.0, 0.05); // the next check
        EXPECT_EQ(scene.label->text, "00:00");
        EXPECT_EQ(scene.Popup(), "Defeat");
    }
}

TEST(StarBadgeGameMechanicTest, StarsChangeByTheBadgeCount)
{
    struct Case
    {
        int32_t badges;
        std::vector<int32_t> bonuses;
        int32_t expected;
    };
    const Case cases[] = {
        {0, {1, 2, 3}, -3},
        {1, {1, 2, 3}, 1 + 1},
        {2, {1, 2, 3}, 2 + 2},
        {3, {1, 2, 3}, 3 + 3},
        {5, {1, 2, 3}, 5 + 3}, // past the table: its last entry
        {2, {}, 2},
        {-1, {1, 2, 3}, -3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.badges);
        EXPECT_EQ(StarBadgeGameMechanic::StarChange(c.badges, c.bonuses, 3), c.expected);
    }
}

// The verdict saves the new total (it may go below zero) and picks the popup by the count alone.
TEST(StarBadgeGameMechanicTest, TheVerdictSavesTheTotalAndPicksThePopupByTheMinimum)
{
    struct Case
    {
        int32_t badges;
        int32_t minimumToWin;
        int32_t totalBefore;
        int32_t totalAfter;
        const char* popup;
    };
    const Case cases[] = {
        {0, 1, 1, 1 - 3, "Defeat"},    {2, 1, 10, 10 + 2 + 2, "Victory"}, {1, 3, 10, 10 + 1 + 1, "Defeat"},
        {0, 0, 10, 10 - 3, "Victory"}, {7, 2, 0, 7 + 3, "Victory"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.badges << " badges, " << c.minimumToWin << " to win");
        game::test::TestDevice device;
        device.Prefs().SetInt("TutorialCompleted", 1);
        {
            MatchScene scene(device, 10, 100, c.minimumToWin);
            scene.store->TotalStarCount().Set(c.totalBefore);
            scene.world->RunFor(2.0);
            scene.match->CollectedBadges.Set(c.badges);
            scene.RunToVerdict();
            EXPECT_EQ(scene.Popup(), c.popup);
            EXPECT_EQ(scene.match->VerdictStarChange(), c.totalAfter - c.totalBefore);
            scene.world->RunFrames(1); // preferences reach the device at the end of the frame
        }
        MatchScene next(device, 10, 100, 1);
        EXPECT_EQ(next.store->TotalStarCount().Value(), c.totalAfter);
    }
}

TEST(StarBadgeGameMechanicTest, TheCountdownReadsMinutesAndSecondsOfTwoDigits)
{
    struct Case
    {
        double remaining;
        const char* text;
    };
    const Case cases[] = {{125.0, "02:05"}, {3600.0, "60:00"}, {59.99, "00:59"},
                          {0.4, "00:00"},   {-2.0, "00:00"},   {61.5, "01:01"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(StarBadgeGameMechanic::TimerText(c.remaining), c.text) << c.remaining;
    }

    game::test::TestDevice device;
    device.Prefs().SetInt("TutorialCompleted", 1);
    MatchScene scene(device, 125, 5, 1);
    scene.world->RunFor(1.05);
    EXPECT_EQ(scene.label->text, "02:05");
    scene.world->RunFor(10.5); // the check 10.5 s in: 114.5 s left, whole seconds shown
    EXPECT_EQ(scene.label->text, "01:54");
}

TEST(StarBadgeGameMechanicTest, TheTutorialIsShownOncePerDevice)
{
    game::test::TestDevice device;
    {
        MatchScene first(device, 60, 5, 1, 2);
        first.world->RunFor(1.1);
        for (const char* panel : {"Canvas/Tutorial 1", "Canvas/Tutorial 2"})
        {
            SCOPED_TRACE(panel);
            first.world->RunFor(5.0);
            EXPECT_FALSE(first.match->GameStarted()); // the countdown waits for the panels
            engine::SceneObject* shown = first.world->FindByPath(panel);
            ASSERT_NE(shown, nullptr);
            shown->GetComponent<game::TutorialStep>()->Close();
            first.world->RunFrames(2);
        }
        EXPECT_TRUE(first.match->GameStarted());
        EXPECT_EQ(first.world->Prefs().GetInt("TutorialCompleted", 0), 1);
        EXPECT_EQ(first.label->text, "01:00");
    }
    MatchScene second(device, 60, 5, 1, 2);
    second.world->RunFor(1.1);
    EXPECT_TRUE(second.match->GameStarted());
    EXPECT_EQ(second.world->FindByPath("Canvas/Tutorial 1"), nullptr);

    // An empty list shows nothing and still marks the tutorial as seen.
    game::test::TestDevice fresh;
    MatchScene empty(fresh, 60, 5, 1, 0);
    empty.world->RunFor(1.1);
    EXPECT_TRUE(empty.match->GameStarted());
    EXPECT_TRUE(fresh.Prefs().HasKey("TutorialCompleted"));
}

TEST(StarBadgeGameMechanicTest, ARemovedMatchGivesNoVerdict)
{
    game::test::TestDevice device;
    device.Prefs().SetInt("TutorialCompleted", 1);
    MatchScene scene(device, 30, 5, 1);
    scene.store->TotalStarCount().Set(10);
    scene.world->RunFor(5.0);
    scene.world->Destroy(scene.match->Object());
    scene.world->RunFor(40.0);
    EXPECT_EQ(scene.label->text, "00:00");
    EXPECT_EQ(scene.Popup(), "");
    EXPECT_EQ(scene.store->TotalStarCount().Value(), 10);
}

// The shipped map played to a verdict by time, the hero standing at its start with a level-up
// offer up: from the verdict on the stick moves nobody, no creature is made, nobody walks or
// attacks, the offer is gone and a further level-up opens none. A creature spawns at 2, 4, 6, 8,
// 10, 12, 15 and 20 seconds of the map's clock, so the half minute after an 8-second match would
// bring several.
TEST(StarBadgeGameMechanicTest, BehindTheResultsTheFieldStandsStill)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    world->Prefs().SetInt(StarBadgeGameMechanic::TutorialKey, 1);
    ASSERT_TRUE(world->LoadScene("Game"));
    StarBadgeGameMechanic* match = world->FindFirst<StarBadgeGameMechanic>();
    ASSERT_NE(match, nullptr);
    match->maxTime = 8;
    std::string error;
    ASSERT_TRUE(game::PlayerSpawner::Pick(*world, "archer", error)) << error;
    const game::PlayerSpawner* spawner = match->playerSpawner.Get();
    ASSERT_NE(spawner, nullptr);

    world->RunFor(static_cast<double>(match->startDelay) + 6.0);
    ASSERT_FALSE(match->HasVerdict());
    ASSERT_TRUE(spawner->creature);
    engine::SceneObject& hero = *spawner->creature;
    auto* experience = hero.GetComponent<game::CharacterExperience>();
    auto* offers = hero.GetComponent<game::AbilityUpgrader>();
    game::AbilityChoosePanel* panel = world->FindFirst<game::AbilityChoosePanel>();
    ASSERT_TRUE(experience && offers && panel);
    experience->Award(experience->MaxExpInLevel().Value());
    world->RunFrames(2);
    ASSERT_TRUE(panel->IsOffering()) << "an offer is up when the verdict comes";

    while (!match->HasVerdict())
    {
        world->Step();
    }
    world->RunFor(1.0); // what was already flying lands
    ASSERT_FALSE(hero.GetComponent<game::MortalCharacter>()->IsDead.Value());
    EXPECT_FALSE(panel->IsOffering());
    EXPECT_TRUE(world->FindFirst<game::InGameTimer>()->Stopped());

    auto positions = [&world]
    {
        std::vector<glm::vec3> at;
        for (const game::EnemyPlayerController* enemy : world->FindAll<game::EnemyPlayerController>())
        {
            at.push_back(enemy->GetTransform().Position());
        }
        return at;
    };
    const std::vector<glm::vec3> enemiesBefore = positions();
    ASSERT_FALSE(enemiesBefore.empty());
    const glm::vec3 heroBefore = hero.GetTransform().Position();
    const int32_t healthBefore = hero.GetComponent<game::MortalCharacter>()->Health.Value();
    const int32_t levelBefore = experience->Level().Value();
    spawner->joystick->SetAxes(1.0f, 0.0f);
    experience->Award(experience->MaxExpInLevel().Value());

    world->RunFor(30.0);

    EXPECT_EQ(hero.GetTransform().Position(), heroBefore) << "the stick steers nobody";
    EXPECT_EQ(positions(), enemiesBefore) << "no creature made, none walking";
    EXPECT_EQ(hero.GetComponent<game::MortalCharacter>()->Health.Value(), healthBefore) << "nobody attacks";
    EXPECT_GT(experience->Level().Value(), levelBefore);
    EXPECT_FALSE(panel->IsOffering());
    EXPECT_EQ(offers->PendingOffers(), 0);
}

} // namespace
