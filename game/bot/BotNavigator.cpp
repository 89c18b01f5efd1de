/*
 * Finds ways round blocks on a square grid laid over the land. See turns blocks and hazards into
 * closed cells and dear cells, and rebuilds them only when either list has changed. NextStep and
 * PathLength both run Search, an A* over that grid that leaves its way in the shared path_, and
 * then read their answer from it. See therefore has to come first, and each search overwrites the
 * way of the one before. Without a grid, both answer as if the land were open.
 */
#include "game/bot/BotNavigator.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

namespace game
{

namespace
{

// Compares exactly and in order, so the same blocks listed in another order count as a change and
// cost a rebuild, nothing worse.
bool SameBlocks(const std::vector<BotView::Obstacle>& a, const std::vector<BotView::Obstacle>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BotView::Obstacle& x, const BotView::Obstacle& y)
                      { return x.centre == y.centre && x.halfSize == y.halfSize && x.angle == y.angle; });
}

bool SameAreas(const std::vector<BotView::Area>& a, const std::vector<BotView::Area>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BotView::Area& x, const BotView::Area& y) { return x.at == y.at && x.radius == y.radius; });
}

// A block with its turn worked out once, not for every cell it is measured against.
struct TurnedBlock
{
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    float c = 1.0f;
    float s = 0.0f;

    explicit TurnedBlock(const BotView::Obstacle& block)
        : centre(block.centre), halfSize(block.halfSize), c(std::cos(block.angle)), s(std::sin(block.angle))
    {
    }

    // How far `p` lies outside the block (negative inside).
    float DistanceOutside(glm::vec2 p) const
    {
        // The point is turned back by the block's angle, which makes the block an upright box
        // about 0. Then q is how far the point lies past each side. For half sizes (2, 1), a point
        // at (5, 5) gives q = (3, 4) and a distance of 5; one at (1, 0) gives q = (-1, -1) and so
        // -1.
        const glm::vec2 d = p - centre;
        const glm::vec2 local{d.x * c + d.y * s, -d.x * s + d.y * c};
        const glm::vec2 q = glm::abs(local) - halfSize;
        return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
    }
};

// The cells whose centres lie within `reach` of `at` along each axis, and a cell more for the
// rounding: a test that cannot pass farther out is made only on these.
struct CellSpan
{
    int x0 = 0;
    int x1 = -1;
    int y0 = 0;
    int y1 = -1;
};

// Gives an inclusive range of cells for each axis, cut to the grid. Off the grid the first ends up
// past the last, so loops over it do not run.
CellSpan SpanAround(glm::vec2 at, float reach, glm::vec2 origin, float cellSize, int width, int height)
{
    const auto span = [&](float centre, float low, int count, int& from, int& to)
    {
        // Cell i has its centre at low + (i + 0.5) * cellSize, hence the 0.5. With low 0, cells of
        // 1, centre 5 and reach 2, the centres within reach are those of cells 3 to 6, and the
        // span comes out as 1 to 8.
        const float first = std::floor((centre - reach - low) / cellSize - 0.5f) - 1.0f;
        const float last = std::ceil((centre + reach - low) / cellSize - 0.5f) + 1.0f;
        // Clamped while still a float, so a far or odd block makes no out-of-range int.
        from = static_cast<int>(std::clamp(first, 0.0f, static_cast<float>(count)));
        to = static_cast<int>(std::clamp(last, -1.0f, static_cast<float>(count - 1)));
        if (!(first <= last))
        {
            from = 0;
            to = -1;
        }
    };
    CellSpan cells;
    span(at.x, origin.x, width, cells.x0, cells.x1);
    span(at.y, origin.y, height, cells.y0, cells.y1);
    return cells;
}

} // namespace

