/*
 * Writes a scene file with a trap, a ricochet projectile and a damage area, loads it into a world
 * and checks that the components hold what the file says. It then instantiates the projectile and
 * checks the copy, above all that its references lead to the copy's own children and not to those
 * of the original. Fields that the file leaves out are checked for their default values.
 */
#include "game/GameSetup.h"
#include "game/combat/DamageArea.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/TargetContainingRange.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <vector>

using namespace game;

namespace
{

// Designers write the hazards into scenes and templates; a ricochet takes the trap's fields as its own,
// and a copy of a projectile points at its own burst and search sphere.
TEST(HazardFileTest, TrapsRicochetsAndAreasAreReadAndCopiedWithTheirFields)
{
    // Declared before the world that reads from it, so it is destroyed after that world.
    testsupport::TempDir assets;
    // The references are paths from the scene's root, and they name children that come later in
    // the text than the component pointing at them.
    assets.Write("scenes/Hazards.json", R"({"objects": [
      { "name": "Spikes", "components": [
          { "type": "SphereCollider", "radius": 1, "isTrigger": true },
          { "type": "Trap", "TargetTypes": ["Player"], "hpDamage": 30, "damageCollider": { "object": "Spikes/Zone" } } ],
        "children": [ { "name": "Zone", "components": [
          { "type": "SphereCollider", "radius": 2, "isTrigger": true },
          { "type": "TargetContainingRange", "TargetTypes": ["Player", "Enemy"] } ] } ] },
      { "name": "Arrow", "active": false, "components": [
          { "type": "SphereCollider", "radius": 0.3, "isTrigger": true },
          { "type": "TrapRicochet", "TargetTypes": ["Enemy", "Targets"], "hpDamage": 25,
            "particleSystem": { "object": "Arrow/Burst" },
            "ricochetDamages": [0.5, 0.25], "ricochetRange": { "object": "Arrow/Search" } } ],
        "children": [
          { "name": "Burst", "components": [ { "type": "ParticleEffect", "playOnStart": false } ] },
          { "name": "Search", "components": [
            { "type": "SphereCollider", "radius": 4, "isTrigger": true },
            { "type": "RicochetRange", "TargetTypes": ["Enemy"] } ] } ] },
      { "name": "Swamp", "components": [
          { "type": "SphereCollider", "radius": 3, "isTrigger": true },
          { "type": "DamageArea", "TargetTypes": ["Player"], "hpDamage": 5, "hpDamageTime": 0.5 } ] }
    ]})");
    engine::World world{engine::WorldSettings{.assetDir = assets.Path()}};
    // Comes before LoadScene because the file uses the game's own component types.
    InstallGame(world);
    const engine::LoadResult loaded = world.LoadScene("Hazards");
    ASSERT_TRUE(loaded) << loaded.error;

    const Trap* spikes = world.FindByPath("Spikes")->GetComponent<Trap>();
    EXPECT_EQ(spikes->TargetTypes, std::vector<TargetType>{TargetType::Player});
    EXPECT_EQ(spikes->hpDamage, 30);
    // The file names just an object; the field has to pick the TargetContainingRange on it, not
    // the SphereCollider beside it.
    EXPECT_EQ(spikes->damageCollider.Get(),
              world.FindByPath("Spikes/Zone")->GetComponent<TargetContainingRange>());

    const DamageArea* swamp = world.FindByPath("Swamp")->GetComponent<DamageArea>();
    EXPECT_EQ(swamp->hpDamage, 5);
    EXPECT_FLOAT_EQ(swamp->hpDamageTime, 0.5f);

    // The arrow lies inactive in the scene and serves as the model for copies, as a projectile
    // template would.
    engine::SceneObject& copy = world.Instantiate(*world.FindByPath("Arrow"), glm::vec3(0, 1, 0));
    const auto* arrow = copy.GetComponent<TrapRicochet>();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->TargetTypes, (std::vector<TargetType>{TargetType::Enemy, TargetType::Targets}));
    EXPECT_EQ(arrow->hpDamage, 25);
    EXPECT_EQ(arrow->ricochetDamages, (std::vector<float>{0.5f, 0.25f}));
    // Compared with the child of the copy: a reference still leading to the scene's Arrow/Burst
    // would fail here, and likewise for the search sphere below.
    EXPECT_EQ(arrow->particleSystem.Get(), copy.FindChild("Burst")->GetComponent<engine::ParticleEffect>());
    EXPECT_EQ(arrow->ricochetRange.Get(), copy.FindChild("Search")->GetComponent<RicochetRange>());
    // The file sets neither the speed nor the distance, so these are the defaults of the
    // component.
    EXPECT_FLOAT_EQ(arrow->RangeAttackProjectileSpeed, 50.0f);
    EXPECT_FLOAT_EQ(arrow->RangeAttackProjectileMaxDistance, 250.0f);
    // The file's "active": false belongs to the object; this field of the component is not written
    // there and stays true.
    EXPECT_TRUE(arrow->active);
}

} // namespace
