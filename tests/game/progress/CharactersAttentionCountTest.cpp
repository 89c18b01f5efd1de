/*
 * Wires a label and a mark object to the badge component through engine references, then changes
 * hero data and reads both without running further frames, since updates arrive as the data
 * changes.
 */
#include "game/progress/CharactersAttentionCount.h"

#include "AttentionTestSupport.h"

#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

namespace game::test
{
namespace
{

TEST_F(AttentionFixture, TheLabelShowsTheCountAndTheMarkOnlyAboveZero)
{
    store_->AddCharacter("knight");
    Hero(0).HasBeenSeen().Set(true);
    AttentionStateService& service = MakeService();
    engine::SceneObject& tab = world_->CreateObject("HeroesTab");
    auto& label = world_->CreateObject("Count", &tab.GetTransform()).AddComponent<engine::TextLabel>();
    engine::SceneObject& mark = world_->CreateObject("Mark", &tab.GetTransform());
    auto& badge = tab.AddComponent<CharactersAttentionCount>();
    badge.textLabel = engine::Ref<engine::TextLabel>(label);
    badge.attentionMark = mark.Handle();
    badge.attentionStateService = engine::Ref<AttentionStateService>(service);
    world_->RunFrames(1);

    EXPECT_EQ(label.text, "0");
    EXPECT_FALSE(mark.ActiveSelf());

    // The ten tokens and the new unseen hero add one each, so the count goes from 0 to 2.
    Hero(0).TokensCount().Set(10);
    store_->AddCharacter("idle");
    EXPECT_EQ(label.text, "2");
    EXPECT_TRUE(mark.ActiveSelf());

    // Marking the second hero as seen and raising the first to level 1 clears both, although no
    // tokens are taken away here.
    Hero(1).HasBeenSeen().Set(true);
    Hero(0).Level().Set(1);
    EXPECT_EQ(label.text, "0");
    EXPECT_FALSE(mark.ActiveSelf());
}

} // namespace
} // namespace game::test