void BotNavigator::See(const std::vector<BotView::Obstacle>& obstacles,
                       const std::vector<BotView::Area>& hazards)
{
    // A width of 0 means there is no grid, so the lists are compared only when there is one to
    // keep.
    if (width_ > 0 && SameBlocks(obstacles, obstacles_) && SameAreas(hazards, hazards_))
    {
        return;
    }
    obstacles_ = obstacles;
    hazards_ = hazards;
    path_.clear();
    if (obstacles_.empty())
    {
        // With no blocks there is no grid, and hazards alone do not make one.
        width_ = height_ = 0;
        blocked_.clear();
        extra_.clear();
        return;
    }
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const BotView::Obstacle& block : obstacles_)
    {
        // Half the diagonal covers the block however it is turned: half sizes (3, 4) reach 5.
        const float reach = glm::length(block.halfSize);
        low = glm::min(low, block.centre - reach);
        high = glm::max(high, block.centre + reach);
    }
    // One cell of margin lies below the lowest reach and at least two above the highest. A spread
    // of 10 with cells of 1 makes 13 cells, from low - 1 to high + 2.
    origin_ = low - cellSize;
    width_ = static_cast<int>(std::ceil((high.x - low.x) / cellSize)) + 3;
    height_ = static_cast<int>(std::ceil((high.y - low.y) / cellSize)) + 3;
    blocked_.assign(static_cast<size_t>(width_ * height_), 0);
    extra_.assign(static_cast<size_t>(width_ * height_), 0.0f);
    // A cell is closed by any block and dear by any hazard, so each block and hazard marks the
    // cells near it; a cell farther off than its reach and the clearance is never touched by it.
    for (const BotView::Obstacle& obstacle : obstacles_)
    {
        const TurnedBlock block(obstacle);
        // The reach is the widest at which the test below could pass, with a cell to spare; a
        // smaller one would leave cells open that are too near the block.
        const CellSpan cells = SpanAround(block.centre, glm::length(block.halfSize) + clearance + cellSize,
                                          origin_, cellSize, width_, height_);
        for (int y = cells.y0; y <= cells.y1; ++y)
        {
            for (int x = cells.x0; x <= cells.x1; ++x)
            {
                uint8_t& closed = blocked_[static_cast<size_t>(Index(x, y))];
                // The clearance widens the block, so a cell is closed when its centre is nearer
                // than that to the block's edge, not just when it lies inside. Cells another block
                // has closed skip the measuring.
                if (!closed && block.DistanceOutside(Centre({x, y})) < clearance)
                {
                    closed = 1;
                }
            }
        }
    }
    for (const BotView::Area& hazard : hazards_)
    {
        const CellSpan cells =
            SpanAround(hazard.at, hazard.radius + clearance + cellSize, origin_, cellSize, width_, height_);
        for (int y = cells.y0; y <= cells.y1; ++y)
        {
            for (int x = cells.x0; x <= cells.x1; ++x)
            {
                if (glm::distance(Centre({x, y}), hazard.at) < hazard.radius + clearance)
                {
                    // The cost is set and not added, so a cell under two hazards is no dearer than
                    // under one. Hazard cells stay open, so a way can still cross them when going
                    // round costs more.
                    extra_[static_cast<size_t>(Index(x, y))] = hazardCost;
                }
            }
        }
    }
}

glm::vec2 BotNavigator::Centre(Cell cell) const
{
    return origin_ + (glm::vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) + 0.5f) * cellSize;
}

std::optional<BotNavigator::Cell> BotNavigator::CellAt(glm::vec2 at) const
{
    // Floor rather than a plain cast, which rounds towards 0: a point 0.3 cells below the origin
    // would land in cell 0 instead of off the grid.
    const glm::vec2 local = (at - origin_) / cellSize;
    const int x = static_cast<int>(std::floor(local.x));
    const int y = static_cast<int>(std::floor(local.y));
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        return std::nullopt;
    }
    return Cell{x, y};
}

// Off the grid counts as closed here, which keeps the search inside its arrays. IsOpen answers the
// other way for points out there, since no block reaches them.
bool BotNavigator::Open(int x, int y) const
{
    return x >= 0 && y >= 0 && x < width_ && y < height_ && !blocked_[static_cast<size_t>(Index(x, y))];
}

bool BotNavigator::IsOpen(glm::vec2 at) const
{
    const std::optional<Cell> cell = CellAt(at);
    return !cell || Open(cell->x, cell->y);
}

