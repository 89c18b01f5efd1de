// The ability templates as shipped and the heroes' pools: every kind once, names and icons a
// player can read, and prerequisite chains that can actually be climbed.
#include "AbilityTestSupport.h"

#include "game/progress/CharacterListData.h"

#include "engine/scene/AssetStore.h"
#include "engine/ui/PictureCatalog.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <typeinfo>

namespace
{

// Spawns each hero from its shipped template and walks the pool of its upgrader. Each entry is
// checked alone, and the sets gathered on the way are then checked for size.
TEST(AbilityTemplatesTest, EveryHeroPoolHoldsEachKindOnceWithReadableIconsAndClimbableChains)
{
    auto world = combattest::NewWorld();
    auto list = world->Assets().DataOf<game::CharacterListData>("CharacterList");
    ASSERT_TRUE(list);
    engine::PictureCatalog& pictures = world->GetSystem<engine::UiSystem>()->Pictures();
    for (const char* id : {"warrior", "archer", "caster"})
    {
        SCOPED_TRACE(id);
        const game::CharacterData* data = list->Find(id);
        ASSERT_NE(data, nullptr);
        engine::SceneObject& hero = world->Instantiate(*data->Template.Root(), glm::vec3(0.0f));
        const auto* upgrader = hero.GetComponent<game::AbilityUpgrader>();
        ASSERT_NE(upgrader, nullptr);
        // These three compare against the spawned hero's own components, so a reference left
        // pointing at the template, or at another object, fails here.
        EXPECT_EQ(upgrader->characterExperience.Get(), hero.GetComponent<game::CharacterExperience>());
        EXPECT_EQ(upgrader->playerController.Get(), hero.GetComponent<game::PlayerController>());
        EXPECT_EQ(upgrader->attackRange.Get(), hero.GetComponentInChildren<game::AttackRange>());

        std::set<std::string> kinds;
        std::set<const engine::SceneObject*> pool;
        std::set<const engine::SceneObject*> chainStarts; // required, and needing nothing itself
        for (const auto& entry : upgrader->availableAbilities)
        {
            const game::Ability* ability = entry.Get();
            ASSERT_NE(ability, nullptr);
            SCOPED_TRACE(ability->name);
            // typeid on the dereferenced pointer gives the concrete class, so two differently
            // named abilities of one class still count as one kind.
            kinds.insert(typeid(*ability).name());
            EXPECT_TRUE(pool.insert(entry.Root()).second) << "listed twice";
            EXPECT_FALSE(ability->name.empty());
            EXPECT_NE(pictures.Find(ability->sprite), nullptr) << ability->sprite;
            // Heroes start at level 1 and the first offer comes on reaching level 2, so a lower
            // minimum would have no meaning.
            EXPECT_GE(ability->minimumLevel, 2);
            for (const auto& needed : ability->requirements)
            {
                // A requirement outside the pool, or offered later than what needs it, locks it forever.
                ASSERT_TRUE(needed.Get());
                EXPECT_TRUE(std::any_of(upgrader->availableAbilities.begin(),
                                        upgrader->availableAbilities.end(),
                                        [&](const auto& other) { return other == needed; }));
                // Levels must fall strictly along a chain, which also rules out a ring of
                // abilities that require each other.
                EXPECT_LT(needed.Get()->minimumLevel, ability->minimumLevel);
                if (needed.Get()->requirements.empty())
                {
                    chainStarts.insert(needed.Root());
                }
            }
        }
        // Both sizes are needed: ten distinct entries of ten distinct kinds means each kind once.
        // Two entries of one kind would leave ten in the pool but nine kinds.
        EXPECT_EQ(kinds.size(), 10u);
        EXPECT_EQ(pool.size(), 10u);
        // A set, so a start that several abilities require counts once; at least two separate
        // chains must exist.
        EXPECT_GE(chainStarts.size(), 2u);
    }
}

} // namespace
