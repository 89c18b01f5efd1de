#pragma once
// Finds the bot a way across the field around what blocks it. The field is cut into square cells;
// a cell is closed when its centre lies within `clearance` of a block (so the hero's body passes
// the corners), and costs more when it lies on a hazard, so the way goes round traps unless
// there is no other. The search is A* over the eight neighbours; the step handed back is the
// farthest point of the way that can be run to in a straight line.
//
// The grid is built from the blocks once and rebuilt only when they change: the field's walls and
// stones do not move during a match.
#include "game/bot/BotView.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace game
{

class BotNavigator
{
  public:
    float cellSize = 0.5f;
    float clearance = 0.55f;
    float hazardCost = 12.0f; // extra cost of a cell on a hazard, in cells of walking

    // Rebuilds the grid when the blocks or hazards differ from the last call's.
    void See(const std::vector<BotView::Obstacle>& obstacles, const std::vector<BotView::Area>& hazards);

    // The point to run to next on the way from `from` to `to`: `to` itself when the way is
    // straight and clear, nothing when no way is open. A goal inside a block is taken as the open
    // cell nearest to it on the side of `from`.
    std::optional<glm::vec2> NextStep(glm::vec2 from, glm::vec2 to);

    // The length of the way, or nothing when there is none.
    std::optional<float> PathLength(glm::vec2 from, glm::vec2 to);

    bool IsOpen(glm::vec2 at) const;

  private:
    struct Cell
    {
        int x = 0;
        int y = 0;
    };
    bool Search(glm::vec2 from, glm::vec2 to);
    std::optional<Cell> CellAt(glm::vec2 at) const;
    std::optional<Cell> NearestOpen(Cell cell, glm::vec2 towards) const;
    glm::vec2 Centre(Cell cell) const;
    bool Open(int x, int y) const;
    bool StraightRun(glm::vec2 from, glm::vec2 to) const;
    int Index(int x, int y) const { return y * width_ + x; }

    std::vector<BotView::Obstacle> obstacles_;
    std::vector<BotView::Area> hazards_;
    glm::vec2 origin_{0.0f};
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> blocked_;
    std::vector<float> extra_;
    std::vector<glm::vec2> path_; // the last way found, from the start to the goal

    // A search's working state, kept between searches so that a search touches only the cells it
    // reaches: a cell's cost and parent hold for this search only when its stamp is this search's.
    struct Node
    {
        float cost = 0.0f;
        int parent = -1;
        uint32_t reached = 0; // the search that last gave it a cost
        uint32_t done = 0;    // the search that last took it off the open list
    };
    std::vector<Node> nodes_;
    std::vector<std::pair<float, int>> open_;
    uint32_t search_ = 0;
};

} // namespace game
