// The results popup as the shipped templates make it: the stars, damage and star change the verdict
// applied, the posed hero model, the once-a-day offer of the supporting chest that the buttons wait
// for, and the two buttons, each starting one scene load at most.
#include "ResultsTestSupport.h"

#include "game/lobby/LobbyHomeScreen.h"
#include "game/lobby/PlayerLobbySpawner.h"
#include "game/progress/LocalDateTime.h"
#include "game/progress/SceneSwitch.h"

#include "engine/animation/Animator.h"
#include "engine/input/UiInput.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <chrono>

namespace game::test
{
namespace
{

// Drives the results popup through a ResultsDevice: a test opens the scene, sets up the match,
// runs to the verdict or on to the results, then checks labels, star slots, stored JSON and scene
// loads. Tests with a table of scenes reuse one device and call Open for each row, so saved
// progress carries over from row to row unless a row overwrites it. Order matters: badges and
// damage count only if set before the verdict, and the buttons work only after about a second of
// results.
constexpr const char* kPanel = "Canvas/EndGameInfoPopup/Panel";

std::string PanelPath(const std::string& part)
{
    return std::string(kPanel) + "/" + part;
}

// Counts the slots whose own active flag is set. An empty slot counts as unlit, because the null
// check comes before the call.
int LitStars(const EndGameInfoPopup& popup)
{
    int lit = 0;
    for (const auto& slot : popup.collectedStars)
    {
        lit += slot && slot->ActiveSelf() ? 1 : 0;
    }
    return lit;
}

// Reads the animator state on layer 0 of the spawned model. A missing model or animator yields
// "(no model)", so a pose check fails with readable text instead of dereferencing null.
std::string ModelState(const EndGameInfoPopup& popup)
{
    const engine::SceneObject* model = popup.playerLobbySpawner->SpawnedCharacter().Value().Get();
    const engine::Animator* animator = model ? model->GetComponentInChildren<engine::Animator>() : nullptr;
    return animator ? animator->CurrentState(0).name : "(no model)";
}

TEST(EndGameInfoPopupTest, TheResultsShowTheBadgesAndTheStarsTheVerdictApplied)
{
    struct Case
    {
        int32_t badges;
        int lit;
        bool won;
        const char* bonus;
        const char* total;
        const char* loss;
        int32_t starsAfter; // from 10
        const char* pose;
    };
    // A win's total is badges plus bonus, added to the 10 stored stars: 3 badges + 3 bonus = 6,
    // giving 16; 9 + 3 = 12, giving 22. No badges is a loss of 3, giving 7.
    const Case cases[] = {
        {0, 0, false, "", "", "-3", 7, "Idle_SittingOnGround"},
        {1, 1, true, "+1", "+2", "", 12, "Idle_CrossedArms"},
        {3, 3, true, "+3", "+6", "", 16, "Idle_CrossedArms"},
        // More badges than slots (7) and than bonus entries: every slot lit, the last bonus.
        {9, 7, true, "+3", "+12", "", 22, "Idle_CrossedArms"},
    };
    ResultsDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.badges);
        // Written again before each Open so that the row starts from 10 stars; otherwise the
        // second row would go on from the 7 left by the loss.
        device.device->Prefs().SetString(GameStateService::ProgressKey, R"({"TotalStarCount": 10})");
        device.Open();
        device.match->CollectedBadges.Set(c.badges);
        ASSERT_TRUE(device.RunToResults());
        device.world->RunFrames(2);
        const EndGameInfoPopup& popup = *device.Info();

        EXPECT_EQ(LitStars(popup), c.lit);
        // The last row relies on this size: 9 badges light 7 stars only because there are 7 slots.
        ASSERT_EQ(popup.collectedStars.size(), 7u);
        EXPECT_EQ(device.Shown(PanelPath("WinStars")), c.won);
        EXPECT_EQ(device.Shown(PanelPath("LoseStars")), !c.won);
        // Only the visible block's labels are compared; the row leaves the other block's texts
        // empty.
        if (c.won)
        {
            EXPECT_EQ(device.Label(PanelPath("WinStars/Bonus")), c.bonus);
            EXPECT_EQ(device.Label(PanelPath("WinStars/Total")), c.total);
        }
        else
        {
            EXPECT_EQ(device.Label(PanelPath("LoseStars/Total")), c.loss);
        }
        EXPECT_EQ(device.Stored()["TotalStarCount"], c.starsAfter) << "the labels tell what was applied";
        EXPECT_EQ(ModelState(popup), c.pose);
    }
}

