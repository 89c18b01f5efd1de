/*
 * Adds the audio system first, because SoundCues keeps a reference to it, then applies the volumes
 * loaded from the preferences.
 */
#include "game/audio/GameAudio.h"

#include "game/audio/SoundCues.h"
#include "game/settings/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace game
{

void InstallAudio(engine::World& world)
{
    engine::AudioSystem& audio = world.AddSystem<engine::AudioSystem>(world);
    world.AddSystem<SoundCues>(world, audio);
    GameSettings::Load(world.Prefs()).ApplyTo(world);
}

} // namespace game
