#pragma once
// What the bot sees of a match on one frame: the things drawn on the screen where they stand, the
// bars and labels, and the buttons it could press; and the lie of the land (walls, stones, traps,
// pits, springs), which a player learns in a match or two. It is all a player has to go on, so the
// bot decides from this record alone and tests hand it small made-up ones.
//
// Positions are on the ground plane: x east, y north (the world's z). Health is the fraction the
// bar shows, 0 to 1.
#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace game
{

struct BotView
{
    struct Enemy
    {
        glm::vec2 at{0.0f};
        float health = 1.0f;
    };
    struct Chest
    {
        glm::vec2 at{0.0f};
        int held = 0; // the label's "held/asked"
        int asked = 0;
    };
    // A solid block drawn on the field (a wall, a ruin, a pillar): a rectangle turned by `angle`
    // radians about the vertical, `halfSize` along its own axes.
    struct Obstacle
    {
        glm::vec2 centre{0.0f};
        glm::vec2 halfSize{0.0f};
        float angle = 0.0f;
    };
    // A place that hurts (a trap plate, a fire pit) or heals (a spring).
    struct Area
    {
        glm::vec2 at{0.0f};
        float radius = 0.0f;
    };

    // The part of the ground the screen shows: ground points q with |dot(q - origin, right)| up to
    // halfWidth and |dot(q - origin, up)| up to halfHeight (`up` is the screen's up laid on the
    // ground, shortened by the camera's tilt). Unknown: the whole field is taken as seen.
    struct Screen
    {
        bool known = false;
        glm::vec2 origin{0.0f};
        glm::vec2 right{1.0f, 0.0f};
        glm::vec2 up{0.0f, 1.0f};
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;

        // `margin` widens the rectangle (negative: only well inside it).
        bool Shows(glm::vec2 q, float margin = 0.0f) const
        {
            if (!known)
            {
                return true;
            }
            const glm::vec2 d = q - origin;
            const float x = d.x * right.x + d.y * right.y;
            const float y = d.x * up.x + d.y * up.y;
            return (x < 0 ? -x : x) <= halfWidth + margin && (y < 0 ? -y : y) <= halfHeight + margin;
        }
    };

    double time = 0.0; // seconds of game time
    Screen screen;

    bool hasHero = false;
    glm::vec2 hero{0.0f};
    float heroHealth = 1.0f;
    float attackRadius = 0.0f; // the ring drawn at the hero's feet

    int keys = 0; // the key label

    std::vector<glm::vec2> badges;
    std::vector<glm::vec2> keyPickups;
    std::vector<glm::vec2> potions;
    std::vector<Area> springs;
    std::vector<Area> hazards;
    std::vector<Enemy> enemies;
    std::vector<Chest> chests; // locked ones: an opened chest hides its label
    std::vector<Obstacle> obstacles;

    // The level-up offer: how opaque the panel is, its two names and the paths of its buttons.
    float offerAlpha = 0.0f;
    std::string offerNames[2];
    std::string offerButtons[2];

    // Buttons of panels in the way of play (the tutorial's "Got it").
    std::vector<std::string> closeButtons;
};

} // namespace game
