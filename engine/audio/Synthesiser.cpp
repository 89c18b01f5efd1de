/*
 * Renders a recipe by adding notes into a float buffer. An effect is one note whose buffer grows
 * to fit; music has a buffer of fixed length that notes wrap around. For each sample AddNote moves
 * the phase, takes the wave, blends in noise, filters, and last applies the envelope and volume.
 */
#include "engine/audio/Synthesiser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <sstream>
#include <string>

namespace engine
{
namespace
{

// The level of the envelope `t` seconds into a note held `held` seconds (attack to hold's end).
float EnvelopeAt(const Envelope& e, double t, double held)
{
    if (t < e.attack)
    {
        return static_cast<float>(t / e.attack);
    }
    // With the default envelope the decay runs from 0.005 s to 0.055 s; at t = 0.03 it is half
    // done, giving 1 - 0.5 * 0.5 = 0.75.
    if (t < held)
    {
        const double intoDecay = t - e.attack;
        if (intoDecay < e.decay)
        {
            return static_cast<float>(1.0 - (1.0 - e.sustain) * intoDecay / e.decay);
        }
        return e.sustain;
    }
    // The release starts from wherever the note had got to, so a note cut short in its attack or
    // decay does not jump.
    const float from = held < e.attack ? static_cast<float>(held / std::max(e.attack, 1e-6f))
                       : held < e.attack + e.decay
                           ? static_cast<float>(1.0 - (1.0 - e.sustain) * (held - e.attack) / e.decay)
                           : e.sustain;
    if (e.release <= 0.0f)
    {
        return 0.0f;
    }
    const double intoRelease = t - held;
    return intoRelease >= e.release ? 0.0f : static_cast<float>(from * (1.0 - intoRelease / e.release));
}

// Expects a phase from 0 up to but not including 1. `noise` is the generator's state, moved on
// only when noise is asked for.
float Wave(Waveform wave, double phase, float duty, uint32_t& noise)
{
    switch (wave)
    {
    case Waveform::Sine:
        return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Triangle:
        return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Waveform::Square:
        return phase < duty ? 1.0f : -1.0f;
    case Waveform::Saw:
        return static_cast<float>(2.0 * phase - 1.0);
    case Waveform::Noise:
        break;
    }
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits fit a float exactly; dividing by 2^23 gives 0 to just under 2, shifted
    // here to -1 to just under 1.
    return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

} // namespace

// `out` must not be empty when `wrap` is set, as positions are taken modulo its size. Notes add to
// what is there, so tracks and overlapping releases mix.
void Synthesiser::AddNote(const Tone& tone, float frequency, double seconds, std::size_t start, bool wrap,
                          std::vector<float>& out) const
{
    const double rate = sampleRate_;
    const double total = seconds + tone.envelope.release;
    // The default envelope holds a note for 0.105 s and releases it for 0.1 s: 0.205 * 44100 =
    // 9040.5, so 9041 samples.
    const auto count = static_cast<std::size_t>(std::ceil(total * rate));
    if (!wrap && out.size() < start + count)
    {
        out.resize(start + count, 0.0f);
    }
    // Seeded from the pitch, so the same note always gets the same noise.
    uint32_t noise = 0x5eed1234u ^ static_cast<uint32_t>(frequency * 16.0f);
    double phase = 0.0;
    float filtered = 0.0f;
    // One-pole low-pass: enough to take the fizz off a square or a noise burst.
    const float alpha = tone.lowpass > 0.0f
                            ? static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * tone.lowpass / rate))
                            : 1.0f;
    for (std::size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double>(i) / rate;
        const double semitones = tone.slide * t + tone.vibratoDepth * std::sin(2.0 * std::numbers::pi *
                                                                                tone.vibratoRate * t);
        const double hz = frequency * std::pow(2.0, semitones / 12.0);
        // Adding up small phase steps keeps the wave continuous while slide and vibrato change the
        // pitch. The clamp stops a long slide at 1 Hz below and half the sample rate above.
        phase += std::clamp(hz, 1.0, rate / 2.0) / rate;
        phase -= std::floor(phase);
        float sample = Wave(tone.wave, phase, tone.dutyCycle, noise);
        if (tone.noise > 0.0f)
        {
            sample = sample * (1.0f - tone.noise) + Wave(Waveform::Noise, 0.0, 0.5f, noise) * tone.noise;
        }
        filtered += alpha * (sample - filtered);
        const float level = EnvelopeAt(tone.envelope, t, seconds) * tone.volume;
        const std::size_t at = wrap ? (start + i) % out.size() : start + i;
        out[at] += filtered * level;
    }
}

std::vector<float> Synthesiser::RenderEffect(const Tone& tone) const
{
    std::vector<float> out;
    const Envelope& e = tone.envelope;
    AddNote(tone, tone.frequency, static_cast<double>(e.attack) + e.decay + e.hold, 0, false, out);
    return out;
}

std::vector<float> Synthesiser::RenderMusic(const SoundRecipe& recipe) const
{
    const double step = 60.0 / recipe.tempo;
    std::vector<std::vector<std::string>> tracks;
    std::size_t steps = 0;
    for (const MusicTrack& track : recipe.tracks)
    {
        std::istringstream words(track.notes);
        std::vector<std::string>& notes = tracks.emplace_back();
        for (std::string word; words >> word;)
        {
            notes.push_back(word);
        }
        steps = std::max(steps, notes.size());
    }
    // At a tempo of 120 a step is 0.5 s, so 16 steps make 352800 samples.
    std::vector<float> out(static_cast<std::size_t>(std::llround(static_cast<double>(steps) * step * sampleRate_)),
                           0.0f);
    if (out.empty())
    {
        return out;
    }
    for (std::size_t t = 0; t < tracks.size(); ++t)
    {
        const std::vector<std::string>& notes = tracks[t];
        // A shorter track repeats until the longest one ends.
        for (std::size_t s = 0; s < steps; ++s)
        {
            const std::string& note = notes[s % notes.size()];
            const std::optional<float> hz = NoteFrequency(note);
            if (!hz)
            {
                continue;
            }
            std::size_t held = 1;
            // The wrapped index lets a "-" that opens a short track lengthen the last note of its
            // previous pass: "- C4" beside a track of four steps is silent on step 0, then holds
            // C4 for two steps. Holding stops at the end of the piece; only the release runs on
            // into the start.
            while (s + held < steps && notes[(s + held) % notes.size()] == "-")
            {
                ++held;
            }
            // Computed from the step number, so that rounding does not add up: at tempo 130 step 4
            // starts at 81415, while four rounded steps would give 81416.
            const auto start = static_cast<std::size_t>(std::llround(static_cast<double>(s) * step * sampleRate_));
            AddNote(recipe.tracks[t].tone, *hz, static_cast<double>(held) * step, start, true, out);
        }
    }
    return out;
}

std::vector<float> Synthesiser::Render(const SoundRecipe& recipe) const
{
    return recipe.IsMusic() ? RenderMusic(recipe) : RenderEffect(*recipe.effect);
}

} // namespace engine
