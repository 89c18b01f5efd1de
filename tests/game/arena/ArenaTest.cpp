// The training arena as shipped: each catalogue hero, left alone, kills the target within its reach in
// its own style, with numbers rising over the target; the command line's pick of the hero.
#include "game/GameSetup.h"
#include "game/arena/ArenaHeroSpawner.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/ShowingUpValues.h"
#include "game/combat/Trap.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/Experience.h"
#include "game/growth/ExperienceBar.h"

#include "engine/scene/World.h"
#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using game::PlayerType;

// Returns the world with the hero picked but no frame run, so callers must run one before they ask
// the spawner for Hero(). Failures are EXPECTs because gtest's ASSERT macros return nothing and so
// can't be used in a function that returns a value; a failed load or pick is reported here and the
// caller still gets its world.
std::unique_ptr<engine::World> Arena(const std::string& hero)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    const engine::LoadResult loaded = world->LoadScene("Arena");
    EXPECT_TRUE(loaded) << loaded.error;
    std::string error;
    EXPECT_TRUE(game::ArenaHeroSpawner::Pick(*world, hero, error)) << error;
    return world;
}

TEST(ArenaTest, EachHeroKillsTheNearestTrainingTargetInItsOwnStyle)
{
    struct Case
    {
        const char* id;
        PlayerType style;
        const char* projectile; // none for blows
    };
    const Case cases[] = {
        {"warrior", PlayerType::Warrior, nullptr},
        {"archer", PlayerType::Archer, "Arrow"},
        {"caster", PlayerType::Caster, "RicochetSpell"},
    };
    // A new world for each hero, so that no target starts out hurt and no experience is carried
    // over from the hero before.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        auto world = Arena(c.id);
        engine::SceneObject* target = world->FindByPath("Target Near");
        ASSERT_NE(target, nullptr);
        // Held by Ref and not by raw pointer because the target is destroyed during the test: the
        // Ref then turns false, where a pointer would dangle.
        engine::Ref<game::MortalCharacter> victim(*target->GetComponent<game::MortalCharacter>());
        world->RunFrames(1);
        game::ArenaHeroSpawner* arena = world->FindFirst<game::ArenaHeroSpawner>();
        ASSERT_NE(arena->Hero(), nullptr);
        engine::Ref<game::PlayerController> hero(*arena->Hero());
        EXPECT_EQ(hero->playerType, c.style);

        int projectilesSeen = 0;
        bool labelsRose = false;
        // Ends on the frame of death, so the victim's figures can still be read before its object
        // goes. The test of the Ref comes first, as IsDead can't be read through an empty one.
        for (int frame = 0; frame < 600 && victim && !victim->IsDead.Value(); ++frame)
        {
            world->RunFrames(1);
            for (const game::Trap* trap : world->FindAll<game::Trap>())
            {
                // Counts sightings and not projectiles: one arrow seen in flight for ten frames
                // adds ten. Only zero or more than zero means anything below. The null check comes
                // before the name is compared, because the warrior's case has no name to compare
                // with.
                projectilesSeen += c.projectile && trap->Object().Name() == c.projectile ? 1 : 0;
            }
            labelsRose = labelsRose || !world->FindAll<game::ShowingUpValues>().empty();
        }
        ASSERT_TRUE(victim);
        EXPECT_TRUE(victim->IsDead.Value());
        EXPECT_TRUE(labelsRose);
        // Works both ways: the archer and the caster must have shown their projectile, and for the
        // warrior both sides must be false.
        EXPECT_EQ(projectilesSeen > 0, c.projectile != nullptr);
        // At least and not exactly, since hits on other targets or beyond the victim's last health
        // may count as well.
        EXPECT_GE(hero->TotalDamage(), victim->MaxHP);
        EXPECT_GE(hero->characterExperience->Experience().Value(), 4);
        // Gone once its death effect has played.
        world->RunFor(1.0);
        EXPECT_FALSE(victim);
    }
}

TEST(ArenaTest, AHeroOutlivesItsDeathForTheResults)
{
    auto world = Arena("archer");
    world->RunFrames(1);
    game::PlayerController* hero = world->FindFirst<game::ArenaHeroSpawner>()->Hero();
    ASSERT_NE(hero, nullptr);
    engine::Ref<game::PlayerController> handle(*hero);
    world->RunFor(2.0);
    EXPECT_GT(handle->TotalDamage(), 0);
    // Health is set to zero directly, so the death comes at a known moment and does not depend on
    // an enemy.
    handle->MortalCharacter()->Health.Set(0);
    world->RunFor(0.5); // arrows already on their way still land
    // The baseline is taken half a second after the death; read at once, it would miss late hits
    // and the comparison below would fail on them.
    const int dealt = handle->TotalDamage();
    world->RunFor(3.0);
    // Three and a half seconds after its death the hero is still there, while a training target is
    // gone within one.
    ASSERT_TRUE(handle);
    EXPECT_EQ(handle->TotalDamage(), dealt); // a dead hero stops attacking
    EXPECT_EQ(handle->animator->CurrentState(0).name, "Death");
}

