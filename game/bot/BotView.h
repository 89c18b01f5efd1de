#pragma once
// What the bot sees of a match on one frame: the things drawn on the field where they stand, the
// bars and labels on screen, and the buttons it could press. It is all a player has to go on, so
// the bot decides from this record alone and tests hand it small made-up ones.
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
        int held = 0;  // the label's "held/asked"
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

    double time = 0.0; // seconds of game time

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
