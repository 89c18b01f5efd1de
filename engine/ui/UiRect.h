#pragma once
// An axis-aligned rectangle in UI space. UI space, everywhere in engine/ui and
// engine/input, has its origin at the top-left corner and y growing downwards,
// the way SDL reports the mouse, so the front end can pass pointer positions
// through untouched. (x, y) is the top-left corner.
#include <glm/vec2.hpp>

#include <algorithm>

namespace engine
{

struct UiRect
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Left() const { return x; }
    float Top() const { return y; }
    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    glm::vec2 Position() const { return {x, y}; }
    glm::vec2 Size() const { return {width, height}; }
    glm::vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Half-open, so two rectangles that share an edge never both claim a point on it.
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    UiRect Scaled(float factor) const { return {x * factor, y * factor, width * factor, height * factor}; }

    // The overlap of two rectangles; zero-sized (at a's corner) when they do not overlap.
    static UiRect Intersect(const UiRect& a, const UiRect& b)
    {
        const float left = std::max(a.Left(), b.Left());
        const float top = std::max(a.Top(), b.Top());
        const float right = std::min(a.Right(), b.Right());
        const float bottom = std::min(a.Bottom(), b.Bottom());
        if (right <= left || bottom <= top)
        {
            return {a.x, a.y, 0.0f, 0.0f};
        }
        return {left, top, right - left, bottom - top};
    }

    bool operator==(const UiRect&) const = default;
};

} // namespace engine
