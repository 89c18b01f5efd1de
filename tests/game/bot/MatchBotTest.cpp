// The bot's choices in a match, on small made-up views: what it runs for, how it gets round what is
// in the way, when it heals, fights, opens a chest or answers an offer, and what it remembers of
// things gone off the screen; and how a novice falls short of that.
#include "game/bot/MatchBot.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Each test builds a view with Field, edits it, hands it to MatchBot::Decide and checks the
// intent, click or stick that comes back. The bot carries state from call to call, so tests about
// memory, healing or reaction keep one bot and change the same view between decisions, while
// unrelated cases get a new bot. Time moves only when a test adds to view.time. Walk and Hold
// close the loop by feeding the stick back into the hero's position. The novice tests run several
// ticks before judging, because a novice's answer trails what it is shown.
constexpr float HeroSpeed = 5.0f; // units a second at full stick, as the heroes run
// At full stick one tick moves the hero 0.25 units. The novice tests count five ticks as a quarter
// second, so their loop counts depend on this value.
constexpr double Tick = 0.05;

// A healthy hero alone at the middle, with nothing to run for. Fields not set here keep their
// defaults, so a test about what is in sight has to fill in view.screen itself.
game::BotView Field()
{
    game::BotView view;
    view.hasHero = true;
    view.hero = {0.0f, 0.0f};
    view.heroHealth = 1.0f;
    view.attackRadius = 2.2f;
    return view;
}

// Plays the bot on a view for `seconds`, moving the hero as its stick says; returns where the hero
// went. `arrived` stops the walk early.
template <class Stop>
std::vector<glm::vec2> Walk(game::MatchBot& bot, game::BotView& view, double seconds, Stop arrived)
{
    // The start is part of the path, so a walk that has already arrived returns one point, not
    // none.
    std::vector<glm::vec2> path{view.hero};
    for (double t = 0.0; t < seconds && !arrived(view); t += Tick)
    {
        const game::MatchBot::Action action = bot.Decide(view);
        // Nothing stops the hero here: it would pass straight through a wall or a trap. Tests that
        // care must check the returned path, and they read the end of the walk from the caller's
        // view.
        view.hero += action.stick * HeroSpeed * static_cast<float>(Tick);
        view.time += Tick;
        path.push_back(view.hero);
    }
    return path;
}

float Along(const game::MatchBot::Action& action, glm::vec2 from, glm::vec2 to)
{
    // 1 is a full push straight at the target, 0 is standing or moving square to it, -1 is
    // straight away. A bound of 0.99 therefore asks for nearly full stick and at most about 8
    // degrees off. The two points must differ, as a zero vector has no direction to normalize.
    return glm::dot(action.stick, glm::normalize(to - from));
}