TEST(EndGameInfoPopupTest, TheResultsReadTheMatchsHeroAtTheVerdictNeverTheModelInThePopup)
{
    struct Case
    {
        const char* name;
        bool diesAndIsRemoved;
    };
    const Case cases[] = {
        {"the hero fights on behind the banner", false},
        {"the hero died and was removed before the results", true},
    };
    ResultsDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.Open();
        device.world->RunFrames(1);
        PlayerController& hero = device.Hero(40);
        // Kept as a handle because the second row destroys the object, after which the hero
        // reference must not be used.
        const engine::Ref<engine::SceneObject> heroObject = hero.Object().Handle();
        device.match->CollectedBadges.Set(2);
        if (c.diesAndIsRemoved)
        {
            hero.MortalCharacter()->ApplyDamage(1000);
            device.world->Destroy(hero.Object());
        }
        // Stops at the verdict, ahead of the results, so that the first row can still change the
        // match in between.
        ASSERT_TRUE(device.RunToVerdict());
        if (!c.diesAndIsRemoved)
        {
            // A blow and a badge after the verdict belong to no result.
            hero.ApplyDamage();
            device.match->CollectedBadges.Set(3);
        }
        ASSERT_TRUE(device.RunToResults());
        device.world->RunFrames(1);

        // The posed model is a copy of a hero template, controller and all, and comes first in the
        // scene: a scene-wide search would read its 0.
        const PlayerController* first = device.world->FindFirst<PlayerController>();
        ASSERT_NE(first, nullptr);
        EXPECT_NE(&first->Object(), heroObject.Get());
        EXPECT_EQ(device.Label(PanelPath("Damage")), "Damage dealt: 40");
        EXPECT_EQ(LitStars(*device.Info()), 2);
        // 2 badges plus a bonus of 2. Had the late third badge counted, this would read "+6", as
        // in the table of the first test.
        EXPECT_EQ(device.Label(PanelPath("WinStars/Total")), "+4");
    }
}

TEST(EndGameInfoPopupTest, EveryDamagePlaceholderIsReplacedAndATextWithoutOneIsKept)
{
    struct Case
    {
        const char* text;
        int32_t damage;
        const char* shown;
    };
    // Only the exact pair "%d" is replaced, each time with the same number. A printf-style
    // formatter would want two values for "%d hits, %d damage" and would take the "% d" in "100%
    // done" for a conversion.
    const Case cases[] = {
        {"Damage dealt: %d", 40, "Damage dealt: 40"},
        {"Damage dealt", 40, "Damage dealt"},
        {"%d hits, %d damage", 7, "7 hits, 7 damage"},
        {"%d%d", 12, "1212"},
        {"%d", -5, "-5"},
        {"100% done", 3, "100% done"},
        {"", 3, ""},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(EndGameInfoPopup::WithDamage(c.text, c.damage), c.shown) << c.text;
    }
}

TEST(EndGameInfoPopupTest, TheButtonsWorkOnlyOnceTheOfferIsDecidedAndSaved)
{
    ResultsDevice device;
    device.Open();
    ASSERT_TRUE(device.RunToResults());
    const std::string lobby = PanelPath("Lobby");
    // Asks the button component itself, so that what the player sees is checked apart from the
    // popup's own ButtonsEnabled.
    auto looksLive = [&](const std::string& path) {
        return device.world->FindByPath(path)->GetComponent<engine::Button>()->IsInteractable();
    };
    // A tap the buttons cannot act on yet is not taken and dropped while they look live: they
    // show disabled until they work.
    EXPECT_FALSE(looksLive(lobby));
    EXPECT_FALSE(looksLive(PanelPath("PlayAgain")));
    device.Click(lobby);
    EXPECT_FALSE(SceneSwitch::IsSwitching(*device.world));
    device.world->RunFor(0.9);
    EXPECT_FALSE(device.Info()->ButtonsEnabled());
    EXPECT_FALSE(looksLive(lobby));
    EXPECT_EQ(device.OnCanvas("SupportingChestPopup"), 0);

    // Brings the time since the results to 0.9 + 0.15 = 1.05 seconds, which places the unlocking
    // between 0.9 and 1.05.
    device.world->RunFor(0.15);
    ASSERT_TRUE(device.Info()->ButtonsEnabled());
    EXPECT_TRUE(looksLive(lobby));
    EXPECT_TRUE(looksLive(PanelPath("PlayAgain")));
    EXPECT_EQ(device.OnCanvas("SupportingChestPopup"), 1) << "offered under the results' own parent";
    // Read without running another frame: by the time the buttons work, the offer's date must
    // already be in storage.
    const nlohmann::json stored = device.Stored();
    ASSERT_TRUE(stored["LastSupportedRewardShown"].is_string()) << stored.dump();
    EXPECT_EQ(ParseDateTime(stored["LastSupportedRewardShown"].get<std::string>()), Day0());

    // Called directly because the offered chest now covers the buttons.
    device.Info()->BackToMenu();
    EXPECT_TRUE(SceneSwitch::IsSwitching(*device.world));
}

