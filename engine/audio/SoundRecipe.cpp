/*
 * Maps the JSON keys of a sound file to the recipe structs and checks what was read.
 * ReadSoundRecipe first fills the recipe through the codecs, then tests its shape, its number
 * ranges and every word of its note patterns. The synthesiser leans on these checks: it assumes
 * that an effect is present when there are no tracks, and that no track is empty.
 */
#include "engine/audio/SoundRecipe.h"

#include "engine/serial/JsonText.h"

#include <cmath>
#include <sstream>

namespace engine
{

// Each codec is built on the first call to Get and kept. A specialisation has to be declared
// before its first use, so the inner records stand before those that contain them.
template <> struct RecordFields<Envelope>
{
    static const RecordCodec<Envelope>& Get()
    {
        static const auto codec = RecordCodec<Envelope>()
                                      .Field("attack", &Envelope::attack)
                                      .Field("decay", &Envelope::decay)
                                      .Field("sustain", &Envelope::sustain)
                                      .Field("hold", &Envelope::hold)
                                      .Field("release", &Envelope::release);
        return codec;
    }
};

template <> struct RecordFields<Tone>
{
    static const RecordCodec<Tone>& Get()
    {
        static const auto codec = RecordCodec<Tone>()
                                      .Field("wave", &Tone::wave)
                                      .Field("frequency", &Tone::frequency)
                                      .Field("slide", &Tone::slide)
                                      .Field("vibratoDepth", &Tone::vibratoDepth)
                                      .Field("vibratoRate", &Tone::vibratoRate)
                                      .Field("noise", &Tone::noise)
                                      .Field("dutyCycle", &Tone::dutyCycle)
                                      .Field("lowpass", &Tone::lowpass)
                                      .Field("volume", &Tone::volume)
                                      .Field("envelope", &Tone::envelope);
        return codec;
    }
};

template <> struct RecordFields<MusicTrack>
{
    static const RecordCodec<MusicTrack>& Get()
    {
        static const auto codec =
            RecordCodec<MusicTrack>().Field("tone", &MusicTrack::tone).Field("notes", &MusicTrack::notes);
        return codec;
    }
};

template <> struct RecordFields<SoundRecipe>
{
    static const RecordCodec<SoundRecipe>& Get()
    {
        static const auto codec = RecordCodec<SoundRecipe>()
                                      .Field("effect", &SoundRecipe::effect)
                                      .Field("tempo", &SoundRecipe::tempo)
                                      .Field("tracks", &SoundRecipe::tracks);
        return codec;
    }
};

namespace
{

// Records an error under `key` when the value is outside the closed range, and returns normally
// either way, so one pass can report several bad values.
void CheckRange(float value, float low, float high, std::string_view key, ReadContext& context)
{
    // Written as a negated test so that NaN, which fails both comparisons, is rejected too.
    if (!(value >= low && value <= high))
    {
        auto scope = context.Enter(key);
        std::ostringstream message;
        message << "expected a number from " << low << " to " << high << ", not " << value;
        context.Fail(message.str());
    }
}

void CheckTone(const Tone& tone, ReadContext& context)
{
    CheckRange(tone.frequency, 20.0f, 20000.0f, "frequency", context);
    CheckRange(tone.slide, -96.0f, 96.0f, "slide", context);
    CheckRange(tone.vibratoDepth, 0.0f, 12.0f, "vibratoDepth", context);
    CheckRange(tone.vibratoRate, 0.0f, 50.0f, "vibratoRate", context);
    CheckRange(tone.noise, 0.0f, 1.0f, "noise", context);
    // Stops short of 0 and 1, where a square wave would sit at one level and have no pitch.
    CheckRange(tone.dutyCycle, 0.05f, 0.95f, "dutyCycle", context);
    CheckRange(tone.lowpass, 0.0f, 20000.0f, "lowpass", context);
    CheckRange(tone.volume, 0.0f, 1.0f, "volume", context);
    // Entered only now, so that the errors above name keys of the tone and those below name keys
    // of its envelope.
    auto scope = context.Enter("envelope");
    const Envelope& e = tone.envelope;
    // Long enough for any effect or note; a typo of 50 for 0.5 would otherwise hold a voice for a minute.
    CheckRange(e.attack, 0.0f, 5.0f, "attack", context);
    CheckRange(e.decay, 0.0f, 5.0f, "decay", context);
    CheckRange(e.sustain, 0.0f, 1.0f, "sustain", context);
    CheckRange(e.hold, 0.0f, 5.0f, "hold", context);
    // With attack, decay, hold and release all at their limit an effect lasts 20 seconds.
    CheckRange(e.release, 0.0f, 5.0f, "release", context);
}

} // namespace

// Takes one capital letter, at most one # or b, and one octave digit from 0 to 8. The step words
// "-" and "." are too short to pass, which is how RenderMusic tells them from notes.
std::optional<float> NoteFrequency(std::string_view note)
{
    static constexpr std::array<int, 7> kSemitones = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G')
    {
        return std::nullopt;
    }
    int semitone = kSemitones[static_cast<std::size_t>(note[0] - 'A')];
    std::size_t at = 1;
    if (note[at] == '#')
    {
        ++semitone;
        ++at;
    }
    else if (note[at] == 'b')
    {
        --semitone;
        ++at;
    }
    // The length is tested first, so "A#", with no digit, is turned down before note[at] would
    // read past its end.
    if (at + 1 != note.size() || note[at] < '0' || note[at] > '8')
    {
        return std::nullopt;
    }
    const int octave = note[at] - '0';
    // Octaves change at C, and A is semitone 9. "Bb5" gives semitone 10 and (5 - 4) * 12 + 10 - 9
    // = 13 steps above A4, about 932 Hz. "Cb4" has semitone -1 and lands on the pitch of B3.
    const int fromA4 = (octave - 4) * 12 + semitone - 9;
    return 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
}

// The recipe is filled before its values are checked, so on false it may hold numbers out of range
// and must not be rendered.
bool ReadSoundRecipe(std::string_view text, SoundRecipe& recipe, ReadContext& context)
{
    if (!ReadRecord(text, recipe, context))
    {
        return false;
    }
    // Equal sides mean both or neither are given. An empty "tracks" list counts as not given.
    if (recipe.effect.has_value() == !recipe.tracks.empty())
    {
        context.Fail("expected either \"effect\" (a sound effect) or \"tracks\" (music), not both or neither");
        return false;
    }
    if (recipe.effect)
    {
        auto scope = context.Enter("effect");
        CheckTone(*recipe.effect, context);
    }
    CheckRange(recipe.tempo, 20.0f, 600.0f, "tempo", context);
    for (std::size_t i = 0; i < recipe.tracks.size(); ++i)
    {
        auto tracks = context.Enter("tracks");
        auto track = context.Enter(i);
        {
            auto tone = context.Enter("tone");
            // The tone's frequency is checked here as well, although music takes its pitch from
            // the notes.
            CheckTone(recipe.tracks[i].tone, context);
        }
        std::istringstream words(recipe.tracks[i].notes);
        std::string word;
        int steps = 0;
        while (words >> word)
        {
            ++steps;
            // A bad word does not end the loop, so every wrong note in the track is reported.
            if (word != "-" && word != "." && !NoteFrequency(word))
            {
                auto notes = context.Enter("notes");
                context.Fail("\"" + word + "\" is not a note (e.g. C4, F#3, Bb5), a hold (-) or a rest (.)");
            }
        }
        // RenderMusic takes step numbers modulo the track's length, which must therefore not be 0.
        if (steps == 0)
        {
            auto notes = context.Enter("notes");
            context.Fail("a track needs at least one step");
        }
    }
    return context.Ok();
}

} // namespace engine
