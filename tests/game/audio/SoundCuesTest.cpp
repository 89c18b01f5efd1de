// The match heard: each event the game publishes starts its sound, far events play quieter, a
// quiet frame starts nothing, and a match plays exactly the same with its sound as without.
#include "game/GameSetup.h"
#include "game/audio/GameAudio.h"
#include "game/audio/SoundCues.h"
#include "game/feel/GameFeel.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/CharacterExperience.h"
#include "game/match/GameKey.h"
#include "game/match/HealingItem.h"
#include "game/match/LockedItem.h"
#include "game/match/StarBadge.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/GameStateService.h"
#include "game/progress/RunStartup.h"
#include "game/bot/MatchHeroPick.h"
#include "game/growth/Experience.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/AssetStore.h"
#include "engine/input/InputScript.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

// Builds the settled match that the tests below act on. It installs the game and its audio, starts
// "Game", picks the hero, then steps until a PlayerController exists, for at most 600 frames. One
// more step gives that controller a frame before the world is handed over. The caller owns the
// world, and references taken from it through the helpers below end with it.
std::unique_ptr<engine::World> Match(const std::string& hero)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    game::InstallAudio(*world);
    EXPECT_EQ(game::RunStartup(*world, std::string("Game")), 0);
    std::string error;
    EXPECT_TRUE(game::MatchHeroPick::Start(*world, hero, error)) << error;
    // Past the hero's arrival and the tutorial's first popups.
    for (int i = 0; i < 600 && !world->FindFirst<game::PlayerController>(); ++i)
    {
        world->Step();
    }
    // An expectation, not an assertion: GoogleTest's ASSERT macros return without a value, which a
    // function that returns the world cannot do.
    EXPECT_NE(world->FindFirst<game::PlayerController>(), nullptr);
    world->Step();
    return world;
}

// Looks the hero up afresh on each call, through the object that carries the PlayerController. The
// world must already hold one, so call it only on a world from Match.
game::MortalCharacter& Hero(engine::World& world)
{
    return *world.FindFirst<game::PlayerController>()->Object().GetComponent<game::MortalCharacter>();
}

// A fresh enemy `distance` units east of the hero, through its first frame.
game::MortalCharacter& EnemyBeside(engine::World& world, float distance)
{
    // Only x is shifted, so the distance to the hero is exactly `distance` at the moment of
    // spawning: 1 puts the enemy beside him, 40 far off.
    const glm::vec3 at = Hero(world).GetTransform().Position() + glm::vec3(distance, 0, 0);
    engine::SceneObject& enemy = world.Instantiate(*world.Assets().Template("EnemyRunner"), at);
    world.Step();
    return *enemy.GetComponent<game::MortalCharacter>();
}

// Lowers health directly, with no attack or weapon involved. The callers use 1 for a wound and
// 100000 for a blow meant to kill or break.
void Hurt(game::MortalCharacter& character, int32_t by)
{
    character.Health.Set(character.Health.Value() - by);
}

// Finds a T that the match must already contain; a missing one is recorded as a failure under the
// current trace.
template <class T> T& First(engine::World& world)
{
    T* found = world.FindFirst<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
}

// One row of the table: which hero to start with, what to do to the match, and which sound must
// follow.
struct Cue
{
    const char* event;
    const char* hero;
    // Runs once on a settled match. It may step the world itself, but the sound must still be
    // playing after the single step that the test takes next.
    std::function<void(engine::World&)> happen;
    const char* sound;
};

