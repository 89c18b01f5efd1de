/*
 * Keeps one held flag per key and sums the movement keys into a direction on request.
 */
#include "engine/input/Keyboard.h"

#include <glm/geometric.hpp>

#include <cassert>

namespace engine
{

void Keyboard::SetKeyDown(Key key, bool down)
{
    assert(key != Key::Count && "Key::Count is not a key");
    // Count sizes the array, so as an index it would be one past the end.
    if (key < Key::Count)
    {
        down_[static_cast<size_t>(key)] = down;
    }
}

bool Keyboard::IsDown(Key key) const
{
    return key < Key::Count && down_[static_cast<size_t>(key)];
}

void Keyboard::ReleaseAll()
{
    down_.fill(false);
}

glm::vec2 Keyboard::MoveAxes() const
{
    glm::vec2 axes{0.0f};
    if (IsDown(Key::D) || IsDown(Key::Right))
    {
        axes.x += 1.0f;
    }
    if (IsDown(Key::A) || IsDown(Key::Left))
    {
        axes.x -= 1.0f;
    }
    if (IsDown(Key::W) || IsDown(Key::Up))
    {
        axes.y += 1.0f;
    }
    if (IsDown(Key::S) || IsDown(Key::Down))
    {
        axes.y -= 1.0f;
    }
    const float length = glm::length(axes);
    // W with D gives (1, 1), scaled to about (0.71, 0.71); zero is never divided.
    return length > 1.0f ? axes / length : axes;
}

} // namespace engine
