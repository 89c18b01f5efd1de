/*
 * Checks which colliders count as targets and how two kinds of range keep their lists as dummies
 * enter, stay, leave, die and are removed. Both ranges sit on one zone and share its sphere, so
 * they meet the same contacts, and their lists differ only by their own rules: one entry per
 * target against one per collider. Dummies wait far away, are moved in one at a time, and a step
 * runs after each move so that the lists are up to date when read. The raw lists may hold the
 * dead, which LiveTargets leaves out.
 */
#include "CombatTestSupport.h"

#include "game/combat/RicochetRange.h"
#include "game/combat/TargetContainingRange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using combattest::AddDummy;
using combattest::AddSphere;
using combattest::Dummy;
using combattest::Stage;

// A waiting place well outside the zone's radius of 2. The other dummies are set 5 and 10 further
// along Z, which keeps them apart.
const glm::vec3 kFar(30.0f, 0.0f, 0.0f);

// Order and duplicates are kept, so comparisons check both. A reference whose target has been
// destroyed becomes "(gone)" instead of being skipped, which makes leftover entries visible.
std::vector<std::string> Names(const std::vector<engine::Ref<game::Target>>& targets)
{
    std::vector<std::string> names;
    for (const auto& target : targets)
    {
        names.push_back(target ? target->Object().Name() : "(gone)");
    }
    return names;
}

struct AcceptCase
{
    const char* name;
    bool targetOnCollider;
    bool targetOnParent;
    game::TargetType kind;
    bool accepted;
};

TEST(TargetTest, ARangeAcceptsATargetOfAListedKindOnTheCollidersOwnObject)
{
    const std::vector<AcceptCase> cases = {
        {"listed kind on the collider's object", true, false, game::TargetType::Enemy, true},
        {"second listed kind", true, false, game::TargetType::Targets, true},
        {"kind not listed", true, false, game::TargetType::Player, false},
        {"a Target only on the parent", false, true, game::TargetType::Enemy, false},
        {"no Target at all", false, false, game::TargetType::Enemy, false},
    };
    // Two kinds are listed so that a match on the second is tested as well as on the first.
    const std::vector<game::TargetType> kinds = {game::TargetType::Enemy, game::TargetType::Targets};
    for (const AcceptCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto world = combattest::NewWorld();
        engine::SceneObject& parent = world->CreateObject("Parent");
        engine::SceneObject& child = world->CreateObject("Child", &parent.GetTransform());
        auto& collider = AddSphere(child, 0.5f, false);
        for (auto [has, object] :
             {std::pair{c.targetOnCollider, &child}, std::pair{c.targetOnParent, &parent}})
        {
            if (has)
            {
                object->AddComponent<game::Target>().TargetType = c.kind;
            }
        }
        // Asked directly of the collider, without running a frame, so the rule is tested apart
        // from contacts and lists.
        const game::Target* accepted = game::Target::Accepted(collider, kinds);
        EXPECT_EQ(accepted != nullptr, c.accepted);
        if (accepted)
        {
            EXPECT_EQ(&accepted->Object(), &child);
        }
    }
}

// A zone at the origin of radius 2 for enemies, holding one containing range and one ricochet range.
struct ZoneScene
{
    // Frame and fixed step are both 0.02 seconds, so one frame brings one physics step. Step and
    // Place rely on this: with shorter frames, a move might not have reached the ranges when the
    // lists are read.
    std::unique_ptr<engine::World> world =
        std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    game::TargetContainingRange* containing = nullptr;
    game::RicochetRange* ricochet = nullptr;
    Dummy twin; // an enemy with a second collider, so it counts twice where duplicates count
    engine::SphereCollider* twinSecond = nullptr;
    Dummy other;    // a plain enemy
    Dummy friendly; // a hero: not listed

    ZoneScene()
    {
        game::InstallGame(*world);
        Stage stage(*world);
        engine::SceneObject& zone = stage.Add("Zone");
        AddSphere(zone, 2.0f, true);
        containing = &zone.AddComponent<game::TargetContainingRange>();
        containing->TargetTypes = {game::TargetType::Enemy};
        ricochet = &zone.AddComponent<game::RicochetRange>();
        ricochet->TargetTypes = {game::TargetType::Enemy};
        twin = AddDummy(stage, "Twin", kFar, 10, game::TargetType::Enemy, 0.2f);
        twinSecond = &AddSphere(*twin.root, 0.3f, false);
        other = AddDummy(stage, "Other", kFar + glm::vec3(0, 0, 5), 10, game::TargetType::Enemy, 0.2f);
        friendly = AddDummy(stage, "Friend", kFar + glm::vec3(0, 0, 10), 10, game::TargetType::Player);
        stage.Go();
        Step();
    }