std::optional<BotNavigator::Cell> BotNavigator::NearestOpen(Cell cell, glm::vec2 towards) const
{
    if (Open(cell.x, cell.y))
    {
        return cell;
    }
    // The nearest ring of cells with an open one; in it, the open cell nearest `towards`, so a goal
    // inside a block is reached on the side one comes from.
    for (int ring = 1; ring < std::max(width_, height_); ++ring)
    {
        std::optional<Cell> best;
        float bestDistance = std::numeric_limits<float>::max();
        for (int dy = -ring; dy <= ring; ++dy)
        {
            for (int dx = -ring; dx <= ring; ++dx)
            {
                if (std::max(std::abs(dx), std::abs(dy)) != ring || !Open(cell.x + dx, cell.y + dy))
                {
                    continue;
                }
                const float distance = glm::distance(Centre({cell.x + dx, cell.y + dy}), towards);
                if (distance < bestDistance)
                {
                    bestDistance = distance;
                    best = Cell{cell.x + dx, cell.y + dy};
                }
            }
        }
        if (best)
        {
            return best;
        }
    }
    return std::nullopt;
}

// Leaves in path_ the points from `from` to `to`, or returns false when no way joins them. On
// success the path holds at least one point, and the callers rely on that. An end in a closed cell
// is moved to an open one first.
bool BotNavigator::Search(glm::vec2 from, glm::vec2 to)
{
    path_.clear();
    const std::optional<Cell> startCell = CellAt(from);
    const std::optional<Cell> goalCell = CellAt(to);
    if (!startCell || !goalCell)
    {
        // Off the grid there is nothing to go round.
        path_ = {from, to};
        return true;
    }
    const std::optional<Cell> start = NearestOpen(*startCell, to);
    const std::optional<Cell> goal = NearestOpen(*goalCell, from);
    if (!start || !goal)
    {
        return false;
    }
    const size_t cells = blocked_.size();
    // Nodes carry the number of the search that wrote them, so a new search need not wipe the
    // grid. They are wiped when the grid changes size or the numbers run out; counting then
    // restarts at 1, which keeps 0 free to mean "in no search".
    if (nodes_.size() != cells || search_ == std::numeric_limits<uint32_t>::max())
    {
        nodes_.assign(cells, Node{});
        search_ = 0;
    }
    const uint32_t search = ++search_;
    // A cell not reached in this search costs the most there is, as if the grid were fresh.
    const auto costOf = [&](int index)
    {
        const Node& node = nodes_[static_cast<size_t>(index)];
        return node.reached == search ? node.cost : std::numeric_limits<float>::max();
    };
    // The open list is a min-heap over (estimate, cell), the order a priority queue keeps.
    using Entry = std::pair<float, int>;
    const std::greater<Entry> later;
    open_.clear();
    const auto heuristic = [&](int x, int y)
    {
        const float dx = static_cast<float>(std::abs(x - goal->x));
        const float dy = static_cast<float>(std::abs(y - goal->y));
        // The length of the shortest way over an empty grid: 5 across and 2 up is 2 diagonal and 3
        // straight steps, about 5.83. It must never be more than the true cost, or the first way
        // to reach the goal might not be the cheapest; so the hazard cost must not be negative.
        return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
    };
    const int startIndex = Index(start->x, start->y);
    const int goalIndex = Index(goal->x, goal->y);
    nodes_[static_cast<size_t>(startIndex)] = Node{0.0f, -1, search, 0};
    open_.push_back({heuristic(start->x, start->y), startIndex});
    while (!open_.empty())
    {
        std::pop_heap(open_.begin(), open_.end(), later);
        const int index = open_.back().second;
        open_.pop_back();
        Node& here = nodes_[static_cast<size_t>(index)];
        // A cell is pushed again whenever a cheaper way to it turns up, and its older entries stay
        // in the heap. The cheapest comes out first, and the rest are dropped here.
        if (here.done == search)
        {
            continue;
        }
        here.done = search;
        if (index == goalIndex)
        {
            break;
        }
        const float hereCost = here.cost;
        const int x = index % width_;
        const int y = index / width_;
        for (int dy = -1; dy <= 1; ++dy)
        {
            for (int dx = -1; dx <= 1; ++dx)
            {
                if ((dx == 0 && dy == 0) || !Open(x + dx, y + dy))
                {
                    continue;
                }
                // No cutting a corner of a block.
                if (dx != 0 && dy != 0 && (!Open(x + dx, y) || !Open(x, y + dy)))
                {
                    continue;
                }
                const int next = Index(x + dx, y + dy);
                const float step = (dx != 0 && dy != 0) ? 1.41421356f : 1.0f;
                // Costs are counted in cells, and the extra is paid on entering a cell. If
                // hazardCost were 4, a straight step onto a hazard would cost 5, as much as five
                // clear ones. The start cell's own extra is never paid.
                const float reached = hereCost + step + extra_[static_cast<size_t>(next)];
                if (reached < costOf(next))
                {
                    Node& there = nodes_[static_cast<size_t>(next)];
                    there.cost = reached;
                    there.parent = index;
                    there.reached = search;
                    open_.push_back({reached + heuristic(x + dx, y + dy), next});
                    std::push_heap(open_.begin(), open_.end(), later);
                }
            }
        }
    }
    // The loop also ends when the heap runs empty, so the goal's own mark tells whether it was
    // reached.
    if (nodes_[static_cast<size_t>(goalIndex)].done != search)
    {
        return false;
    }
    // Follows the parents back from the goal to the start, whose parent is -1, and then turns the
    // way round.
    for (int index = goalIndex; index != -1; index = nodes_[static_cast<size_t>(index)].parent)
    {
        path_.push_back(Centre({index % width_, index / width_}));
    }
    std::reverse(path_.begin(), path_.end());
    path_.front() = from;
    // The way ends at the true target only if its cell is open. For a target in a closed cell it
    // ends at the centre of the open cell chosen instead.
    if (goalCell->x == goal->x && goalCell->y == goal->y)
    {
        path_.back() = to;
    }
    return true;
}

