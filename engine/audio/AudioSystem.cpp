/*
 * Resolves sound names through a bank, starts them on the mixer and moves the mix on at each
 * frame's end. Elapsed time is unscaled, measured from the previous EndFrame. An output, when set,
 * pulls the samples; otherwise the mixer is advanced directly.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

#include <cmath>

namespace engine
{

AudioSystem::AudioSystem(World& world) : world_(world)
{
    for (const std::string& error : bank_.Load(world.AssetDir() / "sounds"))
    {
        Log::Write("Sound left out: " + error);
    }
    lastUnscaled_ = world.Time().UnscaledNow();
}

AudioSystem::AudioSystem(World& world, SoundBank bank) : world_(world), bank_(std::move(bank))
{
    lastUnscaled_ = world.Time().UnscaledNow();
}

SoundPtr AudioSystem::Find(std::string_view sound)
{
    SoundPtr found = bank_.Find(sound);
    // The emplace succeeds only for a name not yet in the set, so repeated plays of a missing
    // sound log once.
    if (!found && reportedMissing_.emplace(sound).second)
    {
        Log::Format("No sound \"{0}\" in {1}; it plays as silence", sound, (world_.AssetDir() / "sounds").string());
    }
    return found;
}

uint64_t AudioSystem::Play(std::string_view sound, float gain)
{
    return mixer_.Play(Find(sound), gain);
}

void AudioSystem::PlayMusic(std::string_view piece)
{
    // An empty name skips the lookup, so it is never reported as missing.
    mixer_.PlayMusic(piece.empty() ? nullptr : Find(piece));
}

void AudioSystem::EndFrame()
{
    const double now = world_.Time().UnscaledNow();
    const double seconds = now - lastUnscaled_;
    lastUnscaled_ = now;
    if (output_)
    {
        output_->Pump(mixer_, seconds);
        return;
    }
    // The fraction carries over: 735.75 samples owed advances 735 and keeps 0.75, so rounding down
    // loses no time.
    owed_ += seconds * SoundBank::kSampleRate;
    const double whole = std::floor(owed_);
    owed_ -= whole;
    mixer_.Advance(static_cast<std::size_t>(whole));
}

} // namespace engine