TEST(MatchBotTest, RunsForTheNearestBadge)
{
    struct Case
    {
        const char* name;
        std::vector<glm::vec2> badges;
        glm::vec2 expected;
    };
    // The nearer badge is second in one case and first in the other (about 4.2 against 9 units,
    // then 2.8 against 8), so picking by place in the list would fail one of them.
    const Case cases[] = {
        {"one badge", {{6.0f, 0.0f}}, {6.0f, 0.0f}},
        {"the nearer of two, listed second", {{0.0f, 9.0f}, {-3.0f, -3.0f}}, {-3.0f, -3.0f}},
        {"the nearer of two, listed first", {{2.0f, 2.0f}, {-8.0f, 0.0f}}, {2.0f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        game::MatchBot bot;
        game::BotView view = Field();
        view.badges = c.badges;
        const game::MatchBot::Action action = bot.Decide(view);
        EXPECT_EQ(action.intent, "badge") << c.name;
        EXPECT_GT(Along(action, view.hero, c.expected), 0.99f) << c.name;
    }
}

TEST(MatchBotTest, GoesRoundAWallToABadgeBehindIt)
{
    game::MatchBot bot;
    game::BotView view = Field();
    // A wall across the way north, and the field's edges far off.
    const game::BotView::Obstacle wall{{0.0f, 4.0f}, {4.0f, 0.5f}, 0.0f};
    view.obstacles = {wall,
                      {{0.0f, 20.0f}, {20.0f, 0.5f}, 0.0f},
                      {{0.0f, -20.0f}, {20.0f, 0.5f}, 0.0f},
                      {{20.0f, 0.0f}, {0.5f, 20.0f}, 0.0f},
                      {{-20.0f, 0.0f}, {0.5f, 20.0f}, 0.0f}};
    const glm::vec2 badge{0.0f, 8.0f};
    view.badges = {badge};
    // Round an end of the wall is at least about 11.6 units, and ten seconds at full stick cover
    // 50, so running out of time means the bot got stuck or wandered.
    const auto path =
        Walk(bot, view, 10.0, [&](const game::BotView& v) { return glm::distance(v.hero, badge) < 0.5f; });
    EXPECT_LT(glm::distance(view.hero, badge), 0.5f) << "ended at " << view.hero.x << ", " << view.hero.y;
    for (const glm::vec2& at : path)
    {
        // The wall grown by 0.2 on each side: x within 4.2 of the middle, y from 3.3 to 4.7. That
        // band is 1.4 deep and a tick moves 0.25, so a straight crossing cannot slip between two
        // points. Comparing x and y separately works only because the wall is not turned.
        const bool inWall = std::abs(at.x - wall.centre.x) < wall.halfSize.x + 0.2f &&
                            std::abs(at.y - wall.centre.y) < wall.halfSize.y + 0.2f;
        ASSERT_FALSE(inWall) << "ran into the wall at " << at.x << ", " << at.y;
    }
}

TEST(MatchBotTest, GoesRoundATrapWhenThereIsRoom)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.obstacles = {{{0.0f, 20.0f}, {20.0f, 0.5f}, 0.0f}, {{0.0f, -20.0f}, {20.0f, 0.5f}, 0.0f}};
    // The circle covers y from 3 to 5 on the straight line to the badge, so running straight north
    // would step on it.
    const game::BotView::Area trap{{0.0f, 4.0f}, 1.0f};
    view.hazards = {trap};
    const glm::vec2 badge{0.0f, 8.0f};
    view.badges = {badge};
    const auto path =
        Walk(bot, view, 10.0, [&](const game::BotView& v) { return glm::distance(v.hero, badge) < 0.5f; });
    EXPECT_LT(glm::distance(view.hero, badge), 0.5f);
    for (const glm::vec2& at : path)
    {
        ASSERT_GT(glm::distance(at, trap.at), trap.radius)
            << "stepped on the trap at " << at.x << ", " << at.y;
    }
}

TEST(MatchBotTest, AnswersAnOfferOnlyOnceItIsFullyShownWithTheAbilityItLikes)
{
    game::MatchBot bot;
    bot.abilityTaste = {"Vitality", "Sharp Edge"};
    game::BotView view = Field();
    view.offerNames[0] = "Scholar";
    // The liked ability sits behind the second button, so taking the first one offered would fail
    // here.
    view.offerNames[1] = "Vitality";
    view.offerButtons[0] = "Canvas/AbilityPanel/Choice1";
    view.offerButtons[1] = "Canvas/AbilityPanel/Choice2";

    view.offerAlpha = 0.6f; // still fading in: a click would be ignored
    EXPECT_EQ(bot.Decide(view).click, "");
    view.time += 1.0;
    view.offerAlpha = 1.0f;
    EXPECT_EQ(bot.Decide(view).click, "Canvas/AbilityPanel/Choice2");

    // Neither liked: the first button.
    game::MatchBot other;
    other.abilityTaste = {"Evasion"};
    EXPECT_EQ(other.Decide(view).click, "Canvas/AbilityPanel/Choice1");
}

TEST(MatchBotTest, ClosesThePanelInTheWayBeforeAnythingElse)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.closeButtons = {"Canvas/TutorialMove(Clone)/Close"};
    // The offer is fully shown with a liked ability on both sides, so there is a click to make if
    // the close button did not come first.
    view.offerAlpha = 1.0f;
    view.offerNames[0] = view.offerNames[1] = "Vitality";
    view.offerButtons[0] = view.offerButtons[1] = "Canvas/AbilityPanel/Choice1";
    EXPECT_EQ(bot.Decide(view).click, "Canvas/TutorialMove(Clone)/Close");
}

TEST(MatchBotTest, LowOnHealthItHealsRatherThanHuntsAndStaysInASpringUntilMended)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.badges = {{3.0f, 0.0f}};
    const game::BotView::Area spring{{-6.0f, 0.0f}, 1.4f};
    view.springs = {spring};

    // The badge is 3 units off and the spring 6, on opposite sides, so the direction also shows
    // that health outweighs the shorter way.
    view.heroHealth = 0.3f;
    game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "heal");
    EXPECT_GT(Along(action, view.hero, spring.at), 0.99f);

    // In the spring it stands, and keeps standing while half mended.
    view.hero = spring.at + glm::vec2(0.3f, 0.0f);
    view.time += 1.0;
    action = bot.Decide(view);
    EXPECT_EQ(action.intent, "heal");
    EXPECT_EQ(action.stick, glm::vec2(0.0f));
    // This rests on the same bot having begun to heal at 0.3. Together with the next step it pins
    // the point of leaving above 0.6 and no higher than 0.85.
    view.heroHealth = 0.6f;
    view.time += 1.0;
    EXPECT_EQ(bot.Decide(view).intent, "heal");

    // Mended: back to the badge.
    view.heroHealth = 0.85f;
    view.time += 1.0;
    EXPECT_EQ(bot.Decide(view).intent, "badge");
}

