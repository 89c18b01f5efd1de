// Locked chests: the label of keys held against keys asked, the opening after standing still
// timeMultiplier seconds per key, restarted by any step and reset by leaving, and keys spent only
// on a chest that the opening hit really killed.
#include "../combat/CombatTestSupport.h"

#include "game/match/LockedItem.h"
#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Random.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{

using combattest::AddDummy;
using combattest::AddSphere;
using combattest::Dummy;
using combattest::Stage;

// Each test builds a ChestScene, moves the hero with Place and reads the result from the lock, the
// slider, the label and the match's CollectedKeys. ChestScene wires everything before stage.Go and
// runs two frames, so a test starts from a lock that is already set up. Waits are measured on the
// world's own clock, which moves by fixed frames, so results are compared within a frame or two.
// The last test skips the scene and creates bare locks to look at how the number of keys is drawn.
const glm::vec3 kOutside(30.0f, 0.0f, 0.0f);

// A chest at the origin (its MortalCharacter on the tagged object), a locking area of radius 2 around
// it with a display canvas holding the count label and the progress slider; a hero far away.
struct ChestScene
{
    // Step and frame are both 0.02 seconds, so one frame is one fixed step and a wait of 0.4
    // seconds takes about twenty frames.
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    game::StarBadgeGameMechanic* match = nullptr;
    Dummy chest;
    Dummy hero;
    game::LockedItem* lock = nullptr;
    engine::TextLabel* label = nullptr;
    engine::Slider* slider = nullptr;
    engine::SceneObject* display = nullptr;

    // Both key bounds receive keysAsked, which takes the random draw out of the scene: the lock
    // can ask for that number only. The slider, label and chest references must be set before
    // stage.Go.
    ChestScene(int keysAsked, float timeMultiplier, int keysHeld)
    {
        game::InstallGame(*world);
        Stage stage(*world);
        match = &stage.Add("Match").AddComponent<game::StarBadgeGameMechanic>();
        // The match is switched off because these tests need only its key counter, not a running
        // match that could end or change the scene under them.
        match->SetEnabled(false);
        chest = AddDummy(stage, "Chest", glm::vec3(0.0f), 100, game::TargetType::Targets, 0.2f);
        chest.root->SetTag("Chest");
        // The tests read IsDead, Health and the display after the chest has died, so its object
        // has to outlive its death or these pointers would dangle.
        chest.mortal->dontDestroyOnDeath = true;
        engine::SceneObject& area = stage.Add("Lock", chest.root);
        AddSphere(area, 2.0f, true);
        lock = &area.AddComponent<game::LockedItem>();
        display = &stage.Add("Display", chest.root);
        display->AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
        label = &stage.Add("Count", display).AddComponent<engine::TextLabel>();
        slider = &stage.Add("Progress", display).AddComponent<engine::Slider>();
        hero = AddDummy(stage, "Hero", kOutside, 100, game::TargetType::Player);

        lock->minKeysCount = keysAsked;
        lock->maxKeysCount = keysAsked;
        lock->timeMultiplier = timeMultiplier;
        lock->countLabel = engine::Ref<engine::TextLabel>(*label);
        lock->openProgress = engine::Ref<engine::Slider>(*slider);
        lock->itemToOpen = engine::Ref<game::MortalCharacter>(*chest.mortal);
        // The keys are set before the scene starts, so the very first label text already counts
        // them.
        match->CollectedKeys.Set(keysHeld);
        stage.Go();
        world->RunFrames(2);
    }

    // The frame run here already lets the lock see the new position, so it is part of the time
    // spent standing. Callers that measure an exact wait add 0.02 for it.
    void Place(glm::vec3 position)
    {
        hero.root->GetTransform().SetPosition(position);
        world->RunFrames(1);
    }
    double Now() const { return world->Time().Now(); }
    bool SliderShown() const { return slider->Object().ActiveSelf(); }

    // Runs until the chest is opened, or for `limit` seconds; returns how long it ran.
    double RunUntilOpened(double limit)
    {
        // An already opened lock gives 0 without running a frame. Reaching the limit also returns
        // normally, so callers check Opened themselves.
        const double from = Now();
        while (!lock->Opened() && Now() - from < limit)
        {
            world->RunFrames(1);
        }
        return Now() - from;
    }
};

