#pragma once
// Turns a sound's recipe into samples, once, when the sounds are loaded: mono floats in -1..1 at
// the mixer's rate. Noise comes from a generator of its own with a fixed seed, so a sound is the
// same on every run and the game's seeded source is never drawn from.
#include "engine/audio/SoundRecipe.h"

#include <vector>

namespace engine
{

class Synthesiser
{
  public:
    explicit Synthesiser(int sampleRate) : sampleRate_(sampleRate) {}

    // An effect: attack, decay, hold and release, ending at silence.
    std::vector<float> RenderEffect(const Tone& tone) const;
    // A music piece, as long as its longest track; a note still sounding at the end carries on at
    // the start, so the buffer loops without a seam.
    std::vector<float> RenderMusic(const SoundRecipe& recipe) const;
    // Either of the two, as the recipe says.
    std::vector<float> Render(const SoundRecipe& recipe) const;

  private:
    // Adds one note of `seconds` (attack to the end of the hold; the release comes after) to `out`
    // from sample `start`, wrapping past the end when `wrap` is set.
    void AddNote(const Tone& tone, float frequency, double seconds, std::size_t start, bool wrap,
                 std::vector<float>& out) const;

    int sampleRate_;
};

} // namespace engine
