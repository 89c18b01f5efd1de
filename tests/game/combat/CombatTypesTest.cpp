/*
 * Writes a JSON scene to a temporary folder, loads it into a new world and compares the fields of
 * the resulting combat components with the text. LoadedFile does the loading in its constructor
 * and keeps either a populated world or an error string. The tests then look components up by
 * object path. One test loads a complete fight and checks numbers, enums, lists and references;
 * the other spoils a single enum value and checks the error text. No frames are run, so what is
 * checked is the state left by loading alone.
 */
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/CameraFacingBillboard.h"
#include "game/combat/CircleRender.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/RicochetRange.h"
#include "game/combat/Rotator.h"
#include "game/combat/ShowingUpValuesPool.h"
#include "game/combat/TargetContainingRange.h"

#include "engine/scene/AssetStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Loads one scene-format text and puts it into a fresh world; the error text is empty on success.
struct LoadedFile
{
    testsupport::TempDir dir;
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    std::string error;

    // Loading has two stages: BuildFile fills the staged list, and only a successful result is
    // adopted into the world. After a failure the staged objects die with the local vector and the
    // world receives none of them, so a test must look at the error before it looks up objects.
    explicit LoadedFile(const std::string& text)
    {
        // The file name matters, because the error test expects it at the front of the message.
        dir.Write("Fight.json", text);
        std::vector<std::unique_ptr<engine::SceneObject>> staged;
        engine::LoadResult result = world->Assets().BuildFile(dir.Path() / "Fight.json", staged);
        error = result.error;
        if (result)
        {
            world->AdoptStaged(staged, nullptr, nullptr);
        }
    }
    // A path that matches no object gives null instead of a dereference, so tests can assert on
    // the result. The pointer belongs to the world and is valid only while this LoadedFile lives.
    template <class T> T* Find(const std::string& path) const
    {
        engine::SceneObject* object = world->FindByPath(path);
        return object ? object->GetComponent<T>() : nullptr;
    }
};

// References are written as object paths, and some point forward: the components of Enemy name
// Enemy/Death and Enemy/Body, which appear later as its children. The order of children and
// components also matters, since the error test addresses one of them by index.
const char* const kFight = R"({"objects": [
  {"name": "Enemy", "components": [
     {"type": "RigidBody"},
     {"type": "Animator"},
     {"type": "MeshRenderer"},
     {"type": "MortalCharacter", "Armor": 3, "DodgeProbability": 0.25, "deathEffect": {"object": "Enemy/Death"},
      "meshRenderers": [{"object": "Enemy"}], "effectsToStopOnDeath": [{"object": "Enemy/Aura"}],
      "animator": {"object": "Enemy"}, "MaxHP": 40, "bodyCollider": {"object": "Enemy/Body"},
      "dontDestroyOnDeath": true}],
   "children": [
     {"name": "Death", "components": [{"type": "ParticleEffect", "playOnStart": false}]},
     {"name": "Aura", "components": [{"type": "ParticleEffect"}]},
     {"name": "Body", "components": [
        {"type": "SphereCollider", "radius": 0.5},
        {"type": "Target", "damageEffect": {"object": "Enemy/Death"}, "mortalCharacter": {"object": "Enemy"},
         "TargetType": "Enemy"}]},
     {"name": "Ring", "components": [{"type": "LineRenderer"}, {"type": "CircleRender", "radius": 2, "segments": 48}]},
     {"name": "Attack", "components": [
        {"type": "SphereCollider", "radius": 2, "isTrigger": true},
        {"type": "AttackRange", "characterController": {"object": "Enemy"}, "TargetTypes": ["Player", "Targets"],
         "mortalCharacter": {"object": "Enemy"}, "circleRender": {"object": "Enemy/Ring"}}]},
     {"name": "Follow", "components": [
        {"type": "SphereCollider", "radius": 8, "isTrigger": true},
        {"type": "FollowingRange", "rigidbody": {"object": "Enemy"}, "speed": 120, "animator": {"object": "Enemy"},
         "attackRange": {"object": "Enemy/Attack"}, "mortalCharacter": {"object": "Enemy"}}]}]},
  {"name": "Zone", "components": [
     {"type": "SphereCollider", "radius": 3, "isTrigger": true},
     {"type": "TargetContainingRange", "TargetTypes": ["Enemy"]},
     {"type": "RicochetRange", "TargetTypes": ["Activation"]},
     {"type": "Rotator", "speed": 45},
     {"type": "CameraFacingBillboard", "camera": null}]},
  {"name": "Labels", "components": [
     {"type": "ShowingUpValuesPool", "showingUpEnemyDamageTemplate": {"template": "EnemyDamageLabel"},
      "showingUpReceivingDamageTemplate": {"template": "ReceivedDamageLabel"},
      "showingUpReceivingExperienceTemplate": {"template": "ExperienceLabel"},
      "showingUpHealingTemplate": {"template": "HealingLabel"}}]}
]})";

