// A hit reads on screen: the struck character flashes and fades back, the hero's hit shakes the
// picture unless the player turned the shake off, and neither moves the camera itself.
#include "game/GameSetup.h"
#include "game/bot/MatchHeroPick.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/feel/GameFeel.h"
#include "game/progress/RunStartup.h"
#include "game/settings/GameSettings.h"

#include "engine/core/Preferences.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/view/Camera.h"
#include "engine/view/CameraShake.h"
#include "engine/view/HitFlash.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <memory>
#include <string>

namespace
{

// The shake choice is stored in the preferences before the world is built, so code that reads it
// during installation already finds it. Failures use EXPECT because gtest's ASSERT macros need a
// function returning void; a failed start is therefore recorded and the run goes on.
std::unique_ptr<engine::World> Match(const std::filesystem::path& data, bool shake)
{
    engine::WorldSettings settings;
    settings.preferences = std::make_shared<engine::Preferences>(data);
    settings.preferences->SetInt(game::GameSettings::ScreenShakeKey, shake ? 1 : 0);
    auto world = std::make_unique<engine::World>(settings);
    game::InstallGame(*world);
    game::InstallFeel(*world);
    EXPECT_EQ(game::RunStartup(*world, std::string("Game")), 0);
    std::string error;
    EXPECT_TRUE(game::MatchHeroPick::Start(*world, "warrior", error)) << error;
    // Stops at the first step that yields a controller, and gives up after 600 steps so that a
    // match that never starts cannot hang the test.
    for (int i = 0; i < 600 && !world->FindFirst<game::PlayerController>(); ++i)
    {
        world->Step();
    }
    world->Step();
    return world;
}

// Needs a controller in the world: the lookup is dereferenced unchecked.
game::MortalCharacter& Hero(engine::World& world)
{
    return *world.FindFirst<game::PlayerController>()->Object().GetComponent<game::MortalCharacter>();
}

// A character without the flash component counts as 0, so a zero alone does not tell "faded" from
// "never flashed".
float FlashOf(const game::MortalCharacter& character)
{
    const engine::HitFlash* flash = character.Object().GetComponent<engine::HitFlash>();
    return flash ? flash->Amount(character.GetWorld().Time().Now()) : 0.0f;
}

// Read on the unscaled clock, unlike the flash, which uses the world's ordinary time. A missing
// camera or shake component gives a zero offset.
glm::vec3 ShakeNow(engine::World& world)
{
    const engine::Camera* camera = engine::Camera::Main(world);
    const auto* shake = camera ? camera->Object().GetComponent<engine::CameraShake>() : nullptr;
    return shake ? shake->Offset(world.Time().UnscaledNow()) : glm::vec3(0.0f);
}

TEST(HitFeelTest, TheStruckFlashesAndTheHerosHitShakesThePictureNotTheCamera)
{
    // Declared before the world so that it is destroyed after it.
    testsupport::TempDir data;
    auto world = Match(data.Path(), true);
    game::MortalCharacter& hero = Hero(*world);
    engine::SceneObject& enemy = world->Instantiate(*world->Assets().Template("EnemyRunner"), glm::vec3(10, 0, 0));
    world->Step();
    game::MortalCharacter& foe = *enemy.GetComponent<game::MortalCharacter>();
    EXPECT_EQ(FlashOf(hero), 0.0f);
    EXPECT_EQ(FlashOf(foe), 0.0f);

    // Only the health value changes, by a single point and without ApplyDamage, so the flash has
    // to follow from that change.
    foe.Health.Set(foe.Health.Value() - 1);
    world->Step();
    EXPECT_GT(FlashOf(foe), 0.5f);
    EXPECT_EQ(FlashOf(hero), 0.0f);
    EXPECT_EQ(glm::length(ShakeNow(*world)), 0.0f) << "an enemy's hit does not shake the picture";

    // Taken just before the hero's hit, so the difference below spans one step; the 0.5 allowance
    // leaves room for ordinary following.
    const glm::vec3 cameraBefore = engine::Camera::Main(*world)->GetTransform().Position();
    hero.Health.Set(hero.Health.Value() - 1);
    world->Step();
    EXPECT_GT(FlashOf(hero), 0.5f);
    EXPECT_GT(glm::length(ShakeNow(*world)), 0.0f);
    EXPECT_LT(glm::length(engine::Camera::Main(*world)->GetTransform().Position() - cameraBefore), 0.5f)
        << "the camera follows as it did; only the picture is offset";

    world->RunFrames(30); // half a second
    // Exact zeros: both effects must end, not merely become faint.
    EXPECT_EQ(FlashOf(hero), 0.0f);
    EXPECT_EQ(FlashOf(foe), 0.0f);
    EXPECT_EQ(glm::length(ShakeNow(*world)), 0.0f) << "the shake dies away";
}

TEST(HitFeelTest, WithTheShakeTurnedOffTheHeroStillFlashesButThePictureStaysStill)
{
    testsupport::TempDir data;
    auto world = Match(data.Path(), false);
    game::MortalCharacter& hero = Hero(*world);
    hero.Health.Set(hero.Health.Value() - 1);
    world->Step();
    // The flash proves that the hit registered, so the zero offset below is not just a missed hit.
    EXPECT_GT(FlashOf(hero), 0.5f);
    EXPECT_EQ(glm::length(ShakeNow(*world)), 0.0f);
}

} // namespace
