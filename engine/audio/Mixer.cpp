/*
 * Play and PlayMusic put voices into three lists: running effects, effects pushed out by the
 * limit, and music, where only the last piece can be without a fade-out. Render sums the lists
 * through MixVoice, squeezes the sum and drops finished voices, while Advance moves the same
 * counters without producing samples. A voice leaves its list only once Finished holds, so
 * stopping one means setting its fadeOut and letting it run down.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine
{

uint64_t Mixer::Play(const SoundPtr& sound, float gain)
{
    if (!sound || sound->samples.empty())
    {
        return 0;
    }
    if (sound->music)
    {
        PlayMusic(sound);
        return music_.empty() ? 0 : music_.back().id;
    }
    // Without this the search below would run on an empty list and dereference its end.
    if (voiceLimit_ <= 0)
    {
        return 0;
    }
    Voice voice{.id = nextId_++, .sound = sound, .gain = Clamp01(gain), .fadeIn = kFadeSamples};
    if (static_cast<int>(effects_.size()) >= voiceLimit_)
    {
        // The quietest goes; among equals the oldest, which is the first found.
        auto victim = std::min_element(effects_.begin(), effects_.end(),
                                       [](const Voice& a, const Voice& b) { return a.gain < b.gain; });
        // The victim plays on in tails_ from where it was, outside the limit, for 64 samples
        // (about 1.5 ms at 44100 Hz). The newcomer gets its place even when it is quieter than the
        // victim.
        victim->fadeOut = kFadeSamples;
        victim->fadeOutLength = kFadeSamples;
        tails_.push_back(std::move(*victim));
        effects_.erase(victim);
        ++dropped_;
    }
    effects_.push_back(std::move(voice));
    return effects_.back().id;
}

void Mixer::PlayMusic(const SoundPtr& sound)
{
    // Compares the sound object, not its name: a sound replaced in the bank under the same name
    // counts as a new piece and starts over.
    if (!music_.empty() && music_.back().fadeOut < 0 && music_.back().sound == sound)
    {
        return;
    }
    for (Voice& old : music_)
    {
        // A piece already fading keeps its countdown; setting it again would make it jump back to
        // full level.
        if (old.fadeOut < 0)
        {
            old.fadeOut = kMusicFadeSamples;
            old.fadeOutLength = kMusicFadeSamples;
        }
    }
    // A looping voice without samples would never run out, and Advance would take a remainder by
    // zero.
    if (sound && !sound->samples.empty())
    {
        music_.push_back(Voice{.id = nextId_++, .sound = sound, .loop = true, .fadeIn = kMusicFadeSamples});
    }
}

void Mixer::MixVoice(Voice& voice, std::span<float> out, float gainFrom, float gainTo, bool write)
{
    const std::vector<float>& samples = voice.sound->samples;
    const std::size_t n = out.size();
    for (std::size_t i = 0; i < n && !voice.Finished(); ++i)
    {
        if (voice.position >= samples.size())
        {
            voice.position = 0; // only a looping voice gets here
        }
        if (write)
        {
            // The bus gain moves in a line across the block: from 0.8 to 0 over 100 samples,
            // sample 50 gets 0.4. The target itself is reached at the first sample of the next
            // block.
            float level = voice.gain * (gainFrom + (gainTo - gainFrom) * static_cast<float>(i) / static_cast<float>(n));
            if (voice.fadeIn > 0)
            {
                const int length = voice.loop ? kMusicFadeSamples : kFadeSamples;
                level *= 1.0f - static_cast<float>(voice.fadeIn) / static_cast<float>(length);
            }
            if (voice.fadeOut > 0)
            {
                level *= static_cast<float>(voice.fadeOut) / static_cast<float>(voice.fadeOutLength);
            }
            out[i] += samples[voice.position] * level;
        }
        ++voice.position;
        if (voice.fadeIn > 0)
        {
            --voice.fadeIn;
        }
        if (voice.fadeOut > 0)
        {
            --voice.fadeOut;
        }
    }
}

void Mixer::Render(std::span<float> out)
{
    std::fill(out.begin(), out.end(), 0.0f);
    const float effects = muted_ ? 0.0f : effectsVolume_;
    const float music = muted_ ? 0.0f : musicVolume_;
    // A negative applied gain marks that no block has been rendered yet, so the first one starts
    // at its target instead of ramping.
    const float effectsFrom = appliedEffects_ < 0.0f ? effects : appliedEffects_;
    const float musicFrom = appliedMusic_ < 0.0f ? music : appliedMusic_;
    for (Voice& voice : effects_)
    {
        MixVoice(voice, out, effectsFrom, effects, true);
    }
    for (Voice& voice : tails_)
    {
        MixVoice(voice, out, effectsFrom, effects, true);
    }
    for (Voice& voice : music_)
    {
        MixVoice(voice, out, musicFrom, music, true);
    }
    appliedEffects_ = effects;
    appliedMusic_ = music;
    for (float& sample : out)
    {
        // Soft knee: a crowd of hits is squeezed rather than clipped.
        const float magnitude = std::fabs(sample);
        if (magnitude > kLimiterKnee)
        {
            const float room = kCeiling - kLimiterKnee;
            // The curve meets the straight part at the knee and flattens towards the ceiling: a
            // sum of 1.0 comes out near 0.945.
            sample = std::copysign(kLimiterKnee + room * std::tanh((magnitude - kLimiterKnee) / room), sample);
        }
    }
    const auto finished = [](const Voice& voice) { return voice.Finished(); };
    std::erase_if(effects_, finished);
    std::erase_if(tails_, finished);
    std::erase_if(music_, finished);
}

void Mixer::Advance(std::size_t samples)
{
    // The cap keeps the cast to int in range; it is far longer than either fade.
    const auto step = static_cast<int>(std::min<std::size_t>(samples, 1u << 30));
    for (auto* list : {&effects_, &tails_, &music_})
    {
        for (Voice& voice : *list)
        {
            voice.position += samples;
            if (voice.loop)
            {
                voice.position %= voice.sound->samples.size();
            }
            voice.fadeIn = std::max(0, voice.fadeIn - step);
            // -1 must stay -1, since reaching 0 would end a voice that nobody stopped.
            voice.fadeOut = voice.fadeOut < 0 ? -1 : std::max(0, voice.fadeOut - step);
        }
        std::erase_if(*list, [](const Voice& voice) { return voice.Finished(); });
    }
}

std::vector<Mixer::VoiceInfo> Mixer::Voices() const
{
    std::vector<VoiceInfo> out;
    for (const Voice& voice : effects_)
    {
        out.push_back({voice.id, voice.sound->name, voice.gain, false});
    }
    for (const Voice& voice : music_)
    {
        if (voice.fadeOut < 0)
        {
            out.push_back({voice.id, voice.sound->name, voice.gain, true});
        }
    }
    return out;
}

} // namespace engine
