#include "game/bot/BotNavigator.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

namespace game
{

namespace
{

bool SameBlocks(const std::vector<BotView::Obstacle>& a, const std::vector<BotView::Obstacle>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BotView::Obstacle& x, const BotView::Obstacle& y)
                      { return x.centre == y.centre && x.halfSize == y.halfSize && x.angle == y.angle; });
}

bool SameAreas(const std::vector<BotView::Area>& a, const std::vector<BotView::Area>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const BotView::Area& x, const BotView::Area& y)
                      { return x.at == y.at && x.radius == y.radius; });
}

// How far `p` lies outside the block (negative inside).
float DistanceOutside(const BotView::Obstacle& block, glm::vec2 p)
{
    const glm::vec2 d = p - block.centre;
    const float c = std::cos(block.angle);
    const float s = std::sin(block.angle);
    const glm::vec2 local{d.x * c + d.y * s, -d.x * s + d.y * c};
    const glm::vec2 q = glm::abs(local) - block.halfSize;
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f);
}

} // namespace

void BotNavigator::See(const std::vector<BotView::Obstacle>& obstacles,
                       const std::vector<BotView::Area>& hazards)
{
    if (width_ > 0 && SameBlocks(obstacles, obstacles_) && SameAreas(hazards, hazards_))
    {
        return;
    }
    obstacles_ = obstacles;
    hazards_ = hazards;
    path_.clear();
    if (obstacles_.empty())
    {
        width_ = height_ = 0;
        blocked_.clear();
        extra_.clear();
        return;
    }
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const BotView::Obstacle& block : obstacles_)
    {
        const float reach = glm::length(block.halfSize);
        low = glm::min(low, block.centre - reach);
        high = glm::max(high, block.centre + reach);
    }
    origin_ = low - cellSize;
    width_ = static_cast<int>(std::ceil((high.x - low.x) / cellSize)) + 3;
    height_ = static_cast<int>(std::ceil((high.y - low.y) / cellSize)) + 3;
    blocked_.assign(static_cast<size_t>(width_ * height_), 0);
    extra_.assign(static_cast<size_t>(width_ * height_), 0.0f);
    for (int y = 0; y < height_; ++y)
    {
        for (int x = 0; x < width_; ++x)
        {
            const glm::vec2 centre = Centre({x, y});
            for (const BotView::Obstacle& block : obstacles_)
            {
                if (DistanceOutside(block, centre) < clearance)
                {
                    blocked_[static_cast<size_t>(Index(x, y))] = 1;
                    break;
                }
            }
            for (const BotView::Area& hazard : hazards_)
            {
                if (glm::distance(centre, hazard.at) < hazard.radius + clearance)
                {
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
    const glm::vec2 local = (at - origin_) / cellSize;
    const int x = static_cast<int>(std::floor(local.x));
    const int y = static_cast<int>(std::floor(local.y));
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
    {
        return std::nullopt;
    }
    return Cell{x, y};
}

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
    std::vector<float> cost(cells, std::numeric_limits<float>::max());
    std::vector<int> parent(cells, -1);
    std::vector<uint8_t> done(cells, 0);
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
    const auto heuristic = [&](int x, int y)
    {
        const float dx = static_cast<float>(std::abs(x - goal->x));
        const float dy = static_cast<float>(std::abs(y - goal->y));
        return std::max(dx, dy) + 0.41421356f * std::min(dx, dy);
    };
    const int startIndex = Index(start->x, start->y);
    const int goalIndex = Index(goal->x, goal->y);
    cost[static_cast<size_t>(startIndex)] = 0.0f;
    open.push({heuristic(start->x, start->y), startIndex});
    while (!open.empty())
    {
        const int index = open.top().second;
        open.pop();
        if (done[static_cast<size_t>(index)])
        {
            continue;
        }
        done[static_cast<size_t>(index)] = 1;
        if (index == goalIndex)
        {
            break;
        }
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
                const float reached =
                    cost[static_cast<size_t>(index)] + step + extra_[static_cast<size_t>(next)];
                if (reached < cost[static_cast<size_t>(next)])
                {
                    cost[static_cast<size_t>(next)] = reached;
                    parent[static_cast<size_t>(next)] = index;
                    open.push({reached + heuristic(x + dx, y + dy), next});
                }
            }
        }
    }
    if (!done[static_cast<size_t>(goalIndex)])
    {
        return false;
    }
    for (int index = goalIndex; index != -1; index = parent[static_cast<size_t>(index)])
    {
        path_.push_back(Centre({index % width_, index / width_}));
    }
    std::reverse(path_.begin(), path_.end());
    path_.front() = from;
    if (goalCell->x == goal->x && goalCell->y == goal->y)
    {
        path_.back() = to;
    }
    return true;
}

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