TEST(LockedItemTest, TheChestOpensAfterStandingStillTimeMultiplierSecondsPerKey)
{
    struct Case
    {
        int asked;
        float multiplier;
        int held;
        double seconds; // of standing still before it opens
    };
    // The wait is the product of the first two numbers: 3 keys at 0.5 make 1.5 seconds, and 4 at
    // 0.1 make 0.4. The second case also holds exactly as many keys as are asked, the smallest
    // number that still opens.
    const Case cases[] = {
        {3, 0.5f, 5, 1.5},
        {4, 0.1f, 4, 0.4},
        {0, 0.1f, 0, 0.0}, // nothing asked: the first frame inside opens it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.asked);
        ChestScene scene(c.asked, c.multiplier, c.held);
        EXPECT_FLOAT_EQ(scene.slider->MinValue(), 0.0f);
        // The slider is scaled in seconds, not as a fraction: its top is 1.5 in the first case.
        EXPECT_FLOAT_EQ(scene.slider->MaxValue(), c.multiplier * static_cast<float>(c.asked));
        EXPECT_FALSE(scene.SliderShown());

        scene.Place(glm::vec3(1.0f, 0.0f, 0.0f));
        const double standing = scene.RunUntilOpened(10.0) + 0.02; // the frame of the entry counts
        EXPECT_TRUE(scene.lock->Opened());
        // The margin is a little over two frames. With nothing asked, Place itself opens the
        // chest, so the measured time is 0 + 0.02, still within it.
        EXPECT_NEAR(standing, c.seconds, 0.045);
        EXPECT_TRUE(scene.chest.mortal->IsDead.Value());
        EXPECT_EQ(scene.match->CollectedKeys.Value(), c.held - c.asked);
        EXPECT_FALSE(scene.SliderShown());
        EXPECT_FALSE(scene.display->ActiveSelf()) << "the chest's label display goes with the opening";

        // Once open, nothing more is taken however long the hero stays.
        scene.match->CollectedKeys.Set(10);
        // Three seconds is twice the longest wait in the table, so a lock that could open again
        // would have taken keys by now.
        scene.world->RunFor(3.0);
        EXPECT_EQ(scene.match->CollectedKeys.Value(), 10);
    }
}

TEST(LockedItemTest, AStepInsideRestartsTheOpeningAndLeavingResetsIt)
{
    ChestScene scene(2, 0.5f, 2); // one second of standing still
    scene.Place(glm::vec3(1.0f, 0.0f, 0.0f));
    scene.world->RunFor(0.6);
    EXPECT_FALSE(scene.SliderShown()) << "standing still from the entry on shows nothing";
    // The wait is already being counted in the slider's value although the slider is hidden.
    EXPECT_NEAR(scene.slider->Value(), 0.6f, 0.05f);

    scene.Place(glm::vec3(1.005f, 0.0f, 0.0f)); // within 0.01: still standing
    scene.world->RunFor(0.2);
    // The moves and runs add up to 0.02 + 0.6 + 0.02 + 0.2 = 0.84 seconds, which fits the margin
    // only if the tiny shift did not restart the count.
    EXPECT_NEAR(scene.slider->Value(), 0.8f, 0.05f);

    scene.Place(glm::vec3(1.3f, 0.0f, 0.0f)); // a step
    EXPECT_TRUE(scene.SliderShown());
    EXPECT_LT(scene.slider->Value(), 0.05f);
    // This stays just short of the full second. Had the step not cleared the earlier 0.8 or so,
    // the chest would open during this run.
    scene.world->RunFor(0.9);
    EXPECT_FALSE(scene.lock->Opened()) << "the wait started again at the step";
    scene.Place(glm::vec3(1.0f, 0.0f, 0.0f)); // another
    scene.world->RunFor(0.9);
    EXPECT_FALSE(scene.lock->Opened());

    scene.Place(kOutside);
    EXPECT_FALSE(scene.SliderShown());
    EXPECT_FLOAT_EQ(scene.slider->Value(), 0.0f);
    scene.world->RunFor(2.0);
    EXPECT_FALSE(scene.lock->Opened()) << "time outside counts for nothing";
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 2);

    // One unit from the centre is inside the radius of 2 again. The full second measured below
    // shows that no earlier standing time was carried over.
    scene.Place(glm::vec3(0.0f, 0.0f, 1.0f));
    const double standing = scene.RunUntilOpened(3.0) + 0.02;
    EXPECT_TRUE(scene.lock->Opened());
    EXPECT_NEAR(standing, 1.0, 0.045);
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 0);
}

TEST(LockedItemTest, TheLabelShowsKeysHeldAgainstKeysAskedAndTooFewNeverOpen)
{
    ChestScene scene(3, 0.1f, 1);
    EXPECT_EQ(scene.label->text, "<color=grey>1/3</color>");
    scene.Place(glm::vec3(1.0f, 0.0f, 0.0f));
    // A step after the entry is needed here, since the slider stays hidden for a hero who has
    // stood still from the entry on.
    scene.Place(glm::vec3(1.5f, 0.0f, 0.0f));
    // Three keys at 0.1 ask for 0.3 seconds, so after two seconds only the lack of keys can be
    // holding the chest shut.
    scene.world->RunFor(2.0);
    EXPECT_FALSE(scene.lock->Opened());
    EXPECT_FALSE(scene.lock->canBeOpenned());
    EXPECT_FLOAT_EQ(scene.slider->Value(), 0.0f) << "the slider shows but does not fill";
    EXPECT_TRUE(scene.SliderShown());
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 1);

    scene.match->CollectedKeys.Set(3);
    // No frame runs between the change and this check, so the label has to follow the counter at
    // once, not on the next update.
    EXPECT_EQ(scene.label->text, "<color=green>3/3</color>");
    scene.match->CollectedKeys.Set(8);
    EXPECT_EQ(scene.label->text, "<color=green>3/3</color>") << "a count above the demand shows the demand";
    scene.world->RunFrames(1); // the hero has stood long enough already
    EXPECT_TRUE(scene.lock->Opened());
    // The price is the 3 keys asked, taken from the real 8 and not from the capped number on the
    // label.
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 5);
    EXPECT_EQ(scene.label->text, "<color=green>3/3</color>");
}