// Each row gets a world of its own, so a row may kill the hero or end the match without disturbing
// the next. A new event needs only a new row.
const Cue Cues[] = {
    {"the hero is hit", "warrior", [](engine::World& w) { Hurt(Hero(w), 1); }, "hero_hit"},
    {"the hero dies", "warrior", [](engine::World& w) { Hurt(Hero(w), 100000); }, "hero_death"},
    {"a warrior's blow lands", "warrior", [](engine::World& w) { Hurt(EnemyBeside(w, 1.0f), 1); }, "melee_hit"},
    {"an enemy dies", "warrior", [](engine::World& w) { Hurt(EnemyBeside(w, 1.0f), 100000); }, "enemy_death"},
    {"a chest opens", "warrior",
     [](engine::World& w) { Hurt(*First<game::LockedItem>(w).itemToOpen.Get(), 100000); }, "chest_open"},
    {"an arrow leaves the bow", "archer",
     [](engine::World& w) { w.Instantiate(*w.Assets().Template("Arrow"), glm::vec3(0, 1, 0)); }, "arrow_release"},
    {"a spell leaves the staff", "caster",
     [](engine::World& w) { w.Instantiate(*w.Assets().Template("Spell"), glm::vec3(0, 1, 0)); }, "spell_cast"},
    {"a spell bounces on", "caster",
     [](engine::World& w)
     {
         engine::SceneObject& spell = w.Instantiate(*w.Assets().Template("RicochetSpell"), glm::vec3(0, 1, 0));
         w.Step();
         // The bounce is published by hand, so the row needs no targets for the spell to jump
         // between.
         spell.GetComponent<game::TrapRicochet>()->Bounced.Publish();
     },
     "ricochet"},
    {"an orb is taken", "warrior",
     [](engine::World& w)
     {
         engine::SceneObject& orb = w.Instantiate(*w.Assets().Template("ExperienceOrb"), glm::vec3(30, 0, 30));
         w.Step();
         auto* experience = orb.GetComponent<game::Experience>();
         // Starting the routine directly takes the orb without walking the hero to it; the key,
         // potion and badge rows do the same.
         experience->StartRoutine(experience->ReceiveExperience());
     },
     "orb"},
    {"a key is taken", "warrior",
     [](engine::World& w)
     {
         engine::SceneObject& key = w.Instantiate(*w.Assets().Template("Key"), glm::vec3(30, 0, 30));
         w.Step();
         auto* k = key.GetComponent<game::GameKey>();
         k->StartRoutine(k->ReceiveKey());
     },
     "key"},
    {"a potion is taken", "warrior",
     [](engine::World& w)
     {
         // The potion, like the badge below, is one the match already holds, whereas the orb and
         // key are spawned for their rows.
         auto& potion = First<game::HealingItem>(w);
         potion.StartRoutine(potion.ReceiveHealing());
     },
     "potion"},
    {"a badge is taken", "warrior",
     [](engine::World& w)
     {
         auto& badge = First<game::StarBadge>(w);
         badge.StartRoutine(badge.ReceiveItem());
     },
     "badge"},
    {"the hero levels up", "warrior", [](engine::World& w) { First<game::CharacterExperience>(w).Award(100000); },
     "level_up"},
    {"an ability is picked", "warrior",
     [](engine::World& w)
     {
         First<game::CharacterExperience>(w).Award(100000);
         auto& panel = First<game::AbilityChoosePanel>(w);
         // The panel does not have to take clicks at once after the award, so the row waits up to
         // 120 frames for it.
         for (int i = 0; i < 120 && !panel.TakesClicks(); ++i)
         {
             w.Step();
         }
         // A failure here leaves only this lambda; the test goes on to its own check of the sound.
         ASSERT_TRUE(panel.TakesClicks());
         panel.abiltity1Button->OnClick().Publish();
     },
     "ability_chosen"},
    {"a button is pressed", "warrior",
     [](engine::World& w)
     {
         // The button is created after the audio was installed, so the row also covers buttons
         // that appear during a match.
         engine::Button& button = w.CreateObject("Test Button").AddComponent<engine::Button>();
         w.Step();
         button.OnClick().Publish();
     },
     "ui_button"},
    {"the clock's last seconds", "warrior",
     [](engine::World& w) { First<game::StarBadgeGameMechanic>(w).timerLabel->text = "00:09"; }, "clock_tick"},
    {"the verdict", "warrior", [](engine::World& w) { First<game::StarBadgeGameMechanic>(w).CheckEndGame(); },
     "defeat"},
    {"a star-road reward", "warrior",
     [](engine::World& w)
     {
         auto& count = First<game::GameStateService>(w).StarRoadRewardReceivedCount();
         count.Set(count.Value() + 1);
     },
     "reward"},
};

// Whether a voice of `sound` newer than `after` plays.
bool Started(engine::World& world, const std::string& sound, uint64_t after)
{
    for (const auto& voice : world.GetSystem<engine::AudioSystem>()->GetMixer().Voices())
    {
        // Voice ids must grow as voices start for this to mean "newer". With a mark of 7, a voice
        // 7 still playing is ignored and a voice 8 counts.
        if (voice.sound == sound && voice.id > after)
        {
            return true;
        }
    }
    return false;
}

// Gives the highest id among the voices playing now, music included, or 0 when none plays. Take it
// just before an event and pass it to Started afterwards.
uint64_t NewestVoice(engine::World& world)
{
    uint64_t newest = 0;
    for (const auto& voice : world.GetSystem<engine::AudioSystem>()->GetMixer().Voices())
    {
        newest = std::max(newest, voice.id);
    }
    return newest;
}

