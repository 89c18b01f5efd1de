// The enemies' templates and animator controllers as shipped: each kind, left near a hero that does
// no harm, notices it, walks up, and hurts it through its own clips, relays and projectiles; each
// looks like none of the others nor like a hero.
#include "CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/FollowingRange.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Trap.h"
#include "game/growth/ExperienceSpawner.h"

#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using game::WeaponType;

// One row of the test table: the template to load and what its controller must be set up with. A
// null projectile marks a kind that strikes directly, and the test branches on that.
struct Kind
{
    const char* name;
    WeaponType weapon;
    const char* projectile; // none for blows
};
constexpr Kind kKinds[] = {
    {"EnemyBrute", WeaponType::Melee, nullptr},
    {"EnemyArcher", WeaponType::Bow, "EnemyArrow"},
    {"EnemyCaster", WeaponType::Staff, "EnemySpell"},
    {"EnemyRunner", WeaponType::BareHand, nullptr},
    // The arena's sparring copies, each wired to its own parts and projectile.
    {"ArenaBrute", WeaponType::Melee, nullptr},
    {"ArenaArcher", WeaponType::Bow, "ArenaArrow"},
    {"ArenaCaster", WeaponType::Staff, "ArenaSpell"},
    {"ArenaRunner", WeaponType::BareHand, nullptr},
};

// Returns the colour of the mesh on the child named "Model". A missing child or mesh gives -1 in
// every channel, and the negative alpha is how the caller tells that from a real colour.
glm::vec4 ModelColour(const engine::SceneObject& root)
{
    const engine::SceneObject* model = root.FindChild("Model");
    const engine::MeshRenderer* mesh = model ? model->GetComponent<engine::MeshRenderer>() : nullptr;
    return mesh ? mesh->color : glm::vec4(-1.0f);
}

TEST(EnemyTemplateTest, EachKindWalksUpToTheHeroAndHurtsItInItsOwnStyle)
{
    for (const Kind& k : kKinds)
    {
        SCOPED_TRACE(k.name);
        // A new world for each kind keeps one kind's enemy, hero and projectiles out of the next
        // one's counts and distances.
        auto world = combattest::NewWorld();
        engine::LogCapture log;
        engine::Ref<engine::SceneObject> model = world->Assets().Template(k.name);
        ASSERT_TRUE(model);
        engine::SceneObject& enemy = world->Instantiate(*model, glm::vec3(0, 0, 0));
        auto* controller = enemy.GetComponent<game::EnemyPlayerController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->weaponType, k.weapon);
        EXPECT_EQ(controller->projectile.Root() != nullptr, k.projectile != nullptr);
        const auto* drop = enemy.GetComponent<game::ExperienceSpawner>();
        ASSERT_NE(drop, nullptr);
        EXPECT_GT(drop->ExperienceCount, 0);
        const auto* following = enemy.GetComponentInChildren<game::FollowingRange>();
        const auto* attack = enemy.GetComponentInChildren<game::AttackRange>();
        ASSERT_NE(following, nullptr);
        ASSERT_NE(attack, nullptr);

        // A harmless hero inside the following range, a few steps beyond the attack range.
        const float reach = attack->Object().GetComponent<engine::SphereCollider>()->radius;
        const float notice = following->Object().GetComponent<engine::SphereCollider>()->radius;
        // The hero will stand at reach + 2, so its centre is outside the attack sphere, and this
        // check makes sure it is inside the following sphere. With a smaller following range the
        // enemy might never notice it.
        ASSERT_GT(notice, reach + 2.0f);
        engine::SceneObject& hero =
            world->Instantiate(*world->Assets().Template("WarriorHero"), glm::vec3(0, 0, reach + 2.0f));
        // The enemy has to live long enough to land its hit, so the hero must not wear it down
        // meanwhile.
        hero.GetComponent<game::PlayerController>()->AttackPower = 0;
        game::MortalCharacter& heroHealth = *hero.GetComponent<game::MortalCharacter>();
        const glm::vec3 start = enemy.GetTransform().Position();
        int projectilesSeen = 0;
        // The loop ends at the first loss of health, or after 600 frames if none comes. The checks
        // below therefore see the enemy where it stood when its first hit landed.
        for (int frame = 0; frame < 600 && heroHealth.Health.Value() == heroHealth.MaxHP; ++frame)
        {
            world->RunFrames(1);
            for (const game::Trap* trap : world->FindAll<game::Trap>())
            {
                // Counts sightings, not projectiles: one arrow in the world for ten frames adds
                // ten. Only whether the sum is above zero matters later. The pointer is tested
                // first so that a null name is never compared.
                projectilesSeen += k.projectile && trap->Object().Name() == k.projectile ? 1 : 0;
            }
        }
        EXPECT_LT(heroHealth.Health.Value(), heroHealth.MaxHP);
        EXPECT_GT(glm::length(enemy.GetTransform().Position() - start), 1.0f) << "it walked up";
        // Walking a full 2 units would bring the hero's centre to the edge of the attack sphere.
        // The enemy should stop sooner, because the hero's body has a size of its own and is
        // touched first.
        EXPECT_LT(glm::length(enemy.GetTransform().Position() - start), 2.0f) << "and stopped in reach";
        EXPECT_TRUE(controller->IsAttacking());
        EXPECT_EQ(projectilesSeen > 0, k.projectile != nullptr);
        // An animator parameter that is not declared, or a clip event that nobody takes, shows up
        // as a log line, so the log is searched for both.
        EXPECT_FALSE(log.Contains("declares no parameter"));
        EXPECT_FALSE(log.Contains("no component takes"));
    }
}

TEST(EnemyTemplateTest, NoTwoKindsAndNoEnemyAndHeroShareAColour)
{
    auto world = combattest::NewWorld();
    std::vector<std::pair<std::string, glm::vec4>> colours;
    for (const char* name : {"EnemyBrute", "EnemyArcher", "EnemyCaster", "EnemyRunner", "WarriorHero",
                             "ArcherHero", "CasterHero"})
    {
        engine::Ref<engine::SceneObject> model = world->Assets().Template(name);
        ASSERT_TRUE(model) << name;
        colours.emplace_back(name, ModelColour(*model));
        // This check is needed because the gap test cannot notice a missing model: its -1 channels
        // lie at least 1.7 from any colour with channels of zero or more, so they would pass as
        // different.
        EXPECT_GE(colours.back().second.a, 0.0f) << name << " has a coloured Model";
    }
    for (size_t i = 0; i < colours.size(); ++i)
    {
        // Starting at i + 1 compares each pair once and never a template with itself.
        for (size_t j = i + 1; j < colours.size(); ++j)
        {
            // Alpha is dropped, so two kinds cannot differ by transparency alone. The gap is a
            // straight distance: (1, 0, 0) and (0.8, 0.1, 0.1) are about 0.245 apart, which is too
            // close.
            const glm::vec3 gap = glm::vec3(colours[i].second) - glm::vec3(colours[j].second);
            EXPECT_GT(glm::length(gap), 0.25f) << colours[i].first << " and " << colours[j].first;
        }
    }
}

} // namespace
