/*
 * Turns one frame's view into a stick direction and at most one click. Decide drives it: Choose
 * merges the view with memory, settles the click, then walks down a fixed ranking of goals and
 * lets the first that applies set the stick. The movement helpers share a cached path step and the
 * sidestep state, so they depend on the navigator having been fed earlier in the same call. Decide
 * then bends the stick by the steering error and, for a bot with a reaction delay, sends the
 * result through a queue. Timers compare against view.time, not a clock of their own.
 */
#include "game/bot/MatchBot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game
{

namespace
{

constexpr double ReplanPeriod = 0.2;     // seconds a planned step is kept for the same goal
constexpr double StuckCheckPeriod = 1.0; // seconds between checks that the hero moves
constexpr float StuckDistance = 0.3f;    // moved less than this in a check: caught
// Half of StuckCheckPeriod, so a sidestep ends well before the next check and the hero gets normal
// steering in between.
constexpr double SidestepTime = 0.5;
constexpr double HurtMemory = 1.5;         // seconds a hit keeps the bot ready to fight back
constexpr float ChestStandDistance = 1.5f; // inside the chest's area, clear of its body
// Seconds before an offer still on show is pressed again, rather than on each frame.
constexpr double OfferClickPeriod = 0.5;

// With no points the distance stays at the float maximum, so callers can compare distances without
// testing the optional first. On a tie the earlier point wins.
std::optional<glm::vec2> Nearest(glm::vec2 from, const std::vector<glm::vec2>& points, float& distance)
{
    std::optional<glm::vec2> best;
    distance = std::numeric_limits<float>::max();
    for (const glm::vec2& point : points)
    {
        const float d = glm::distance(from, point);
        if (d < distance)
        {
            distance = d;
            best = point;
        }
    }
    return best;
}

constexpr float SamePlace = 0.6f; // a thing seen this close to a remembered one is that one

bool Near(glm::vec2 a, glm::vec2 b)
{
    return glm::distance(a, b) < SamePlace;
}

// Forgets what should be in sight and is not there; adds what is new.
template <class T, class At>
void Fold(const BotView::Screen& screen, std::vector<T>& memory, const std::vector<T>& seen, At at)
{
    // Something remembered outside the tested part of the screen is kept, since its absence from
    // the seen list proves nothing there.
    std::erase_if(memory,
                  [&](const T& remembered)
                  {
                      return screen.Shows(at(remembered), -0.5f) &&
                             std::none_of(seen.begin(), seen.end(),
                                          [&](const T& s) { return Near(at(s), at(remembered)); });
                  });
    for (const T& s : seen)
    {
        // A match is overwritten, not skipped, so a chest's newer data replaces the old. Two seen
        // things closer together than SamePlace end up as one entry.
        auto same =
            std::find_if(memory.begin(), memory.end(), [&](const T& m) { return Near(at(m), at(s)); });
        if (same == memory.end())
        {
            memory.push_back(s);
        }
        else
        {
            *same = s;
        }
    }
}

// Gives a unit vector, or exactly zero when the points all but coincide, which avoids dividing by
// zero. Flee relies on that exact zero.
glm::vec2 Direction(glm::vec2 from, glm::vec2 to)
{
    const glm::vec2 d = to - from;
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : glm::vec2(0.0f);
}

} // namespace

MatchBot::MatchBot(BotSkill skill, uint64_t seed) : skill_(skill), random_(seed)
{
}

// Taste is the outer loop, so rank beats button order: offered Evasion and Vitality, it takes
// Vitality from the second button. A liked name whose button path is empty is passed over.
std::string MatchBot::ChooseOffer(const BotView& view)
{
    if (!skill_.choosy)
    {
        return view.offerButtons[0];
    }
    for (const std::string& liked : abilityTaste)
    {
        for (int i = 0; i < 2; ++i)
        {
            if (view.offerNames[i] == liked && !view.offerButtons[i].empty())
            {
                return view.offerButtons[i];
            }
        }
    }
    return view.offerButtons[0];
}

void MatchBot::Remember(BotView& view)
{
    if (!skill_.remembers)
    {
        // Only what is on the screen now, and of the land only the springs and traps it has met.
        for (auto [seen, met] :
             {std::pair{&view.springs, &springsMet_}, std::pair{&view.hazards, &hazardsMet_}})
        {
            // An area joins the met list once it shows on screen, and the view's list is then
            // replaced by the met one. As this runs before the navigator is fed, the bot plans no
            // way around traps it has not met.
            for (const BotView::Area& area : *seen)
            {
                const bool known = std::any_of(met->begin(), met->end(),
                                               [&](const BotView::Area& m) { return Near(m.at, area.at); });
                if (!known && view.screen.Shows(area.at, area.radius))
                {
                    met->push_back(area);
                }
            }
            *seen = *met;
        }
    }
    const auto point = [](const glm::vec2& p) { return p; };
    // Emptying the lists before folding leaves just this frame's sightings in them.
    if (!skill_.remembers)
    {
        badges_.clear();
        keys_.clear();
        potions_.clear();
        chests_.clear();
    }
    Fold(view.screen, badges_, view.badges, point);
    Fold(view.screen, keys_, view.keyPickups, point);
    Fold(view.screen, potions_, view.potions, point);
    Fold(view.screen, chests_, view.chests, [](const BotView::Chest& c) { return c.at; });
    view.badges = badges_;
    view.keyPickups = keys_;
    view.potions = potions_;
    view.chests = chests_;

    // The grid is laid once, over the box around the block centres, and kept from then on. With x
    // from 0 to 20 and patches of 6, the centres fall at 3, 9 and 15. patchSize must be above
    // zero, or the loops would not advance.
    if (patches_.empty() && !view.obstacles.empty())
    {
        glm::vec2 low(std::numeric_limits<float>::max());
        glm::vec2 high(std::numeric_limits<float>::lowest());
        for (const BotView::Obstacle& block : view.obstacles)
        {
            low = glm::min(low, block.centre);
            high = glm::max(high, block.centre);
        }
        for (float y = low.y + patchSize / 2.0f; y < high.y; y += patchSize)
        {
            for (float x = low.x + patchSize / 2.0f; x < high.x; x += patchSize)
            {
                patches_.push_back({{x, y}});
            }
        }
    }
    for (Patch& patch : patches_)
    {
        if (view.screen.Shows(patch.centre, -1.0f))
        {
            patch.seen = view.time;
        }
    }
}

void MatchBot::Explore(const BotView& view, Action& action)
{
    // Remember has already stamped visible patches with this same view.time, so a fresh stamp on
    // the target means it has come into sight. Until then the target is kept, which stops the bot
    // wavering between patches.
    if (exploring_ >= 0 && patches_[static_cast<size_t>(exploring_)].seen >= view.time - 0.01)
    {
        exploring_ = -1; // reached: it is in sight
    }
    if (exploring_ < 0)
    {
        double oldest = std::numeric_limits<double>::max();
        float nearest = std::numeric_limits<float>::max();
        for (size_t i = 0; i < patches_.size(); ++i)
        {
            const Patch& patch = patches_[i];
            if (!navigator_.IsOpen(patch.centre))
            {
                continue;
            }
            const float d = glm::distance(view.hero, patch.centre);
            // A patch unseen for over a second longer wins outright; within a second, the nearer
            // one wins. With the best so far seen at 10 and 12 away, one seen at 10.5 and 5 away
            // replaces it. Patches not yet seen share one very old stamp, so the nearest of them
            // is taken.
            if (patch.seen < oldest - 1.0 || (patch.seen < oldest + 1.0 && d < nearest))
            {
                oldest = patch.seen;
                nearest = d;
                exploring_ = static_cast<int>(i);
            }
        }
    }
    if (exploring_ >= 0)
    {
        action.intent = "explore";
        MoveTo(view, patches_[static_cast<size_t>(exploring_)].centre, action);
    }
}

MatchBot::Action MatchBot::Decide(BotView view)
{
    const double now = view.time;
    // Has to come before Choose, because Fight is given a target shifted by aimError_.
    if (skill_.Noisy())
    {
        Wobble(now);
    }
    Action chosen = Choose(view);
    // A plain rotation, so the push keeps its strength: an error of 0.1 turns (1, 0) into about
    // (0.995, 0.1). A zero stick stays zero.
    if (steerError_ != 0.0f && chosen.stick != glm::vec2(0.0f))
    {
        const float c = std::cos(steerError_);
        const float s = std::sin(steerError_);
        chosen.stick = {chosen.stick.x * c - chosen.stick.y * s, chosen.stick.x * s + chosen.stick.y * c};
    }
    if (skill_.reactionDelay <= 0.0)
    {
        return chosen;
    }
    return Late(now, std::move(chosen));
}

// Errors are held for a whole noisePeriod, so the bot drifts off course steadily instead of
// trembling each frame.
void MatchBot::Wobble(double now)
{
    if (now - wobbledAt_ < skill_.noisePeriod)
    {
        return;
    }
    wobbledAt_ = now;
    // The number and order of these draws are part of a replay: steering, then aim x, then aim y.
    steerError_ = random_.Range(-skill_.steerNoise, skill_.steerNoise);
    aimError_ = {random_.Range(-skill_.aimNoise, skill_.aimNoise),
                 random_.Range(-skill_.aimNoise, skill_.aimNoise)};
}

MatchBot::Action MatchBot::Late(double now, Action chosen)
{
    pending_.emplace_back(now, std::move(chosen));
    Action due;
    due.intent = "idle";
    due.stick = heldStick_;
    std::string click;
    // A little slack, so a choice made exactly a reaction ago counts as due in spite of rounding.
    while (!pending_.empty() && pending_.front().first <= now - skill_.reactionDelay + 1e-6)
    {
        // After a long frame several choices can be due; the newest gives the stick and intent.
        // With a delay of 0.25, choices from 1.00 and 1.02 are both due at 1.30: the stick comes
        // from 1.02, and a click made at 1.00 survives if 1.02 has none. Of two clicks, the later
        // is kept.
        due = std::move(pending_.front().second);
        if (!due.click.empty())
        {
            click = due.click;
        }
        pending_.pop_front();
    }
    // A press passed over for a later choice is still made: the hand was on its way.
    due.click = click;
    // Repeated on frames when nothing is due. The click is not held, so a press goes out once.
    heldStick_ = due.stick;
    return due;
}

// Healing outranks fighting, then come chests, pickups and exploring. The click is settled first
// and stays in the action whichever branch returns, so the bot can press and move on the same
// frame.
MatchBot::Action MatchBot::Choose(BotView& view)
{
    Remember(view);
    Action action;
    action.intent = "idle";

    if (!view.closeButtons.empty())
    {
        action.click = view.closeButtons.front();
    }
    else if (view.offerAlpha >= 0.99f && !view.offerNames[0].empty() && !view.offerNames[1].empty() &&
             view.time - lastOfferClick_ >= OfferClickPeriod)
    {
        action.click = ChooseOffer(view);
        lastOfferClick_ = view.time;
    }
    // Without a living hero the health state is reset, so healing does not carry over to the next
    // one. The click still goes out.
    if (!view.hasHero || view.heroHealth <= 0.0f)
    {
        lastHealth_ = 1.0f;
        healing_ = false;
        return action;
    }

    // Must precede the goals below: MoveTo, Flee and Explore all query the navigator.
    navigator_.See(view.obstacles, view.hazards);
    if (view.heroHealth < lastHealth_ - 1e-4f)
    {
        lastHurt_ = view.time;
    }
    lastHealth_ = view.heroHealth;
    // Two thresholds keep it from flickering: with the defaults, 0.3 starts healing, 0.6 leaves it
    // going and 0.8 ends it.
    if (view.heroHealth < healBelow)
    {
        healing_ = true;
    }
    else if (view.heroHealth >= healedAbove)
    {
        healing_ = false;
    }

    const float reach = view.attackRadius > 0.0f ? view.attackRadius : 2.0f;
    std::optional<glm::vec2> enemy;
    float enemyDistance = std::numeric_limits<float>::max();
    for (const BotView::Enemy& seen : view.enemies)
    {
        const float d = glm::distance(view.hero, seen.at);
        if (d < enemyDistance)
        {
            enemyDistance = d;
            enemy = seen.at;
        }
    }

    if (healing_)
    {
        float potionDistance = 0.0f;
        const std::optional<glm::vec2> potion = Nearest(view.hero, view.potions, potionDistance);
        const BotView::Area* spring = nullptr;
        float springDistance = std::numeric_limits<float>::max();
        for (const BotView::Area& seen : view.springs)
        {
            const float d = glm::distance(view.hero, seen.at);
            if (d < springDistance)
            {
                springDistance = d;
                spring = &seen;
            }
        }
        action.intent = "heal";
        // With no potion known, potionDistance is the float maximum, so any spring wins.
        if (spring && springDistance <= potionDistance)
        {
            // Returning before Unstick matters: the hero stands still here and a sidestep could
            // carry it out.
            if (springDistance < spring->radius * 0.6f)
            {
                return action; // stand in the spring
            }
            MoveTo(view, spring->at, action);
        }
        else if (potion)
        {
            MoveTo(view, *potion, action);
        }
        else if (enemy)
        {
            action.intent = "flee";
            Flee(view, *enemy, action);
        }
        Unstick(view, action);
        return action;
    }

    const float engage = std::max(reach + 1.0f, meleeReach);
    const float watch = std::max(reach + 2.0f, 8.0f);
    // A reach of 2 engages within 3.5 and, for HurtMemory after a hit, within 8; a reach of 7
    // gives 8 and 9. Distances use the enemy's true position; the aim error only shifts where
    // Fight steers.
    if (enemy && (enemyDistance <= engage || (view.time - lastHurt_ <= HurtMemory && enemyDistance <= watch)))
    {
        action.intent = "fight";
        Fight(view, *enemy + aimError_, action);
        Unstick(view, action);
        return action;
    }

    const BotView::Chest* chest = nullptr;
    float chestDistance = std::numeric_limits<float>::max();
    int keysWanted = 0;
    for (const BotView::Chest& seen : view.chests)
    {
        // Each chest is measured against the full key count: holding 1, chests asking 1 and 3 add
        // 0 and 2. Only whether the sum is above zero matters below.
        keysWanted += std::max(0, seen.asked - view.keys);
        const float d = glm::distance(view.hero, seen.at);
        if (view.keys >= seen.asked && d < chestDistance)
        {
            chestDistance = d;
            chest = &seen;
        }
    }
    if (chest)
    {
        if (chestDistance <= ChestStandDistance)
        {
            action.intent = "open";
            return action; // any step would start the opening over
        }
        action.intent = "chest";
        MoveTo(view, chest->at, action);
        Unstick(view, action);
        return action;
    }

    float badgeDistance = 0.0f;
    float keyDistance = 0.0f;
    const std::optional<glm::vec2> badge = Nearest(view.hero, view.badges, badgeDistance);
    const std::optional<glm::vec2> key = Nearest(view.hero, view.keyPickups, keyDistance);
    // A key goes first when it is less than half as far as the badge: 4 against 10 does, 6 against
    // 10 does not.
    if (key && keysWanted > 0 && (!badge || keyDistance * 2.0f < badgeDistance))
    {
        action.intent = "key";
        MoveTo(view, *key, action);
    }
    else if (badge)
    {
        action.intent = "badge";
        MoveTo(view, *badge, action);
    }
    else if (key && keysWanted > 0)
    {
        action.intent = "key";
        MoveTo(view, *key, action);
    }
    else
    {
        Explore(view, action);
    }
    Unstick(view, action);
    return action;
}

// Sets only the stick. The gap between backing off and closing in stops the hero flipping between
// them: a reach of 8 retreats under 3.6, advances beyond 6.8 and stands in between.
void MatchBot::Fight(const BotView& view, glm::vec2 enemy, Action& action)
{
    const float reach = view.attackRadius > 0.0f ? view.attackRadius : 2.0f;
    const float d = glm::distance(view.hero, enemy);
    if (reach < meleeReach)
    {
        if (d > reach * 0.6f)
        {
            MoveTo(view, enemy, action);
        }
        return;
    }
    if (d < reach * 0.45f)
    {
        Flee(view, enemy, action);
    }
    else if (d > reach * 0.85f)
    {
        MoveTo(view, enemy, action);
    }
}

void MatchBot::MoveTo(const BotView& view, glm::vec2 goal, Action& action)
{
    if (glm::distance(view.hero, goal) < 0.1f)
    {
        return;
    }
    const bool sameGoal = hasPlan_ && glm::distance(goal, plannedGoal_) < 0.5f;
    // Goal drift is measured from the goal last planned for, so small moves add up to a replan.
    // Coming close to the step also replans, or the hero would hover around it.
    if (!sameGoal || view.time - plannedAt_ >= ReplanPeriod || glm::distance(view.hero, plannedStep_) < 0.3f)
    {
        const std::optional<glm::vec2> step = navigator_.NextStep(view.hero, goal);
        hasPlan_ = step.has_value();
        plannedGoal_ = goal;
        plannedStep_ = step.value_or(goal);
        plannedAt_ = view.time;
    }
    // Recomputed from the hero's current position on each call, even when the step is cached.
    // Without a path it heads straight for the goal.
    action.stick = Direction(view.hero, hasPlan_ ? plannedStep_ : goal);
}

void MatchBot::Flee(const BotView& view, glm::vec2 from, Action& action)
{
    const glm::vec2 away = Direction(from, view.hero);
    // Standing right on the threat gives no direction to run, so a fixed one is used.
    if (away == glm::vec2(0.0f))
    {
        action.stick = {0.0f, 1.0f};
        return;
    }
    // Straight away when it is open; else along whichever side is.
    const glm::vec2 side{-away.y, away.x};
    for (const glm::vec2& choice :
         {away, glm::normalize(away + side), glm::normalize(away - side), side, -side})
    {
        // Only the point 1.5 ahead is tested. The choices run from straight away through the
        // diagonals to the sides, so none leads back towards the threat.
        if (navigator_.IsOpen(view.hero + choice * 1.5f))
        {
            action.stick = choice;
            return;
        }
    }
    action.stick = away;
}

// Call it after the stick is set: it judges that push and may replace it.
void MatchBot::Unstick(const BotView& view, Action& action)
{
    if (view.time < sidestepUntil_)
    {
        action.stick = sidestep_;
        return;
    }
    if (view.time - checkedTime_ < StuckCheckPeriod)
    {
        return;
    }
    // A hero that is not pushing at the moment of the check does not count as caught, however
    // little it moved.
    const bool caught =
        glm::length(action.stick) > 0.5f && glm::distance(view.hero, checkedAt_) < StuckDistance;
    checkedAt_ = view.hero;
    checkedTime_ = view.time;
    if (caught)
    {
        // The side alternates with each catch: pushing (1, 0), the first sidestep is (0, -1) and
        // the next (0, 1), so a blocked side is not tried twice running.
        sidestepSide_ = -sidestepSide_;
        sidestep_ = glm::vec2(-action.stick.y, action.stick.x) * sidestepSide_;
        sidestepUntil_ = view.time + SidestepTime;
        // Dropping the plan makes the next MoveTo ask for a new step instead of the one that got
        // it caught.
        hasPlan_ = false;
        action.stick = sidestep_;
    }
}

} // namespace game
