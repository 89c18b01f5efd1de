#pragma once
// Gives a world its sound: the AudioSystem (sounds from the assets' sounds folder), the cues that
// listen to the game, and the player's volumes from the preferences. No device: the app attaches
// one to the AudioSystem when it has a window; without one every voice plays to nobody.
namespace engine
{
class World;
}

namespace game
{

void InstallAudio(engine::World& world);

} // namespace game
