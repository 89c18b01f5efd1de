#pragma once
// Sums the voices that play into one mono stream for the device (or a file) to pull.
//
// Effects and music sit on two buses with volumes of their own, under a mute. At most
// `voiceLimit` effect voices sound at once: a new one past the limit takes the place of the
// quietest, the oldest of those first, whose last few milliseconds fade out under it. There are no
// clicks: every voice fades in over its first samples and out when stopped, volume changes ramp
// across a block, and the sum passes a soft limiter that keeps it inside -1..1 however many loud
// voices meet. Music loops on its own bus; a new piece fades the old one out.
//
// Plain code, no device and no thread: whoever plays the stream calls Render for the frames it
// wants, from the frame loop.
#include "engine/audio/SoundBank.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine
{

class Mixer
{
  public:
    static constexpr int kDefaultVoiceLimit = 12;
    static constexpr int kFadeSamples = 64;          // a voice's fade in and its fade out when stopped
    static constexpr int kMusicFadeSamples = 22050;  // half a second between two pieces
    static constexpr float kLimiterKnee = 0.8f;      // the sum passes unchanged below this
    static constexpr float kCeiling = 0.98f;         // and never reaches past this

    explicit Mixer(int voiceLimit = kDefaultVoiceLimit) : voiceLimit_(voiceLimit) {}

    // Starts `sound` at `gain` (0 to 1, before the bus volume). Returns the voice's id, or 0 when
    // there is no sound. Music sounds go to the music bus (see PlayMusic).
    uint64_t Play(const SoundPtr& sound, float gain = 1.0f);
    // Loops `sound` on the music bus, fading out whatever played there; the same piece again
    // carries on. Nothing: the music fades out.
    void PlayMusic(const SoundPtr& sound);

    void SetMusicVolume(float volume) { musicVolume_ = Clamp01(volume); }
    void SetEffectsVolume(float volume) { effectsVolume_ = Clamp01(volume); }
    void SetMuted(bool muted) { muted_ = muted; }
    float MusicVolume() const { return musicVolume_; }
    float EffectsVolume() const { return effectsVolume_; }
    bool Muted() const { return muted_; }

    // Mixes the next out.size() samples into `out` (overwriting it).
    void Render(std::span<float> out);
    // Moves every voice on by `samples` without mixing: the same voices end as if rendered, at no
    // cost. For runs that play to nobody.
    void Advance(std::size_t samples);

    struct VoiceInfo
    {
        uint64_t id;
        std::string sound;
        float gain;
        bool music;
    };
    // The voices sounding now, effects in the order they started, then the music.
    std::vector<VoiceInfo> Voices() const;
    int VoiceLimit() const { return voiceLimit_; }
    int EffectVoiceCount() const { return static_cast<int>(effects_.size()); }
    // How many voices were taken over by newer ones since the start.
    uint64_t VoicesDropped() const { return dropped_; }

  private:
    struct Voice
    {
        uint64_t id = 0;
        SoundPtr sound;
        std::size_t position = 0;
        float gain = 1.0f;
        bool loop = false;
        int fadeIn = 0;          // samples of fade-in still to come
        int fadeOut = -1;        // samples of fade-out left; -1: not stopping
        int fadeOutLength = kFadeSamples;
        bool Finished() const { return fadeOut == 0 || (!loop && sound && position >= sound->samples.size()); }
    };

    static float Clamp01(float value) { return value < 0.0f ? 0.0f : value > 1.0f ? 1.0f : value; }
    // Adds `voice`'s next samples times `gain` (ramping from `gainFrom`) to `out`, moving it on.
    static void MixVoice(Voice& voice, std::span<float> out, float gainFrom, float gainTo, bool write);

    int voiceLimit_;
    uint64_t nextId_ = 1;
    uint64_t dropped_ = 0;
    std::vector<Voice> effects_;
    std::vector<Voice> tails_; // voices taken over, fading out
    std::vector<Voice> music_; // the piece playing last; any before it fading out
    float musicVolume_ = 0.6f;
    float effectsVolume_ = 0.8f;
    bool muted_ = false;
    float appliedMusic_ = -1.0f;   // bus gains reached at the end of the last block
    float appliedEffects_ = -1.0f;
};

} // namespace engine
