#pragma once
// The world's sound: the bank of rendered sounds, the mixer, and the output it plays to, if any.
//
// Runs with no output at all (headless runs, tests, a window without a device): voices still
// start, move on with the frames and end, so what listens to the game can be tested, and nothing
// is mixed. An output attached later (the app's device, a recording) is pumped at the end of every
// frame with the frame's unscaled time, so a paused game keeps its music and its button clicks.
//
// Nothing here reads or writes what the simulation reads: no objects, no random numbers.
#include "engine/audio/AudioOutput.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/scene/WorldSystem.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>

namespace engine
{

class World;

class AudioSystem final : public WorldSystem
{
  public:
    // Loads <asset dir>/sounds; a sound file that does not read is logged and left out.
    explicit AudioSystem(World& world);
    // Takes sounds from `bank` instead (tests).
    AudioSystem(World& world, SoundBank bank);

    // Starts the named sound; an unknown name is logged once and plays nothing. Returns the voice id
    // (0 for none).
    uint64_t Play(std::string_view sound, float gain = 1.0f);
    // Loops the named piece on the music bus; an empty name fades the music out.
    void PlayMusic(std::string_view piece);

    void SetOutput(std::unique_ptr<AudioOutput> output) { output_ = std::move(output); }
    AudioOutput* Output() const { return output_.get(); }

    Mixer& GetMixer() { return mixer_; }
    const SoundBank& Bank() const { return bank_; }

    void EndFrame() override;

  private:
    SoundPtr Find(std::string_view sound);

    World& world_;
    SoundBank bank_;
    Mixer mixer_;
    std::unique_ptr<AudioOutput> output_;
    double lastUnscaled_ = 0.0;
    double owed_ = 0.0;
    std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace engine