TEST(MatchBotTest, LowOnHealthTakesTheNearerOfAPotionAndASpring)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.heroHealth = 0.2f;
    view.springs = {{{10.0f, 0.0f}, 1.4f}};
    // The potion is 4 units off and the spring 10, at a right angle, so heading for the spring
    // would give about 0 below.
    view.potions = {{0.0f, -4.0f}};
    const game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "heal");
    EXPECT_GT(Along(action, view.hero, {0.0f, -4.0f}), 0.99f);
}

TEST(MatchBotTest, LowOnHealthWithNothingToHealAtItRunsFromTheEnemy)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.heroHealth = 0.2f;
    view.enemies = {{{2.0f, 1.0f}, 1.0f}};
    const game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "flee");
    // The points are given from enemy to hero, so a positive result means running away. The bound
    // of 0.9 leaves about 26 degrees for choosing a way out.
    EXPECT_GT(Along(action, view.enemies[0].at, view.hero), 0.9f);
}

TEST(MatchBotTest, FightsWhatComesCloseByItsReach)
{
    struct Case
    {
        const char* name;
        float reach;
        glm::vec2 enemy;
        float expectedAlong; // the stick along the way to the enemy: 1 closes in, 0 stands, -1 backs off
    };
    // With a reach of 7 the bot backs off at 2 units and stands at 5, so the distance it keeps
    // lies between them; with a reach of 2.2 it stands even at 1 unit.
    const Case cases[] = {
        {"short reach closes in", 2.2f, {0.0f, 3.0f}, 1.0f},
        {"short reach in reach stands", 2.2f, {0.0f, 1.0f}, 0.0f},
        {"long reach backs off from one too near", 7.0f, {0.0f, 2.0f}, -1.0f},
        {"long reach holds one inside its ring", 7.0f, {0.0f, 5.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        game::MatchBot bot;
        game::BotView view = Field();
        view.attackRadius = c.reach;
        // The badge lies opposite the enemies, so backing off looks the same as running for it.
        // The check on the intent tells the two apart.
        view.badges = {{0.0f, -10.0f}};
        view.enemies = {{c.enemy, 1.0f}};
        const game::MatchBot::Action action = bot.Decide(view);
        EXPECT_EQ(action.intent, "fight") << c.name;
        EXPECT_NEAR(glm::dot(action.stick, glm::normalize(c.enemy - view.hero)), c.expectedAlong, 0.05f)
            << c.name;
    }
}

TEST(MatchBotTest, AHitMakesItTurnOnAnEnemyFurtherOff)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.badges = {{0.0f, -10.0f}};
    view.enemies = {{{0.0f, 6.0f}, 1.0f}}; // an archer's distance: not close enough to count by itself
    // This first decision also shows the bot full health; the drop to 0.9 below counts as a hit
    // only against that.
    EXPECT_EQ(bot.Decide(view).intent, "badge");
    view.time += 0.1;
    view.heroHealth = 0.9f;
    EXPECT_EQ(bot.Decide(view).intent, "fight");
}

TEST(MatchBotTest, OpensAChestOnlyWithTheKeysItAsksForAndStandsStillThere)
{
    game::MatchBot bot;
    game::BotView view = Field();
    // As far off as the chest, so the keys decide between them and not the distance.
    view.badges = {{0.0f, -6.0f}};
    view.chests = {{{6.0f, 0.0f}, 1, 2}};

    view.keys = 1;
    EXPECT_EQ(bot.Decide(view).intent, "badge") << "too few keys";

    view.keys = 2;
    view.time += 0.5;
    game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "chest");
    EXPECT_GT(Along(action, view.hero, {6.0f, 0.0f}), 0.99f);

    view.hero = {5.0f, 0.0f};
    view.time += 0.5;
    action = bot.Decide(view);
    EXPECT_EQ(action.intent, "open");
    EXPECT_EQ(action.stick, glm::vec2(0.0f)) << "any step starts the opening over";
}