TEST(CombatTypesTest, DesignerFieldsAreReadFromSceneFiles)
{
    LoadedFile file(kFight);
    ASSERT_EQ(file.error, "");

    const auto* mortal = file.Find<game::MortalCharacter>("Enemy");
    ASSERT_NE(mortal, nullptr);
    EXPECT_EQ(mortal->Armor, 3);
    EXPECT_FLOAT_EQ(mortal->DodgeProbability, 0.25f);
    // Comparing addresses proves that the path was resolved to the component of the field's own
    // type on that very object. The same path "Enemy" yields a MeshRenderer, an Animator or a
    // RigidBody, depending on the field that holds it.
    EXPECT_EQ(mortal->deathEffect.Get(), file.Find<engine::ParticleEffect>("Enemy/Death"));
    ASSERT_EQ(mortal->meshRenderers.size(), 1u);
    EXPECT_EQ(mortal->meshRenderers[0].Get(), file.Find<engine::MeshRenderer>("Enemy"));
    ASSERT_EQ(mortal->effectsToStopOnDeath.size(), 1u);
    EXPECT_EQ(mortal->effectsToStopOnDeath[0].Get(), file.Find<engine::ParticleEffect>("Enemy/Aura"));
    EXPECT_EQ(mortal->animator.Get(), file.Find<engine::Animator>("Enemy"));
    EXPECT_EQ(mortal->bodyCollider.Get(), file.Find<engine::SphereCollider>("Enemy/Body"));
    EXPECT_TRUE(mortal->dontDestroyOnDeath);
    // Both values come from the single "MaxHP": 40 in the text, and they are already in place
    // before the first frame.
    EXPECT_EQ(mortal->Health.Value(), 40);
    EXPECT_EQ(mortal->MaximumHP.Value(), 40);

    const auto* target = file.Find<game::Target>("Enemy/Body");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->TargetType, game::TargetType::Enemy);
    EXPECT_EQ(target->mortalCharacter.Get(), mortal);

    const auto* attack = file.Find<game::AttackRange>("Enemy/Attack");
    ASSERT_NE(attack, nullptr);
    // Comparing whole vectors checks the order and the count of the kinds as well as their values.
    EXPECT_EQ(attack->TargetTypes, (std::vector{game::TargetType::Player, game::TargetType::Targets}));
    EXPECT_EQ(attack->circleRender.Get(), file.Find<game::CircleRender>("Enemy/Ring"));
    // Unlike the other references here, this one holds the scene object itself and not one of its
    // components.
    EXPECT_EQ(attack->characterController.Get(), file.world->FindByPath("Enemy"));

    const auto* following = file.Find<game::FollowingRange>("Enemy/Follow");
    ASSERT_NE(following, nullptr);
    EXPECT_FLOAT_EQ(following->speed, 120.0f);
    EXPECT_EQ(following->attackRange.Get(), attack);
    EXPECT_EQ(following->rigidbody.Get(), file.Find<engine::RigidBody>("Enemy"));

    EXPECT_EQ(file.Find<game::TargetContainingRange>("Zone")->TargetTypes,
              std::vector{game::TargetType::Enemy});
    EXPECT_EQ(file.Find<game::RicochetRange>("Zone")->TargetTypes, std::vector{game::TargetType::Activation});
    EXPECT_FLOAT_EQ(file.Find<game::Rotator>("Zone")->speed, 45.0f);
    EXPECT_EQ(file.Find<game::CircleRender>("Enemy/Ring")->segments, 48);

    const auto* pool = file.Find<game::ShowingUpValuesPool>("Labels");
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->showingUpEnemyDamageTemplate && pool->showingUpReceivingDamageTemplate &&
                pool->showingUpReceivingExperienceTemplate && pool->showingUpHealingTemplate);
}

TEST(CombatTypesTest, AnUnknownTargetKindNamesTheFileThePlaceAndTheKinds)
{
    std::string text = kFight;
    // The 21 characters replaced are exactly the key, colon, space and quoted value. The search
    // cannot stop at a "TargetTypes" list, because the closing quote must follow "TargetType"
    // directly.
    text.replace(text.find("\"TargetType\": \"Enemy\""), 21, "\"TargetType\": \"Boss\"");
    LoadedFile file(text);
    // The location counts from zero: object 0 is Enemy, its child 2 is Body after Death and Aura,
    // and component 1 there is the Target after the SphereCollider.
    EXPECT_NE(file.error.find("Fight.json: /objects/0/children/2/components/1/TargetType"), std::string::npos)
        << file.error;
    EXPECT_NE(file.error.find("Player, Enemy, Targets, Activation"), std::string::npos) << file.error;
}

} // namespace
