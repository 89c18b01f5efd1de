#pragma once
// What a designer writes to make a sound: assets/sounds/<name>.json holds either one effect (a
// tone with its envelope, slide, vibrato, noise and filter) or a looping music piece (note
// patterns, one per track, over the same tone settings). docs/sound.md has the format.
#include "engine/serial/EnumNames.h"
#include "engine/serial/ReadContext.h"
#include "engine/serial/RecordCodec.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

enum class Waveform
{
    Sine,
    Triangle,
    Square,
    Saw,
    Noise,
};

template <> struct EnumNames<Waveform>
{
    static constexpr std::array<std::pair<Waveform, std::string_view>, 5> values{{{Waveform::Sine, "sine"},
                                                                                  {Waveform::Triangle, "triangle"},
                                                                                  {Waveform::Square, "square"},
                                                                                  {Waveform::Saw, "saw"},
                                                                                  {Waveform::Noise, "noise"}}};
};

// Seconds and levels of the classic attack, decay, sustain, release shape. The note is held for
// `hold` seconds at the sustain level between the decay and the release.
struct Envelope
{
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.5f;
    float hold = 0.05f;
    float release = 0.1f;
};

struct Tone
{
    Waveform wave = Waveform::Square;
    float frequency = 440.0f;   // hertz at the start
    float slide = 0.0f;         // semitones a second the pitch moves (negative: down)
    float vibratoDepth = 0.0f;  // semitones either side
    float vibratoRate = 6.0f;   // hertz
    float noise = 0.0f;         // 0 to 1: how much white noise is mixed into the tone
    float dutyCycle = 0.5f;     // square waves only: the share of each period spent high
    float lowpass = 0.0f;       // hertz; 0 leaves the sound unfiltered
    float volume = 0.5f;        // 0 to 1
    Envelope envelope;
};

// One voice of a music piece: notes such as "C4", "F#3", "Bb5", "-" to hold the one before, "." for a
// rest, separated by spaces; each takes one step of the piece.
struct MusicTrack
{
    Tone tone;
    std::string notes;
};

struct SoundRecipe
{
    // An effect is one tone; a piece of music is tracks played together, looping.
    std::optional<Tone> effect;
    float tempo = 120.0f; // music: steps a minute
    std::vector<MusicTrack> tracks;

    bool IsMusic() const { return !tracks.empty(); }
};

// Reads one sound file's text; errors name `context`'s file and the JSON path.
bool ReadSoundRecipe(std::string_view text, SoundRecipe& recipe, ReadContext& context);

// The frequency in hertz of a note name ("A4" is 440), or nothing for a name that is not a note.
std::optional<float> NoteFrequency(std::string_view note);

} // namespace engine