TEST(MatchBotTest, TakesANearKeyFirstOnlyWhileAChestWantsKeys)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.badges = {{0.0f, 10.0f}};
    view.keyPickups = {{2.0f, 0.0f}};
    view.chests = {{{-15.0f, 0.0f}, 0, 1}};
    EXPECT_EQ(bot.Decide(view).intent, "key");

    // A new bot, so nothing carries over from the chest shown above. The key is still in view, and
    // still it is passed over.
    game::MatchBot noChest;
    view.chests.clear();
    EXPECT_EQ(noChest.Decide(view).intent, "badge");
}

TEST(MatchBotTest, RemembersABadgeOffTheScreenUntilItLooksThereAgain)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.screen.known = true;
    view.screen.halfWidth = 4.0f;
    view.screen.halfHeight = 4.0f;
    view.screen.origin = {0.0f, 0.0f};
    view.badges = {{3.0f, 3.0f}};
    EXPECT_EQ(bot.Decide(view).intent, "badge");

    // The screen has moved away: the badge is out of sight but still there to go for.
    view.screen.origin = {-10.0f, 0.0f};
    // An empty list alone must not make the bot forget: the badge's place is off the screen now,
    // so its absence tells nothing.
    view.badges.clear();
    view.time += 0.5;
    game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "badge");
    EXPECT_GT(Along(action, view.hero, {3.0f, 3.0f}), 0.99f);

    // Back in sight and gone (someone took it): forgotten.
    view.screen.origin = {0.0f, 0.0f};
    view.time += 0.5;
    EXPECT_NE(bot.Decide(view).intent, "badge");
}

TEST(MatchBotTest, ADeadHeroPushesNothing)
{
    game::MatchBot bot;
    game::BotView view = Field();
    view.badges = {{3.0f, 0.0f}};
    view.heroHealth = 0.0f;
    EXPECT_EQ(bot.Decide(view).stick, glm::vec2(0.0f));
}

// The bot deciding every tick for `seconds`, the hero running as its stick says; its last action.
game::MatchBot::Action Hold(game::MatchBot& bot, game::BotView& view, double seconds)
{
    game::MatchBot::Action action;
    // Repeated adding of 0.05 is not exact in a double, so the sum can end a hair below `seconds`.
    // The small margin keeps that from running one tick too many: 0.5 seconds is ten decisions.
    for (double t = 0.0; t < seconds - 1e-9; t += Tick)
    {
        action = bot.Decide(view);
        // The hero moves after the last decision too, so the returned action was chosen one step
        // before the position the caller then finds in the view.
        view.hero += action.stick * HeroSpeed * static_cast<float>(Tick);
        view.time += Tick;
    }
    return action;
}

game::MatchBot Novice(uint64_t seed = 1)
{
    // The default seed is fixed, so the wobble is the same in every run.
    return game::MatchBot(game::BotSkill::Novice(), seed);
}

TEST(MatchBotNoviceTest, AnswersWhatItSawAQuarterSecondLate)
{
    game::MatchBot bot = Novice();
    game::BotView view = Field();
    view.badges = {{6.0f, 0.0f}};
    // The least Along can be for a full stick turned by the whole noise, less a little for
    // rounding. A noise of 0.2 radians, for example, would give 0.980 - 0.001 = 0.979.
    const float wobble = std::cos(game::BotSkill::Novice().steerNoise) - 1e-3f;
    // It has seen the badge and not yet moved.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(bot.Decide(view).stick, glm::vec2(0.0f)) << "at " << view.time;
        view.time += Tick;
    }
    game::MatchBot::Action action = bot.Decide(view);
    EXPECT_EQ(action.intent, "badge") << "at " << view.time;
    EXPECT_GT(Along(action, view.hero, {6.0f, 0.0f}), wobble);

    // The badge is taken and another shows in the west: it keeps running east for a quarter second.
    view.time += Tick;
    // The swap is first shown at 0.30 seconds, so the five decisions up to 0.50 still go east and
    // the one at 0.55 turns west. The hero is not moved in this test, which keeps both directions
    // fixed.
    view.badges = {{-6.0f, 0.0f}};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_GT(Along(bot.Decide(view), view.hero, {6.0f, 0.0f}), wobble) << "at " << view.time;
        view.time += Tick;
    }
    EXPECT_GT(Along(bot.Decide(view), view.hero, {-6.0f, 0.0f}), wobble) << "at " << view.time;
}