TEST(EndGameInfoPopupTest, TheSupportingChestIsOfferedAtMostOnceADayAcrossLaunches)
{
    using std::chrono::hours;
    using std::chrono::minutes;
    struct Launch
    {
        const char* name;
        DateTimeTicks since; // after the first launch
        bool offered;
    };
    // The rows build on each other and must stay in order. Offers fall at 0, 24 and 48 hours: 30
    // is only 6 hours after the offer at 24, while 48 is exactly 24 after it, and exactly a day is
    // enough.
    const Launch launches[] = {
        {"first results ever", DateTimeTicks(0), true},
        {"the same day", hours(3), false},
        {"a minute short of a day", hours(24) - minutes(1), false},
        {"a day after the offer", hours(24), true},
        {"a day after the first, but not after the last", hours(30), false},
        {"two days on", hours(48), true},
    };
    ResultsDevice device;
    DateTime lastOffer{};
    for (const Launch& launch : launches)
    {
        SCOPED_TRACE(launch.name);
        const DateTime now = Day0() + launch.since;
        device.Open(now);
        ASSERT_TRUE(device.RunToResults());
        device.world->RunFor(1.05);
        // The buttons must unlock on days without an offer too.
        ASSERT_TRUE(device.Info()->ButtonsEnabled());
        EXPECT_EQ(device.OnCanvas("SupportingChestPopup"), launch.offered ? 1 : 0);
        // A refused launch must leave the stored date alone. If the one at 30 hours moved it, the
        // launch at 48 would be only 18 hours later and get no offer.
        if (launch.offered)
        {
            lastOffer = now;
        }
        const nlohmann::json stored = device.Stored();
        ASSERT_TRUE(stored["LastSupportedRewardShown"].is_string()) << stored.dump();
        EXPECT_EQ(ParseDateTime(stored["LastSupportedRewardShown"].get<std::string>()), lastOffer);
    }
}

TEST(EndGameInfoPopupTest, ASecondPressStartsNoSecondLoad)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> presses; // all in one frame
        const char* scene;
    };
    const Case cases[] = {
        {"back to the lobby twice", {"Lobby", "Lobby"}, "Lobby"},
        {"play again twice", {"PlayAgain", "PlayAgain"}, "Results"},
        {"back to the lobby, then play again", {"Lobby", "PlayAgain"}, "Lobby"},
    };
    ResultsDevice device;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.Open();
        ASSERT_TRUE(device.RunToResults());
        device.world->RunFor(1.05);
        ASSERT_TRUE(device.Info()->ButtonsEnabled());
        // The rows share one device and one day, so the chest is expected only in the first; later
        // rows find nothing to close.
        if (device.OnCanvas("SupportingChestPopup") > 0)
        {
            ASSERT_TRUE(device.Click("Canvas/SupportingChestPopup/Panel/Close")) << "the chest covers the buttons";
        }
        // This reference empties when the scene's objects are destroyed. Playing again loads
        // "Results" over "Results", so the scene's name alone could not prove that a load took
        // place.
        const engine::Ref<GameStateService> before(*device.store);
        for (const std::string& press : c.presses)
        {
            device.Click(PanelPath(press));
        }
        EXPECT_TRUE(device.Info()->IsLoading());
        device.world->RunFrames(3);
        ASSERT_FALSE(before) << "the scene was replaced";
        ASSERT_NE(device.world->ActiveScene(), nullptr);
        EXPECT_EQ(device.world->ActiveScene()->Name(), c.scene);
        // A second load would replace the new scene's objects in turn.
        GameStateService* loaded = device.world->FindFirst<GameStateService>();
        ASSERT_NE(loaded, nullptr);
        const engine::Ref<GameStateService> after(*loaded);
        // Leaves time for a wrongly queued second load to happen; it would destroy the new store
        // and empty the reference.
        device.world->RunFrames(5);
        EXPECT_TRUE(after);
        EXPECT_FALSE(SceneSwitch::IsSwitching(*device.world));
    }
}

TEST(EndGameInfoPopupTest, TheKeysGoFromTheBannerThroughTheChestToPlayingAgain)
{
    ResultsDevice device;
    device.Open();
    ASSERT_TRUE(device.RunToVerdict());
    device.world->RunFrames(1);
    engine::UiInput& keys = *device.world->GetSystem<engine::UiInput>();
    EXPECT_FALSE(keys.PressDefaultButton()) << "the banner has only just come up";
    // The banner ignores the default key at first and accepts it after this wait; the chest below
    // behaves the same way, with a wait of its own.
    device.world->RunFor(0.6);
    ASSERT_TRUE(keys.PressDefaultButton()) << "the banner";
    ASSERT_NE(device.Info(), nullptr);
    device.world->RunFor(1.05);
    ASSERT_EQ(device.OnCanvas("SupportingChestPopup"), 1);
    // A key pressed as the chest comes up was meant for the results: it claims nothing unseen.
    EXPECT_FALSE(keys.PressDefaultButton());
    EXPECT_TRUE(device.Shown(kChestPath));
    // Still no coins, so the early press granted nothing.
    EXPECT_EQ(device.store->Coins().Value(), 0);
    device.world->RunFor(0.6);

    ASSERT_TRUE(keys.PressDefaultButton()) << "the chest covers the results: claim";
    EXPECT_GE(device.store->Coins().Value(), 50) << "granted";
    EXPECT_FALSE(device.Shown(kChestPath));
    EXPECT_FALSE(device.Info()->IsLoading());
    // No frame runs between the two presses: claiming must hide the chest at once, so that this
    // press reaches the results.
    ASSERT_TRUE(keys.PressDefaultButton()) << "then play again";
    EXPECT_TRUE(device.Info()->IsLoading());
}

} // namespace
} // namespace game::test