// Tests points no more than half a cell apart, leaving out `from` itself, so standing in a closed
// cell does not rule out each run. A length of 3.2 with cells of 1 gives 7 samples. Points off the
// grid count as clear, and a run of no length passes.
bool BotNavigator::StraightRun(glm::vec2 from, glm::vec2 to) const
{
    const std::optional<Cell> startCell = CellAt(from);
    const bool startsOnHazard =
        startCell && extra_[static_cast<size_t>(Index(startCell->x, startCell->y))] > 0.0f;
    const float length = glm::distance(from, to);
    const int samples = static_cast<int>(std::ceil(length / (cellSize * 0.5f)));
    for (int i = 1; i <= samples; ++i)
    {
        const glm::vec2 at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(samples));
        const std::optional<Cell> cell = CellAt(at);
        if (!cell)
        {
            continue;
        }
        if (!Open(cell->x, cell->y))
        {
            return false;
        }
        // A run may not cross a hazard that the search went round. One that starts on a hazard
        // may, as otherwise its first samples would fail it and there would be no straight way
        // out.
        if (!startsOnHazard && extra_[static_cast<size_t>(Index(cell->x, cell->y))] > 0.0f)
        {
            return false;
        }
    }
    return true;
}

std::optional<glm::vec2> BotNavigator::NextStep(glm::vec2 from, glm::vec2 to)
{
    if (width_ == 0)
    {
        return to;
    }
    if (!Search(from, to))
    {
        return std::nullopt;
    }
    // The farthest point of the way that a straight run reaches; the next one when none does.
    const size_t lookAhead = std::min<size_t>(path_.size() - 1, 48);
    for (size_t i = lookAhead; i >= 1; --i)
    {
        if (StraightRun(from, path_[i]))
        {
            return path_[i];
        }
    }
    return path_.size() > 1 ? path_[1] : to;
}

// The length in world units along the cell centres, without the extra cost of hazards. The way
// itself is still the one chosen with that cost, so it can be longer than the shortest. Two points
// in the same open cell give 0.
std::optional<float> BotNavigator::PathLength(glm::vec2 from, glm::vec2 to)
{
    if (width_ == 0)
    {
        return glm::distance(from, to);
    }
    if (!Search(from, to))
    {
        return std::nullopt;
    }
    float length = 0.0f;
    for (size_t i = 1; i < path_.size(); ++i)
    {
        length += glm::distance(path_[i - 1], path_[i]);
    }
    return length;
}

} // namespace game