TEST(MatchBotNoviceTest, TakesTheFirstAbilityOffered)
{
    game::BotView view = Field();
    view.offerAlpha = 1.0f;
    view.offerNames[0] = "Scholar";
    view.offerNames[1] = "Vitality"; // the skilled bot's favourite
    view.offerButtons[0] = "Canvas/AbilityPanel/Choice1";
    view.offerButtons[1] = "Canvas/AbilityPanel/Choice2";
    game::MatchBot bot = Novice();
    std::vector<std::string> clicks;
    // Eight ticks reach 0.35 seconds, past the novice's delay. The offer stays up throughout, so
    // the comparison below also requires that it is clicked just once.
    for (int i = 0; i < 8; ++i)
    {
        const game::MatchBot::Action action = bot.Decide(view);
        if (!action.click.empty())
        {
            clicks.push_back(action.click);
        }
        view.time += Tick;
    }
    EXPECT_EQ(clicks, std::vector<std::string>{"Canvas/AbilityPanel/Choice1"});
}

TEST(MatchBotNoviceTest, GoesOnlyByWhatIsOnTheScreen)
{
    game::BotView view = Field();
    view.screen.known = true;
    view.screen.halfWidth = 4.0f;
    view.screen.halfHeight = 4.0f;
    view.badges = {{3.0f, 3.0f}};
    game::MatchBot bot = Novice();
    EXPECT_EQ(Hold(bot, view, 0.5).intent, "badge");

    // Out of sight, and it is still there: the skilled bot would go on for it.
    view.screen.origin = {-10.0f, 0.0f};
    view.badges.clear();
    // Half a second is twice the delay, so the last action answers the view without the badge and
    // not the older one.
    EXPECT_NE(Hold(bot, view, 0.5).intent, "badge");
}

TEST(MatchBotNoviceTest, HealsOnlyAtASpringItHasComeAcross)
{
    game::BotView view = Field();
    view.screen.known = true;
    view.screen.halfWidth = 4.0f;
    view.screen.halfHeight = 4.0f;
    view.heroHealth = 0.2f;
    const game::BotView::Area spring{{-9.0f, 0.0f}, 1.4f}; // the land: always in the view
    view.springs = {spring};
    view.enemies = {{{2.0f, 1.0f}, 1.0f}};

    game::MatchBot skilled;
    EXPECT_EQ(skilled.Decide(view).intent, "heal");

    // All the bots here share one view, so the hero runs on from wherever the one before left it,
    // and the direction at the end is measured from there.
    game::MatchBot never = Novice();
    EXPECT_EQ(Hold(never, view, 0.5).intent, "flee") << "a spring it has never seen";

    // One that passed over the screen earlier is known from then on.
    game::MatchBot met = Novice();
    // Only the screen goes to the spring; the hero stays away, so it is sight and not touch that
    // teaches the bot.
    view.screen.origin = spring.at;
    Hold(met, view, 0.5);
    view.screen.origin = {0.0f, 0.0f};
    const game::MatchBot::Action action = Hold(met, view, 0.5);
    EXPECT_EQ(action.intent, "heal");
    EXPECT_GT(Along(action, view.hero, spring.at), std::cos(game::BotSkill::Novice().steerNoise) - 1e-3f);
}

TEST(MatchBotNoviceTest, ItsWobblesFollowFromItsSeedAndStayWithinItsNoise)
{
    // Each call makes its own bot and view, so two runs can differ only by their seed.
    const auto sticks = [](uint64_t seed)
    {
        game::MatchBot bot(game::BotSkill::Novice(), seed);
        game::BotView view = Field();
        // A hundred ticks cover at most 25 units, so the badge is not reached and the bot keeps
        // running. From so far off, a small drift to the side hardly turns the direction to it.
        view.badges = {{60.0f, 0.0f}};
        std::vector<glm::vec2> out;
        for (int i = 0; i < 100; ++i)
        {
            out.push_back(bot.Decide(view).stick);
            view.hero += out.back() * HeroSpeed * static_cast<float>(Tick);
            view.time += Tick;
        }
        return out;
    };
    const std::vector<glm::vec2> first = sticks(5);
    EXPECT_EQ(first, sticks(5));
    EXPECT_NE(first, sticks(6));
    float widest = 0.0f;
    // The first five sticks are zero while the novice has yet to react, and would fail the check
    // on length.
    for (size_t i = 5; i < first.size(); ++i)
    {
        ASSERT_NEAR(glm::length(first[i]), 1.0f, 1e-4f) << "tick " << i;
        // The angle between the stick and due east, where the badge lies from the start; the
        // absolute value counts a wobble to either side alike.
        widest = std::max(widest, std::abs(std::atan2(first[i].y, first[i].x)));
    }
    EXPECT_LE(widest, game::BotSkill::Novice().steerNoise + 1e-4f);
    EXPECT_GT(widest, 0.0f) << "a novice's hand wobbles";
}

} // namespace
