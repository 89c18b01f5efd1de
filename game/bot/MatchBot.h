#pragma once
// The bot's mind in a match: from what it sees on a frame (BotView) it chooses where to push the
// stick and what to press. Its habits, in order of need:
// - a panel in the way (the tutorial) is closed; a level-up offer, once fully shown (its buttons
//   only take clicks after it has faded in), is answered with the ability it likes best;
// - low on health it heads for the nearest potion or spring and stays in a spring until mended,
//   or runs from the nearest enemy when there is nothing to heal at;
// - an enemy close enough to be attacking (or any in sight just after a hit) is fought: a short
//   reach closes in and stands, a long one keeps the enemy inside its ring and steps back from
//   one that comes too near;
// - holding the keys a chest asks for, it goes there and stands still until it opens;
// - otherwise it runs for the nearest badge, taking a key first when one is much closer and a
//   chest still wants keys.
// It sees only what is on the screen, and remembers where it saw badges, keys, potions and chests
// until it looks there again and finds them gone. With nothing known to go for, it explores: the
// field is cut into patches, and it heads for the one it has had longest out of sight.
// The way is found around blocks and traps (BotNavigator). A hero that pushes but does not move
// (caught on a corner or in a crowd) sidesteps for a moment.
//
// All of that is the skilled bot; a BotSkill makes it a worse player (a novice). Its wobbles are
// drawn from a random source of its own, seeded by the run, so a run replays from its seed and the
// game's own draws are the same as without the bot.
#include "game/bot/BotNavigator.h"
#include "game/bot/BotSkill.h"
#include "game/bot/BotView.h"

#include "engine/core/Random.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace game
{

class MatchBot
{
  public:
    struct Action
    {
        glm::vec2 stick{0.0f};
        std::string click;  // a UI path to press this frame, or empty
        std::string intent; // what the move is for: heal, flee, fight, open, chest, badge, key, explore, idle
    };

    // Health fractions: below healBelow it goes to heal, and heals until healedAbove.
    float healBelow = 0.35f;
    float healedAbove = 0.8f;
    // Reaches shorter than this fight up close.
    float meleeReach = 3.5f;
    // Best-liked abilities first; an offer of two unlisted ones takes the first button.
    std::vector<std::string> abilityTaste = {"Vitality",    "Tough Skin", "Bloodthirst", "Sharp Edge",
                                             "Quick Hands", "Deadly Aim", "Evasion",     "Long Reach",
                                             "Swift Feet",  "Scholar"};

    // Sides of the patches the field is explored by.
    float patchSize = 6.0f;

    MatchBot() = default;
    MatchBot(BotSkill skill, uint64_t seed);

    // Takes the view by value: the frame's own view is moved in and worked on in place. A late
    // bot answers with what it chose a reaction's time ago, and holds its last stick until then.
    Action Decide(BotView view);

  private:
    struct Patch
    {
        glm::vec2 centre{0.0f};
        double seen = -1.0e9;
    };
    // Folds what is on the screen into what is remembered, and puts the remembered things in the
    // view in place of the seen ones.
    void Remember(BotView& view);
    Action Choose(BotView& view);
    void Wobble(double now);
    Action Late(double now, Action chosen);
    void Explore(const BotView& view, Action& action);

    std::string ChooseOffer(const BotView& view);
    void Fight(const BotView& view, glm::vec2 enemy, Action& action);
    void MoveTo(const BotView& view, glm::vec2 goal, Action& action);
    void Flee(const BotView& view, glm::vec2 from, Action& action);
    void Unstick(const BotView& view, Action& action);

    BotSkill skill_;
    engine::Random random_;
    double wobbledAt_ = -1000.0;
    float steerError_ = 0.0f; // radians
    glm::vec2 aimError_{0.0f};
    std::deque<std::pair<double, Action>> pending_; // chosen and not yet acted on, oldest first
    glm::vec2 heldStick_{0.0f};
    // What a forgetful bot has come across of the land: springs and traps do not move.
    std::vector<BotView::Area> springsMet_;
    std::vector<BotView::Area> hazardsMet_;

    BotNavigator navigator_;
    std::vector<glm::vec2> badges_;
    std::vector<glm::vec2> keys_;
    std::vector<glm::vec2> potions_;
    std::vector<BotView::Chest> chests_;
    std::vector<Patch> patches_;
    int exploring_ = -1;
    bool healing_ = false;
    float lastHealth_ = 1.0f;
    double lastHurt_ = -1000.0;
    double lastOfferClick_ = -1000.0;
    // The way: the step last planned, towards which goal, and when.
    glm::vec2 plannedGoal_{0.0f};
    glm::vec2 plannedStep_{0.0f};
    bool hasPlan_ = false;
    double plannedAt_ = -1000.0;
    // Caught: where the hero was at the last check, and a sidestep under way.
    glm::vec2 checkedAt_{0.0f};
    double checkedTime_ = 0.0;
    double sidestepUntil_ = -1000.0;
    glm::vec2 sidestep_{0.0f};
    float sidestepSide_ = 1.0f;
};

} // namespace game