TEST(SoundCuesTest, EachEventOfAMatchStartsItsSound)
{
    for (const Cue& cue : Cues)
    {
        SCOPED_TRACE(cue.event);
        auto world = Match(cue.hero);
        // Checked first, so that a sound missing from the bank is not mistaken for an event that
        // failed to start it.
        ASSERT_NE(world->GetSystem<engine::AudioSystem>()->Bank().Find(cue.sound), nullptr) << cue.sound;
        // Nothing of this event before it happens.
        for (int i = 0; i < 3; ++i)
        {
            world->Step();
        }
        const uint64_t before = NewestVoice(*world);
        // A mark of 0 looks at the voices already playing: the sound must not be there before its
        // event.
        ASSERT_FALSE(Started(*world, cue.sound, 0));
        cue.happen(*world);
        // One frame is all the event gets to start its sound.
        world->Step();
        EXPECT_TRUE(Started(*world, cue.sound, before));
    }
}

TEST(SoundCuesTest, FarEventsPlayQuieterButNeverSilent)
{
    EXPECT_FLOAT_EQ(game::SoundCues::DistanceGain(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(game::SoundCues::DistanceGain(game::SoundCues::kNearDistance), 1.0f);
    // The midpoint between near and far must lie strictly between the two gains, which rules out a
    // curve that jumps straight from one to the other.
    const float middle = game::SoundCues::DistanceGain(
        (game::SoundCues::kNearDistance + game::SoundCues::kFarDistance) / 2.0f);
    EXPECT_GT(middle, game::SoundCues::kFarGain);
    EXPECT_LT(middle, 1.0f);
    EXPECT_FLOAT_EQ(game::SoundCues::DistanceGain(1000.0f), game::SoundCues::kFarGain);

    auto world = Match("warrior");
    const uint64_t before = NewestVoice(*world);
    // At 40 units the gain is expected to be exactly kFarGain, so kFarDistance must not be raised
    // beyond that without moving this enemy.
    game::MortalCharacter& far = EnemyBeside(*world, 40.0f);
    Hurt(far, 100000);
    world->Step();
    // Without this flag the test would pass when no death sound started at all, since the gain
    // check would never run.
    bool heard = false;
    for (const auto& voice : world->GetSystem<engine::AudioSystem>()->GetMixer().Voices())
    {
        if (voice.sound == "enemy_death" && voice.id > before)
        {
            heard = true;
            EXPECT_FLOAT_EQ(voice.gain, game::SoundCues::kFarGain);
        }
    }
    EXPECT_TRUE(heard);
}

TEST(SoundCuesTest, ABlowOutOfTheWarriorsReachIsNoMeleeHit)
{
    auto world = Match("warrior");
    const uint64_t before = NewestVoice(*world);
    // The same wound at 1 unit is a melee_hit in the table above; here only the distance differs.
    Hurt(EnemyBeside(*world, 15.0f), 1); // a trap's work, far from the hero
    world->Step();
    EXPECT_FALSE(Started(*world, "melee_hit", before));
}

// Sound and feel listen and never touch: the walkabout's first twenty seconds give the same state,
// frame for frame, with the game's sound and feel installed and without.
TEST(SoundCuesTest, AMatchPlaysTheSameWithSoundAsWithout)
{
    std::string error;
    const auto steps = engine::InputScript::Read(
        std::filesystem::path(STARBADGE_SOURCE_DIR) / "tests/data/match-walkabout.json", error);
    ASSERT_TRUE(steps) << error;
    // Index 0 holds the run without sound and feel, index 1 the run with them, one checksum per
    // frame.
    std::vector<uint64_t> digests[2];
    for (int withSound = 0; withSound < 2; ++withSound)
    {
        auto world = std::make_unique<engine::World>();
        game::InstallGame(*world);
        if (withSound)
        {
            game::InstallAudio(*world);
            game::InstallFeel(*world);
        }
        ASSERT_EQ(game::RunStartup(*world, std::string("Game")), 0);
        world->AddSystem<engine::InputScript>(*world, *steps);
        for (int frame = 0; frame < 1200; ++frame)
        {
            world->Step();
            digests[withSound].push_back(world->StateChecksum());
        }
    }
    ASSERT_EQ(digests[0].size(), digests[1].size());
    for (std::size_t i = 0; i < digests[0].size(); ++i)
    {
        // Stops at the first difference, so the message names the frame where the two runs parted.
        ASSERT_EQ(digests[0][i], digests[1][i]) << "frame " << i;
    }
}

} // namespace
