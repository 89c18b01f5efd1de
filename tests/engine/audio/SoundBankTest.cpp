// Sounds from designer files: every shipped sound reads and renders to something audible, inside
// -1..1, ending at silence; bad files are left out with errors naming the file and the place; notes
// name the pitches musicians expect; and rendering is the same on every run.
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synthesiser.h"
#include "engine/serial/ReadContext.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace
{

// Walks whatever the asset folder holds, so a newly added sound is checked without being named
// here.
TEST(SoundBankTest, EveryShippedSoundReadsAndRendersAudiblyWithinRange)
{
    engine::SoundBank bank;
    const std::vector<std::string> errors = bank.Load(std::filesystem::path(STARBADGE_ASSET_DIR) / "sounds");
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // A lower bound, so adding sounds keeps this passing. It also stops the loop below from
    // succeeding on an empty bank.
    ASSERT_GE(bank.Sounds().size(), 21u);
    for (const auto& [name, sound] : bank.Sounds())
    {
        // Ends the test on failure, because back() below needs at least one sample.
        ASSERT_FALSE(sound->samples.empty()) << name;
        float peak = 0.0f;
        for (float s : sound->samples)
        {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_GT(peak, 0.05f) << name << " is too quiet to hear";
        EXPECT_LE(peak, 1.0f) << name;
        // Music is exempt from both checks, as it loops and may run long. An effect has to stay
        // under three seconds of samples.
        if (!sound->music)
        {
            EXPECT_LT(std::fabs(sound->samples.back()), 0.01f) << name << " must end at silence";
            EXPECT_LT(sound->samples.size(), 3u * engine::SoundBank::kSampleRate) << name << " is an effect";
        }
    }
    EXPECT_TRUE(bank.Find("music_lobby")->music);
    EXPECT_FALSE(bank.Find("hero_hit")->music);
}

TEST(SoundBankTest, ABadFileIsLeftOutWithErrorsNamingTheFileAndThePlace)
{
    struct Case
    {
        const char* text;
        const char* error; // the expected line, after the file name
    };
    // The place is a path into the JSON, so /tracks/0/notes means the notes of the first track. A
    // fault of the whole document, such as the text cut short in the last case, is reported at the
    // root, "/".
    const Case cases[] = {
        {R"({"effect": {"wave": "sqare"}})", ": /effect/wave: "},
        {R"({"effect": {"frequency": "high"}})", ": /effect/frequency: expected a number"},
        {R"({"effect": {"envelope": {"release": 50}}})", ": /effect/envelope/release: expected a number from 0 to 5, not 50"},
        {R"({"effect": {"volume": 2}})", ": /effect/volume: expected a number from 0 to 1, not 2"},
        {R"({"effect": {"pitch": 3}})", ": /effect: unknown field \"pitch\""},
        {R"({"tracks": [{"notes": "C4 H4"}]})", ": /tracks/0/notes: \"H4\" is not a note"},
        {R"({"tracks": [{"notes": "  "}]})", ": /tracks/0/notes: a track needs at least one step"},
        {R"({"tempo": 100})", ": /: expected either \"effect\""},
        {R"({"effect": {}, )", ": /: "},
    };
    for (const Case& c : cases)
    {
        testsupport::TempDir dir;
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before Load reads it.
        std::ofstream(dir.Path() / "bad.json") << c.text;
        std::ofstream(dir.Path() / "good.json") << R"({"effect": {"wave": "sine"}})";
        engine::SoundBank bank;
        const std::vector<std::string> errors = bank.Load(dir.Path());
        ASSERT_FALSE(errors.empty()) << c.text;
        const std::string expected = (dir.Path() / "bad.json").string() + c.error;
        // Compares only the beginning of the message, so a case can leave out the rest, such as
        // the details after ": /: " for broken JSON.
        EXPECT_EQ(errors.front().substr(0, expected.size()), expected) << c.text;
        EXPECT_EQ(bank.Find("bad"), nullptr);
        EXPECT_NE(bank.Find("good"), nullptr) << "the other sounds still load";
    }
}

// The values are equal temperament with A4 at 440 Hz. An octave doubles the frequency, and F#3
// lies three semitones below A3: 220 * 2^(-3/12) = 185.00.
TEST(SoundBankTest, NotesNameTheirPitches)
{
    EXPECT_NEAR(*engine::NoteFrequency("A4"), 440.0f, 0.01f);
    EXPECT_NEAR(*engine::NoteFrequency("A5"), 880.0f, 0.01f);
    EXPECT_NEAR(*engine::NoteFrequency("C4"), 261.63f, 0.01f);
    EXPECT_NEAR(*engine::NoteFrequency("F#3"), 185.00f, 0.01f);
    EXPECT_NEAR(*engine::NoteFrequency("Bb2"), 116.54f, 0.01f);
    // In turn: empty, no octave, a letter beyond G, a sharp without an octave, a small letter,
    // octave 9, and a second octave digit.
    for (const char* bad : {"", "A", "H4", "A#", "a4", "C9", "C#44"})
    {
        EXPECT_FALSE(engine::NoteFrequency(bad)) << bad;
    }
}

TEST(SoundBankTest, AnEffectLastsItsEnvelopeAndMusicItsStepsAndBothRenderAlike)
{
    engine::Tone tone;
    tone.wave = engine::Waveform::Noise;
    tone.envelope = {.attack = 0.01f, .decay = 0.04f, .sustain = 0.5f, .hold = 0.05f, .release = 0.1f};
    // At 1000 samples a second each sample is a millisecond, so the envelope gives 10 + 40 + 50 +
    // 100 = 200 samples. Sustain is a level and adds no time. The tolerance of one sample leaves
    // room for float rounding.
    const engine::Synthesiser synth(1000);
    const std::vector<float> effect = synth.RenderEffect(tone);
    EXPECT_NEAR(static_cast<double>(effect.size()), 200.0, 1.0) << "attack, decay, hold and release";
    EXPECT_EQ(effect, synth.RenderEffect(tone)) << "noise from a fixed seed";

    engine::SoundRecipe music;
    music.tempo = 120.0f; // half a second a step
    // "-" holds the note for another step and "." is a rest. At 500 samples a step, the four steps
    // make 2000 samples.
    music.tracks.push_back({.tone = tone, .notes = "C4 - . ."});
    const std::vector<float> loop = synth.RenderMusic(music);
    EXPECT_EQ(loop.size(), 2000u) << "four steps";
    const auto peakBetween = [&loop](std::size_t from, std::size_t to)
    {
        float peak = 0.0f;
        for (std::size_t i = from; i < to; ++i)
        {
            peak = std::max(peak, std::fabs(loop[i]));
        }
        return peak;
    };
    // The note fills samples 0 to 999 and its 0.1 s release the next 100. Sample 1100 is in
    // neither of the later ranges, which leaves one sample of slack for rounding before exact
    // silence is required.
    EXPECT_GT(peakBetween(0, 1000), 0.05f) << "C4 held over two steps";
    EXPECT_GT(peakBetween(1000, 1100), 0.0f) << "its release runs into the rest";
    EXPECT_EQ(peakBetween(1101, 2000), 0.0f) << "then the rests are silent";

    // A shorter track repeats under the longest.
    music.tracks.push_back({.tone = tone, .notes = "G3"});
    // G3 is one step long, so it reaches the fourth step, samples 1500 to 1999, only by repeating.
    // The first track is silent there, so the level measured comes from the second.
    const std::vector<float> both = synth.RenderMusic(music);
    float lastStep = 0.0f;
    for (std::size_t i = 1500; i < 2000; ++i)
    {
        lastStep = std::max(lastStep, std::fabs(both[i]));
    }
    EXPECT_GT(lastStep, 0.05f);
}

} // namespace
