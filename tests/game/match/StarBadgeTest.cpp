// Star badges: counted once by the match when the items range touches them, hidden at once, removed
// when their effect is over.
#include "../combat/CombatTestSupport.h"

#include "game/growth/ItemsGainerRange.h"
#include "game/match/StarBadge.h"
#include "game/match/StarBadgeGameMechanic.h"

#include <gtest/gtest.h>

namespace
{

using combattest::AddEffect;
using combattest::AddSphere;
using combattest::Stage;

TEST(StarBadgeTest, ABadgeTouchedByTwoRangesInOneStepCountsOnceAndStaysHiddenUntilItsEffectEnds)
{
    // A fixed step as long as a frame (0.02 s) puts one step into each frame, so the single frame
    // run after the move below is the step in which both ranges meet the badge.
    auto world = std::make_unique<engine::World>(engine::WorldSettings{.fixedStep = 0.02, .frameDuration = 0.02});
    game::InstallGame(*world);
    Stage stage(*world);
    auto& match = stage.Add("Match").AddComponent<game::StarBadgeGameMechanic>();
    match.SetEnabled(false);
    engine::SceneObject& hero = stage.Add("Hero");
    for (const char* name : {"Items A", "Items B"})
    {
        AddSphere(stage.Add(name, &hero), 1.0f, true).Object().AddComponent<game::ItemsGainerRange>();
    }
    engine::SceneObject& object = stage.Add("Badge", nullptr, glm::vec3(30.0f, 0.0f, 0.0f));
    auto* renderer = &object.AddComponent<engine::MeshRenderer>();
    // Two colliders on the badge and two ranges on the hero make up to four touching pairs in the
    // same step, and together they may add only 1 to the count.
    AddSphere(object, 0.4f, true);
    AddSphere(object, 0.3f, true);
    auto& badge = object.AddComponent<game::StarBadge>();
    badge.particles = engine::Ref<engine::ParticleEffect>(AddEffect(stage.Add("Sparkle", &object), 0.3f));
    stage.Go();
    world->RunFrames(2);
    // The handle turns false once the object is destroyed. It has to be used for the last checks,
    // because the badge and renderer references are dead by then.
    engine::Ref<engine::SceneObject> handle = object.Handle();

    object.GetTransform().SetPosition(glm::vec3(0.0f));
    world->RunFrames(1);
    EXPECT_EQ(match.CollectedBadges.Value(), 1);
    EXPECT_TRUE(badge.IsCollected());
    EXPECT_FALSE(renderer->Enabled());
    // The effect lasts 0.3 s: at about 0.2 s the badge must still exist, at about 0.4 s it must be
    // gone.
    world->RunFor(0.2);
    EXPECT_TRUE(handle) << "the badge stays, hidden, while its effect plays";
    world->RunFor(0.2);
    EXPECT_FALSE(handle);
    EXPECT_EQ(match.CollectedBadges.Value(), 1);
}

} // namespace