// The screen's experience bar follows the arena's hero: the kill's credit, then the orb the hero walks
// over, each shown as it comes.
TEST(ArenaTest, ScreensExperienceBarFollowsTheHeroAndItsOrbs)
{
    auto world = Arena("warrior");
    world->RunFrames(1);
    game::PlayerController* hero = world->FindFirst<game::ArenaHeroSpawner>()->Hero();
    ASSERT_NE(hero, nullptr);
    const game::ExperienceBar* bar = world->FindFirst<game::ExperienceBar>();
    ASSERT_NE(bar, nullptr);
    // Compares the objects themselves: a bar tied to another character's experience could show the
    // same numbers at the start.
    EXPECT_EQ(bar->characterExperience.Get(), hero->characterExperience.Get());
    ASSERT_TRUE(bar->expTextLabel && bar->lvlTextLabel);
    EXPECT_EQ(bar->expTextLabel->text, "0/10");
    EXPECT_EQ(bar->lvlTextLabel->text, "1");

    game::Experience* orb = nullptr;
    // Stops on the frame the first orb is found, before the hero is moved onto it, so the bar can
    // be checked with the kill's 4 points alone.
    for (int frame = 0; frame < 900 && !orb; ++frame)
    {
        world->RunFrames(1);
        orb = world->FindFirst<game::Experience>();
    }
    ASSERT_NE(orb, nullptr);
    EXPECT_EQ(bar->expTextLabel->text, "4/10") << "the kill's credit";
    // The position is copied while the orb exists; the pointer is not used again after the frames
    // in which the orb is picked up.
    const glm::vec3 at = orb->GetTransform().Position();
    // Only x and z come from the orb. The height is set to 0, so the hero stands on the ground
    // wherever the orb hovers.
    hero->GetTransform().SetPosition(glm::vec3(at.x, 0.0f, at.z));
    world->RunFrames(2);

    // 4 for the kill and 4 for the orb make 8, still short of the 10 that the bar shows as its
    // goal.
    EXPECT_EQ(hero->characterExperience->Experience().Value(), 8);
    EXPECT_EQ(bar->expTextLabel->text, "8/10");
}

TEST(ArenaTest, PickingAHeroNamesWhatIsWrong)
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    std::string error;
    // No scene is loaded yet, so there is no spawner to take the pick, and the message has to
    // point to a scene that has one.
    EXPECT_FALSE(game::ArenaHeroSpawner::Pick(*world, "archer", error));
    EXPECT_NE(error.find("such as Arena"), std::string::npos) << error;

    ASSERT_TRUE(world->LoadScene("Arena"));
    EXPECT_FALSE(game::ArenaHeroSpawner::Pick(*world, "Archer", error)); // ids are exact
    // The whole text is compared, so a hero added to the catalogue or a change in its order needs
    // a change here too.
    EXPECT_EQ(error, "no hero \"Archer\" in the catalogue; its heroes are: warrior, archer, caster");
}

} // namespace

namespace
{

TEST(ArenaTest, EnemiesCloseInHurtTheHeroAndDieLeavingOrbs)
{
    auto world = Arena("warrior");
    world->RunFrames(1);
    game::PlayerController* hero = world->FindFirst<game::ArenaHeroSpawner>()->Hero();
    ASSERT_NE(hero, nullptr);
    engine::Ref<game::MortalCharacter> heroHealth(*hero->MortalCharacter());
    std::vector<engine::Ref<game::EnemyPlayerController>> enemies;
    // The enemies are gathered before the fight: a search afterwards would find only those still
    // there and could not tell how many fell.
    for (game::EnemyPlayerController* enemy : world->FindAll<game::EnemyPlayerController>())
    {
        enemies.emplace_back(*enemy);
    }
    ASSERT_GE(enemies.size(), 4u);
    size_t orbsSeen = 0;
    for (int frame = 0; frame < 900; ++frame)
    {
        world->RunFrames(1);
        // Keeps the highest count seen in a frame, because orbs vanish when picked up and the last
        // frame may have none left.
        orbsSeen = std::max(orbsSeen, world->FindAll<game::Experience>().size());
    }
    // An enemy counts as fallen once its Ref is no longer alive, that is, when its object has left
    // the world and not merely when its health is gone.
    const auto fallen =
        std::count_if(enemies.begin(), enemies.end(), [](const auto& enemy) { return !enemy.IsAlive(); });
    EXPECT_GE(fallen, 3) << "those that walk into the warrior's reach fall";
    EXPECT_GE(orbsSeen, 1u);
    EXPECT_LT(heroHealth->Health.Value(), heroHealth->MaximumHP.Value());
    // The sum is 19 and only a lower bound, as further kills or orbs walked over add to it.
    EXPECT_GE(hero->characterExperience->Experience().Value(), 4 + 4 + 4 + 7);
}

} // namespace
