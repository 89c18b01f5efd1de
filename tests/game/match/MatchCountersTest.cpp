// The match screen's counters: badge icons lit up to the badge count, and the key label.
#include "../combat/CombatTestSupport.h"

#include "game/match/KeyCountLabel.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/match/StarBadgesCounter.h"

#include "engine/ui/TextLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using combattest::Stage;

// Both counters are tested by setting the match's observable counts directly and reading what the
// icons or the text show, without running a frame in between. The match made here is disabled, so
// it serves as a holder of those counts and does not play. Each test links its counter to the
// match before stage.Go, so the first frame shows the starting count.
game::StarBadgeGameMechanic& IdleMatch(Stage& stage)
{
    auto& match = stage.Add("Match").AddComponent<game::StarBadgeGameMechanic>();
    match.SetEnabled(false);
    return match;
}

TEST(MatchCountersTest, BadgeIconsAreLitUpToTheCount)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    game::StarBadgeGameMechanic& match = IdleMatch(stage);
    match.CollectedBadges.Set(1); // already collected when the counter starts
    auto& counter = stage.Add("Badges").AddComponent<game::StarBadgesCounter>();
    counter.gameMechanic = engine::Ref<game::StarBadgeGameMechanic>(match);
    std::vector<engine::SceneObject*> icons;
    for (int i = 0; i < 3; ++i)
    {
        icons.push_back(&stage.Add("Icon " + std::to_string(i), &counter.Object()));
        counter.badges.push_back(icons.back()->Handle());
    }
    stage.Go();
    world->RunFrames(1);

    auto lit = [&]
    {
        std::string shown;
        for (const engine::SceneObject* icon : icons)
        {
            shown += icon->ActiveSelf() ? '*' : '.';
        }
        return shown;
    };
    EXPECT_EQ(lit(), "*..");
    // Counts above the three icons light them all, and zero or less lights none. The fall from 5
    // to 0 also shows that icons are put out again, not only lit.
    const std::pair<int, const char*> cases[] = {{2, "**."}, {3, "***"}, {5, "***"}, {0, "..."}, {-1, "..."}};
    for (const auto& [count, expected] : cases)
    {
        match.CollectedBadges.Set(count);
        EXPECT_EQ(lit(), expected) << count;
    }
}

TEST(MatchCountersTest, TheKeyLabelShowsTheKeysHeldForAsLongAsItLives)
{
    auto world = combattest::NewWorld();
    Stage stage(*world);
    game::StarBadgeGameMechanic& match = IdleMatch(stage);
    engine::SceneObject& object = stage.Add("Keys");
    auto& text = object.AddComponent<engine::TextLabel>();
    text.text = "-";
    auto& label = object.AddComponent<game::KeyCountLabel>();
    label._starBadgeGameMechanic = engine::Ref<game::StarBadgeGameMechanic>(match);
    label.textLabel = engine::Ref<engine::TextLabel>(text);
    // Taken before the scene starts, so the label's own subscription is not in the number.
    const size_t before = match.CollectedKeys.SubscriberCount();
    stage.Go();
    world->RunFrames(1);

    EXPECT_EQ(text.text, "0");
    match.CollectedKeys.Set(12);
    EXPECT_EQ(text.text, "12");

    world->Destroy(object);
    // The frame lets the destruction finish before the subscribers are counted.
    world->RunFrames(1);
    EXPECT_EQ(match.CollectedKeys.SubscriberCount(), before) << "the label's subscription ends with it";
    // One more change with the label gone: a subscription left behind would call into a destroyed
    // object here.
    match.CollectedKeys.Set(3);
}

} // namespace
