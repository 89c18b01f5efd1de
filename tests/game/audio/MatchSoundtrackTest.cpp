// End to end: thirty seconds of the scripted walkabout match, mixed by the game's own output into a
// WAV file and read back. Where the script's hero strikes, is struck and picks things up the file
// sounds; where no sound plays it is silent to the sample. The music is turned down in the
// settings, so the silence is the match's own.
#include "game/GameSetup.h"
#include "game/audio/GameAudio.h"
#include "game/progress/RunStartup.h"
#include "game/settings/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WaveFile.h"
#include "engine/core/Preferences.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{

struct Heard
{
    double at;
    std::string sound;
};

TEST(MatchSoundtrackTest, ThirtyScriptedSecondsSoundWhereTheHeroFightsAndPicksUpAndAreSilentElsewhere)
{
    testsupport::TempDir data;
    engine::WorldSettings settings;
    settings.preferences = std::make_shared<engine::Preferences>(data.Path());
    settings.preferences->SetInt(game::GameSettings::MusicVolumeKey, 0);
    engine::World world(settings);
    game::InstallGame(world);
    game::InstallAudio(world);
    engine::AudioSystem& audio = *world.GetSystem<engine::AudioSystem>();
    auto output = std::make_unique<engine::RecordingOutput>(engine::SoundBank::kSampleRate);
    const engine::RecordingOutput& recording = *output;
    audio.SetOutput(std::move(output));
    std::string error;
    const auto steps = engine::InputScript::Read(
        std::filesystem::path(STARBADGE_SOURCE_DIR) / "tests/data/match-walkabout.json", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(game::RunStartup(world, std::string("Game")), 0);
    world.AddSystem<engine::InputScript>(world, *steps);

    std::vector<Heard> heard;
    uint64_t newest = 0;
    // Per frame: the samples it added, and whether any effect sounded at its end.
    std::vector<std::pair<std::size_t, bool>> frames;
    for (int frame = 0; frame < 30 * 60; ++frame)
    {
        world.Step();
        for (const auto& voice : audio.GetMixer().Voices())
        {
            if (!voice.music && voice.id > newest)
            {
                newest = voice.id;
                heard.push_back({world.Time().Now(), voice.sound});
            }
        }
        frames.emplace_back(recording.Samples().size(), audio.GetMixer().EffectVoiceCount() > 0);
    }

    const std::filesystem::path file = data.Path() / "walkabout.wav";
    ASSERT_TRUE(engine::WriteWaveFile(file, recording.Samples(), recording.SampleRate(), error)) << error;
    std::vector<float> samples;
    int rate = 0;
    ASSERT_TRUE(engine::ReadWaveFile(file, samples, rate, error)) << error;
    ASSERT_EQ(rate, engine::SoundBank::kSampleRate);
    EXPECT_NEAR(static_cast<double>(samples.size()) / rate, 30.0, 0.05);

    std::set<std::string> kinds;
    for (const Heard& h : heard)
    {
        kinds.insert(h.sound);
    }
    for (const char* expected : {"melee_hit", "hero_hit", "enemy_death", "badge", "key", "potion"})
    {
        EXPECT_TRUE(kinds.count(expected)) << expected << " is not heard in the walkabout's first 30 s";
    }

    // Each sound is in the file where it started: the next 30 ms are not silent.
    for (const Heard& h : heard)
    {
        const auto from = static_cast<std::size_t>(h.at * rate);
        float peak = 0.0f;
        for (std::size_t i = from; i < std::min(samples.size(), from + rate * 3 / 100); ++i)
        {
            peak = std::max(peak, std::fabs(samples[i]));
        }
        EXPECT_GT(peak, 0.005f) << h.sound << " at " << h.at << " s";
    }

    // Frames that began and ended with nothing playing are exact silence.
    std::size_t silentSamples = 0;
    for (std::size_t f = 1; f < frames.size(); ++f)
    {
        if (frames[f - 1].second || frames[f].second)
        {
            continue;
        }
        for (std::size_t i = frames[f - 1].first; i < frames[f].first; ++i)
        {
            ASSERT_EQ(samples[i], 0.0f) << "at " << static_cast<double>(i) / rate << " s";
        }
        silentSamples += frames[f].first - frames[f - 1].first;
    }
    // The walk to the first badge, before anything happens, is the longest quiet stretch.
    ASSERT_FALSE(heard.empty());
    EXPECT_GT(heard.front().at, 3.0);
    EXPECT_GT(static_cast<double>(silentSamples) / rate, 5.0);
}

} // namespace
