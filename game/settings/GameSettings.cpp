/*
 * Moves the player's settings between the preferences, a plain struct and the audio mixer. Load
 * passes each key through ReadSetting, which checks the stored number against that setting's own
 * test; Save writes the values back under the same keys. ApplyTo hands over only the sound
 * settings, so the other two are left for their users to read from the struct.
 */
#include "game/settings/GameSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <functional>
#include <string>

namespace game
{
namespace
{

// A missing key gives the fallback quietly and is not written. A stored value that fails `valid`
// is logged and overwritten: a music volume of 150 becomes 60.
int32_t ReadSetting(engine::Preferences& prefs, std::string_view key, int32_t fallback,
                    const std::function<bool(int64_t)>& valid, std::string_view expected)
{
    if (!prefs.HasKey(key))
    {
        return fallback;
    }
    const bool text = prefs.HasText(key);
    // The 0 is only a filler for text; `!text` below keeps it from passing as a real 0, which
    // every setting accepts.
    const int64_t value = text ? 0 : prefs.GetInt(key);
    if (!text && valid(value))
    {
        // Narrowed only after the test on the 64-bit value, so 4294967296 is refused instead of
        // wrapping to 0.
        return static_cast<int32_t>(value);
    }
    const std::string shown = text ? "\"" + prefs.GetString(key) + "\"" : std::to_string(value);
    engine::Log::Format("Preferences: {0} is {1}, not {2}; using {3}", key, shown, expected, fallback);
    prefs.SetInt(key, fallback);
    return fallback;
}

} // namespace

GameSettings GameSettings::Load(engine::Preferences& prefs)
{
    GameSettings settings;
    const auto percent = [](int64_t v) { return v >= 0 && v <= 100; };
    const auto flag = [](int64_t v) { return v == 0 || v == 1; };
    settings.musicVolume = ReadSetting(prefs, MusicVolumeKey, settings.musicVolume, percent, "0 to 100");
    settings.effectsVolume = ReadSetting(prefs, EffectsVolumeKey, settings.effectsVolume, percent, "0 to 100");
    settings.muted = ReadSetting(prefs, MutedKey, settings.muted ? 1 : 0, flag, "0 or 1") == 1;
    settings.screenShake = ReadSetting(prefs, ScreenShakeKey, settings.screenShake ? 1 : 0, flag, "0 or 1") == 1;
    settings.frameCap = ReadSetting(
        prefs, FrameCapKey, settings.frameCap,
        [](int64_t v) { return std::find(FrameCaps.begin(), FrameCaps.end(), v) != FrameCaps.end(); },
        "0, 30, 60 or 120");
    return settings;
}

void GameSettings::Save(engine::Preferences& prefs) const
{
    prefs.SetInt(MusicVolumeKey, std::clamp(musicVolume, 0, 100));
    prefs.SetInt(EffectsVolumeKey, std::clamp(effectsVolume, 0, 100));
    prefs.SetInt(MutedKey, muted ? 1 : 0);
    prefs.SetInt(ScreenShakeKey, screenShake ? 1 : 0);
    prefs.SetInt(FrameCapKey, frameCap);
}

void GameSettings::ApplyTo(engine::World& world) const
{
    if (engine::AudioSystem* audio = world.GetSystem<engine::AudioSystem>())
    {
        engine::Mixer& mixer = audio->GetMixer();
        // Percent to the mixer's fraction: 60 gives 0.6.
        mixer.SetMusicVolume(static_cast<float>(musicVolume) / 100.0f);
        mixer.SetEffectsVolume(static_cast<float>(effectsVolume) / 100.0f);
        mixer.SetMuted(muted);
    }
}

int32_t GameSettings::NextFrameCap(int32_t cap)
{
    const auto at = std::find(FrameCaps.begin(), FrameCaps.end(), cap);
    // 30 gives 60; the last entry, 120, and a cap not in the list both give 0. The first test must
    // come first, as `at + 1` is not allowed on the end iterator.
    return at == FrameCaps.end() || at + 1 == FrameCaps.end() ? FrameCaps.front() : *(at + 1);
}

} // namespace game
