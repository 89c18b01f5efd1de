#pragma once
// The player's settings: music and effects volumes, mute, the screen's shake when the hero is hit,
// and the window's frame cap. Kept in the preferences file under keys of their own, as integers.
// A value of the wrong kind or out of its range reads as its default, with one log line naming the
// key, and the default is written back so the next start is quiet.
#include <array>
#include <cstdint>
#include <string_view>

namespace engine
{
class Preferences;
class World;
} // namespace engine

namespace game
{

struct GameSettings
{
    static constexpr std::string_view MusicVolumeKey = "SettingsMusicVolume";
    static constexpr std::string_view EffectsVolumeKey = "SettingsEffectsVolume";
    static constexpr std::string_view MutedKey = "SettingsMuted";
    static constexpr std::string_view ScreenShakeKey = "SettingsScreenShake";
    static constexpr std::string_view FrameCapKey = "SettingsFrameCap";
    // Frames a second the window may be capped at; 0 follows the display.
    static constexpr std::array<int32_t, 4> FrameCaps = {0, 30, 60, 120};

    int32_t musicVolume = 60;   // percent
    int32_t effectsVolume = 80; // percent
    bool muted = false;
    bool screenShake = true;
    int32_t frameCap = 0;

    static GameSettings Load(engine::Preferences& prefs);
    void Save(engine::Preferences& prefs) const;
    // Hands the volumes to the world's mixer, if it has one.
    void ApplyTo(engine::World& world) const;
    // The next cap after this one, round the list (the popup's button steps through them).
    static int32_t NextFrameCap(int32_t cap);
};

} // namespace game
