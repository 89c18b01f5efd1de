// The mixer: never more voices than its limit (the quietest, then the oldest, give way), never a
// sample outside -1..1 however busy, no click where a voice starts or is cut, the buses' volumes and
// the mute, and music that loops and hands over to the next piece.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{

engine::SoundPtr Tone(std::string name, std::size_t samples, float level, bool music = false)
{
    engine::Sound sound{.name = std::move(name), .music = music};
    sound.samples.resize(samples);
    for (std::size_t i = 0; i < samples; ++i)
    {
        sound.samples[i] = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 * i / 44100.0));
    }
    return std::make_shared<const engine::Sound>(std::move(sound));
}

engine::SoundPtr Constant(std::string name, std::size_t samples, float level, bool music = false)
{
    engine::Sound sound{.name = std::move(name), .samples = std::vector<float>(samples, level), .music = music};
    return std::make_shared<const engine::Sound>(std::move(sound));
}

float Peak(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples)
    {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

TEST(MixerTest, ABusySecondStaysWithinTheVoiceLimitAndNeverClips)
{
    engine::Mixer mixer(8);
    mixer.SetEffectsVolume(1.0f);
    const engine::SoundPtr loud = Constant("loud", 44100, 0.9f);
    const engine::SoundPtr ring = Tone("ring", 30000, 1.0f);
    std::vector<float> second;
    std::vector<float> block(735); // one frame at 60 a second
    float rawPeak = 0.0f;
    for (int frame = 0; frame < 60; ++frame)
    {
        // Three new sounds every frame: far more than eight at once.
        for (int i = 0; i < 3; ++i)
        {
            mixer.Play(i == 1 ? ring : loud, 1.0f);
            ASSERT_LE(mixer.EffectVoiceCount(), mixer.VoiceLimit()) << "frame " << frame;
        }
        rawPeak = std::max(rawPeak, 0.9f * static_cast<float>(mixer.EffectVoiceCount()));
        mixer.Render(block);
        second.insert(second.end(), block.begin(), block.end());
    }
    EXPECT_GT(rawPeak, 5.0f) << "the voices summed would go far past full scale";
    EXPECT_LE(Peak(second), engine::Mixer::kCeiling);
    EXPECT_GT(Peak(second), 0.8f) << "squeezed, not silenced";
    EXPECT_GT(mixer.VoicesDropped(), 100u);
}

TEST(MixerTest, TheQuietestVoiceGivesWayAndAmongEqualsTheOldest)
{
    engine::Mixer mixer(3);
    const engine::SoundPtr sound = Constant("a", 44100, 0.1f);
    const uint64_t first = mixer.Play(sound, 0.8f);
    const uint64_t quiet = mixer.Play(sound, 0.2f);
    const uint64_t third = mixer.Play(sound, 0.8f);
    const uint64_t fourth = mixer.Play(sound, 0.8f);
    std::vector<uint64_t> ids;
    for (const auto& voice : mixer.Voices())
    {
        ids.push_back(voice.id);
    }
    EXPECT_EQ(ids, (std::vector<uint64_t>{first, third, fourth})) << quiet << " should have gone";
    const uint64_t fifth = mixer.Play(sound, 0.8f);
    ids.clear();
    for (const auto& voice : mixer.Voices())
    {
        ids.push_back(voice.id);
    }
    EXPECT_EQ(ids, (std::vector<uint64_t>{third, fourth, fifth}));
}

// The largest step between two neighbouring samples: a click is a jump no tone makes.
float LargestStep(const std::vector<float>& samples)
{
    float step = 0.0f;
    for (std::size_t i = 1; i < samples.size(); ++i)
    {
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    }
    return step;
}

TEST(MixerTest, VoicesStartAndAreCutWithoutAClick)
{
    engine::Mixer mixer(1);
    mixer.SetEffectsVolume(1.0f);
    // A constant level is the worst case: without a fade it would step from 0 to 0.5 in one sample.
    mixer.Play(Constant("held", 44100, 0.5f), 1.0f);
    std::vector<float> start(512);
    mixer.Render(start);
    std::vector<float> fromSilence{0.0f};
    fromSilence.insert(fromSilence.end(), start.begin(), start.end());
    EXPECT_LT(LargestStep(fromSilence), 0.02f);
    // The next voice takes the only place: the old one fades under it rather than stopping dead.
    mixer.Play(Constant("other", 44100, -0.5f), 1.0f);
    std::vector<float> handover(512);
    mixer.Render(handover);
    std::vector<float> joined(start.end() - 8, start.end());
    joined.insert(joined.end(), handover.begin(), handover.end());
    EXPECT_LT(LargestStep(joined), 0.03f);
    EXPECT_NEAR(handover.back(), -0.5f, 1e-3f);
}

TEST(MixerTest, BusVolumesScaleTheirVoicesAndMuteSilencesBoth)
{
    struct Case
    {
        float effects;
        float music;
        bool muted;
        float expected; // of an effect at 0.4 plus music at 0.2, once both have faded in
    };
    const Case cases[] = {
        {1.0f, 1.0f, false, 0.6f},
        {0.5f, 1.0f, false, 0.4f},
        {1.0f, 0.0f, false, 0.4f},
        {1.0f, 1.0f, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        engine::Mixer mixer;
        mixer.SetEffectsVolume(c.effects);
        mixer.SetMusicVolume(c.music);
        mixer.SetMuted(c.muted);
        mixer.Play(Constant("fx", 200000, 0.4f), 1.0f);
        mixer.PlayMusic(Constant("tune", 1000, 0.2f, true));
        std::vector<float> out(engine::Mixer::kMusicFadeSamples + 1000);
        mixer.Render(out);
        EXPECT_NEAR(out.back(), c.expected, 1e-3f) << c.effects << " " << c.music << " " << c.muted;
    }
}

TEST(MixerTest, MusicLoopsAndANewPieceTakesOverWhileTheSameOneCarriesOn)
{
    engine::Mixer mixer;
    mixer.SetMusicVolume(1.0f);
    const engine::SoundPtr lobby = Constant("lobby", 1000, 0.3f, true);
    const engine::SoundPtr match = Constant("match", 1000, -0.3f, true);
    mixer.PlayMusic(lobby);
    mixer.Advance(engine::Mixer::kMusicFadeSamples * 3); // thirty loops and more
    mixer.PlayMusic(lobby);
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_EQ(mixer.Voices().front().sound, "lobby");
    std::vector<float> out(16);
    mixer.Render(out);
    EXPECT_NEAR(out.back(), 0.3f, 1e-3f) << "still playing, not started again from its fade-in";

    mixer.PlayMusic(match);
    std::vector<float> handover(engine::Mixer::kMusicFadeSamples + 16);
    mixer.Render(handover);
    EXPECT_NEAR(handover[engine::Mixer::kMusicFadeSamples / 2], 0.0f, 0.01f) << "half of each, crossing";
    EXPECT_NEAR(handover.back(), -0.3f, 1e-3f);
    ASSERT_EQ(mixer.Voices().size(), 1u);
    EXPECT_EQ(mixer.Voices().front().sound, "match");
}

TEST(MixerTest, AdvanceEndsVoicesAsRenderingWould)
{
    engine::Mixer rendered;
    engine::Mixer advanced;
    const engine::SoundPtr sound = Constant("blip", 3000, 0.5f);
    rendered.Play(sound);
    advanced.Play(sound);
    std::vector<float> out(2999);
    rendered.Render(out);
    advanced.Advance(2999);
    EXPECT_EQ(rendered.Voices().size(), 1u);
    EXPECT_EQ(advanced.Voices().size(), 1u);
    out.resize(1);
    rendered.Render(out);
    advanced.Advance(1);
    EXPECT_TRUE(rendered.Voices().empty());
    EXPECT_TRUE(advanced.Voices().empty());
}

} // namespace