// The opening hit may leave the chest alive; only its death spends the keys and opens it.
TEST(LockedItemTest, AChestThatSurvivesItsHitKeepsItsKeysAndStaysOpenable)
{
    struct Case
    {
        const char* name;
        float dodge;
        int armor;
        int maxHP;
    };
    // Each row blocks the kill in one way only, with the other values left harmless, so a failure
    // points at a single cause.
    const Case cases[] = {
        {"dodges", 1.0f, 0, 100},
        {"armour takes it all", 0.0f, 10000, 100},
        {"more health than the hit", 0.0f, 0, 20000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ChestScene scene(2, 0.5f, 3);
        scene.chest.mortal->DodgeProbability = c.dodge;
        scene.chest.mortal->Armor = c.armor;
        scene.chest.mortal->Health.Set(c.maxHP);
        // The scripted value of 0.5 lies below a dodge probability of 1 and above one of 0, so
        // either setting has a clear outcome.
        scene.world->GetRandom().ScriptFloats({0.5f});

        scene.Place(glm::vec3(1.0f, 0.0f, 0.0f));
        // Two keys at 0.5 need one second. Running 1.1 lets one hit land and leaves about 0.1
        // seconds of a new wait, hence the limit of 0.2 on the slider below.
        scene.world->RunFor(1.1);
        EXPECT_FALSE(scene.chest.mortal->IsDead.Value());
        EXPECT_FALSE(scene.lock->Opened());
        EXPECT_TRUE(scene.lock->canBeOpenned());
        EXPECT_EQ(scene.match->CollectedKeys.Value(), 3);
        EXPECT_TRUE(scene.display->ActiveSelf());
        EXPECT_LT(scene.slider->Value(), 0.2f) << "the hero's wait starts over";

        // A second stand with a chest that can now fall opens it, spending the keys once.
        scene.chest.mortal->DodgeProbability = 0.0f;
        scene.chest.mortal->Armor = 0;
        scene.chest.mortal->Health.Set(100);
        const double standing = scene.RunUntilOpened(3.0);
        EXPECT_TRUE(scene.lock->Opened());
        // The hero has not moved since the failed hit, so about 0.1 of the second wait had passed
        // before measuring began and about 0.9 is left.
        EXPECT_NEAR(standing, 0.9, 0.1);
        EXPECT_TRUE(scene.chest.mortal->IsDead.Value());
        // Two hits were made but 3 - 2 = 1 key remains, so the failed one cost nothing.
        EXPECT_EQ(scene.match->CollectedKeys.Value(), 1);
    }
}

TEST(LockedItemTest, AChestAlreadyDeadIsOpenedWithoutSpendingKeys)
{
    ChestScene scene(2, 0.1f, 2);
    scene.chest.mortal->Health.Set(0);
    scene.Place(glm::vec3(1.0f, 0.0f, 0.0f));
    // The wait is still 2 x 0.1 = 0.2 seconds, well inside the limit of one second.
    scene.RunUntilOpened(1.0);
    EXPECT_TRUE(scene.lock->Opened());
    EXPECT_EQ(scene.match->CollectedKeys.Value(), 2);
    EXPECT_EQ(scene.chest.mortal->Health.Value(), 0) << "no second hit";
}

TEST(LockedItemTest, TheKeysAskedAreDrawnBetweenBothBoundsIncluded)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    stage.Add("Match").AddComponent<game::StarBadgeGameMechanic>().SetEnabled(false);
    std::vector<game::LockedItem*> locks;
    // With sixty draws it is practically impossible to miss one of the two values by chance.
    for (int i = 0; i < 60; ++i)
    {
        auto& lock = stage.Add("Lock " + std::to_string(i)).AddComponent<game::LockedItem>();
        lock.minKeysCount = 2;
        lock.maxKeysCount = 3;
        locks.push_back(&lock);
    }
    stage.Go();
    world->RunFrames(1);
    std::set<int> drawn;
    for (const game::LockedItem* lock : locks)
    {
        drawn.insert(lock->KeysCount());
    }
    // Comparing the whole set checks two things at once: both bounds are reached, and nothing
    // outside them is drawn.
    EXPECT_EQ(drawn, (std::set<int>{2, 3}));
}

} // namespace
