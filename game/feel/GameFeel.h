#pragma once
// Gives a world the game's feel: hits that flash and, on the hero, shake the picture.
namespace engine
{
class World;
}

namespace game
{

void InstallFeel(engine::World& world);

} // namespace game