    void Step(int steps = 1) { world->RunFrames(steps); }
    // Sets the position at once, with no path in between, then runs one step; before that step the
    // lists still describe the old position.
    void Place(Dummy& d, glm::vec3 position)
    {
        d.root->GetTransform().SetPosition(position);
        Step();
    }
};

TEST(TargetListsTest, AContainingRangeListsEachTargetOnceAndARicochetRangeOncePerCollider)
{
    ZoneScene scene;
    scene.Place(scene.twin, glm::vec3(1.0f, 0.0f, 0.0f));
    scene.Place(scene.other, glm::vec3(-1.0f, 0.0f, 0.0f));
    scene.Place(scene.friendly, glm::vec3(0.0f, 0.0f, 1.0f));
    scene.Step(3); // stays repeat the entries; nothing is listed twice for them
    // Entries stand in order of arrival. The twin's two colliders make one entry here and two in
    // the ricochet list, and the friend is in neither because its kind is not listed.
    EXPECT_EQ(Names(scene.containing->Targets), (std::vector<std::string>{"Twin", "Other"}));
    EXPECT_EQ(Names(scene.ricochet->targets), (std::vector<std::string>{"Twin", "Twin", "Other"}));

    // The twin moves so that its body still touches the zone and its second collider does not.
    scene.Place(scene.twin, glm::vec3(2.45f, 0.0f, 0.0f));
    // At 2.45 the zone's edge is 0.45 away, out of reach of the second collider's 0.3, so the body
    // must be larger than that. The step inside Place brings the exit; this further one leaves
    // time for the body's stay to list the twin again, now behind the other.
    scene.Step();
    EXPECT_EQ(Names(scene.ricochet->targets), (std::vector<std::string>{"Twin", "Other"}));
    EXPECT_EQ(Names(scene.containing->Targets), (std::vector<std::string>{"Other", "Twin"}))
        << "the exit of one collider takes the twin off; its body staying inside lists it again";

    scene.Place(scene.other, kFar);
    EXPECT_EQ(Names(scene.containing->Targets), std::vector<std::string>{"Twin"});
    EXPECT_EQ(Names(scene.ricochet->targets), std::vector<std::string>{"Twin"});
}

TEST(TargetListsTest, DeadTargetsStayListedAndAreSkippedUntilTheyAreGone)
{
    ZoneScene scene;
    scene.Place(scene.twin, glm::vec3(1.0f, 0.0f, 0.0f));
    scene.Place(scene.other, glm::vec3(-1.0f, 0.0f, 0.0f));
    scene.twin.mortal->ApplyDamage(100);
    // Short enough that the corpse is still there: the raw list must name it, not show it as gone.
    scene.Step(2);

    EXPECT_EQ(Names(scene.containing->Targets), (std::vector<std::string>{"Twin", "Other"}));
    EXPECT_EQ(Names(scene.containing->LiveTargets()), std::vector<std::string>{"Other"});
    EXPECT_EQ(Names(scene.ricochet->LiveTargets()), std::vector<std::string>{"Other"});

    scene.world->RunFor(0.5); // the corpse is removed
    EXPECT_EQ(Names(scene.containing->LiveTargets()), std::vector<std::string>{"Other"});
    EXPECT_EQ(Names(scene.ricochet->LiveTargets()), std::vector<std::string>{"Other"});
    // A later entry drops the gone entries instead of keeping them for ever.
    scene.Place(scene.friendly, glm::vec3(0.0f, 0.0f, 1.0f));
    // The other is already inside, so it has to leave before coming back can count as an entry. If
    // the twin's old reference survived that entry, the lists would show "(gone)".
    scene.Place(scene.other, kFar);
    scene.Place(scene.other, glm::vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(Names(scene.containing->Targets), std::vector<std::string>{"Other"});
    EXPECT_EQ(Names(scene.ricochet->targets), std::vector<std::string>{"Other"});
}

TEST(TargetListsTest, TheRicochetRadiusIsTheSpheres)
{
    ZoneScene scene;
    EXPECT_FLOAT_EQ(scene.ricochet->Radius(), 2.0f);
    // The new radius goes into the sphere itself, which the containing range on the same object
    // also uses.
    scene.ricochet->SetRadius(1.0f);
    EXPECT_FLOAT_EQ(scene.ricochet->Object().GetComponent<engine::SphereCollider>()->radius, 1.0f);
    // The second collider reaches in to 1.6 - 0.3 = 1.3, inside the old radius of 2 but outside 1.
    // The body must stay under 0.6 for the same to hold.
    scene.Place(scene.twin, glm::vec3(1.6f, 0.0f, 0.0f)); // would touch the old sphere, not the new
    EXPECT_EQ(Names(scene.ricochet->targets), std::vector<std::string>{});
}

} // namespace
