// The player's settings in the preferences file: what the popup sets survives a restart and reaches
// the mixer, and a bad stored value reads as its default with one log line and is repaired.
#include "game/GameSetup.h"
#include "game/audio/GameAudio.h"
#include "game/progress/RunStartup.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsPopup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/input/UiDriver.h"
#include "engine/input/UiInput.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{

// Runs the game's real lobby on a preferences file in a temporary directory and checks what the
// settings do there. The helper builds a world whose preferences live in the given directory,
// installs the game and its audio, and only then runs the start-up, so calling it twice with one
// directory acts as a restart. The first test goes through the popup and such a restart; the
// second needs no world and loads broken files straight through Preferences; the third checks the
// frame cap's cycle alone. The tests share no state, as each makes its own directory.
std::unique_ptr<engine::World> Lobby(const std::filesystem::path& data)
{
    engine::WorldSettings settings;
    settings.preferences = std::make_shared<engine::Preferences>(data);
    auto world = std::make_unique<engine::World>(settings);
    game::InstallGame(*world);
    game::InstallAudio(*world);
    // An ASSERT would not compile in a function that returns a value, so a failed start is
    // recorded and the world is still handed back.
    EXPECT_EQ(game::RunStartup(*world, std::string("Lobby")), 0);
    world->RunFrames(5);
    return world;
}

TEST(GameSettingsTest, WhatThePopupSetsIsHeardAtOnceAndSurvivesARestart)
{
    // Declared outside the block below, so the directory outlives the first world and the second
    // start finds its file.
    testsupport::TempDir data;
    {
        auto world = Lobby(data.Path());
        engine::UiDriver driver(*world);
        ASSERT_TRUE(driver.Click("Canvas/SettingsButton"));
        world->RunFrames(2);
        game::SettingsPopup* popup = world->FindFirst<game::SettingsPopup>();
        ASSERT_NE(popup, nullptr) << "the button opens the popup";
        // Sliders run in fractions while the settings hold whole percents: 0.25 here is "25 %" on
        // the label and 25 once loaded.
        popup->musicSlider->SetValue(0.25f);
        popup->effectsSlider->SetValue(0.5f);
        // One click each moves a setting off its default: muted from off to on, shake from on to
        // off, the frame cap from 0 to 30.
        ASSERT_TRUE(driver.Click("Canvas/SettingsPopup/Window/MuteButton"));
        ASSERT_TRUE(driver.Click("Canvas/SettingsPopup/Window/ShakeButton"));
        ASSERT_TRUE(driver.Click("Canvas/SettingsPopup/Window/FrameCapButton"));
        world->RunFrames(2);
        // Read while the popup is still open, so the mixer must follow the controls without
        // waiting for Done.
        const engine::Mixer& mixer = world->GetSystem<engine::AudioSystem>()->GetMixer();
        EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.25f);
        EXPECT_FLOAT_EQ(mixer.EffectsVolume(), 0.5f);
        EXPECT_TRUE(mixer.Muted());
        EXPECT_EQ(popup->musicValue->text, "25 %");
        EXPECT_EQ(popup->muteLabel->text, "Sound: Off");
        EXPECT_EQ(popup->frameCapLabel->text, "Frame cap: 30 fps");
        ASSERT_TRUE(driver.Click("Canvas/SettingsPopup/Window/DoneButton"));
        world->RunFrames(2);
        EXPECT_EQ(world->FindFirst<game::SettingsPopup>(), nullptr) << "Done closes it";
        // Opened again, the back key closes it and leaves the lobby open.
        ASSERT_TRUE(driver.Click("Canvas/SettingsButton"));
        world->RunFrames(40); // past the half second a button in sight ignores keys
        ASSERT_NE(world->FindFirst<game::SettingsPopup>(), nullptr);
        EXPECT_TRUE(world->GetSystem<engine::UiInput>()->Back());
        world->RunFrames(2);
        EXPECT_EQ(world->FindFirst<game::SettingsPopup>(), nullptr) << "Escape closes it";
        EXPECT_EQ(world->ActiveScene()->Name(), "Lobby");
    }
    // A new start, from the file alone.
    auto world = Lobby(data.Path());
    const game::GameSettings read = game::GameSettings::Load(world->Prefs());
    EXPECT_EQ(read.musicVolume, 25);
    EXPECT_EQ(read.effectsVolume, 50);
    EXPECT_TRUE(read.muted);
    EXPECT_FALSE(read.screenShake);
    EXPECT_EQ(read.frameCap, 30);
    // No popup has been opened in this world, so the start-up itself must have passed the stored
    // values to the mixer.
    const engine::Mixer& mixer = world->GetSystem<engine::AudioSystem>()->GetMixer();
    EXPECT_FLOAT_EQ(mixer.MusicVolume(), 0.25f);
    EXPECT_TRUE(mixer.Muted());
}

TEST(GameSettingsTest, ABadValueReadsAsItsDefaultWithOneLogLineAndIsRepaired)
{
    struct Case
    {
        const char* file; // the preferences file's text
        const char* logged;
    };
    // Each file breaks one key by range, type or list and leaves out the others; the single log
    // line expected shows that a missing key takes its default silently.
    const Case cases[] = {
        {R"({"SettingsMusicVolume": 250})", "Preferences: SettingsMusicVolume is 250, not 0 to 100; using 60"},
        {R"({"SettingsMusicVolume": -1})", "Preferences: SettingsMusicVolume is -1, not 0 to 100; using 60"},
        {R"({"SettingsEffectsVolume": "loud"})",
         "Preferences: SettingsEffectsVolume is \"loud\", not 0 to 100; using 80"},
        {R"({"SettingsMuted": 2})", "Preferences: SettingsMuted is 2, not 0 or 1; using 0"},
        {R"({"SettingsScreenShake": "yes"})", "Preferences: SettingsScreenShake is \"yes\", not 0 or 1; using 1"},
        {R"({"SettingsFrameCap": 45})", "Preferences: SettingsFrameCap is 45, not 0, 30, 60 or 120; using 0"},
    };
    const game::GameSettings defaults;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        testsupport::TempDir data;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Preferences opens it.
        std::ofstream(data.Path() / "preferences.json") << c.file;
        {
            engine::Preferences prefs(data.Path());
            engine::LogCapture log;
            const game::GameSettings read = game::GameSettings::Load(prefs);
            EXPECT_EQ(log.Count("Preferences: "), 1u);
            // The first line is shown only if there is one, since front() on an empty list is
            // undefined.
            EXPECT_TRUE(log.Contains(c.logged)) << (log.Lines().empty() ? "" : log.Lines().front());
            EXPECT_EQ(read.musicVolume, defaults.musicVolume);
            EXPECT_EQ(read.effectsVolume, defaults.effectsVolume);
            EXPECT_EQ(read.muted, defaults.muted);
            EXPECT_EQ(read.screenShake, defaults.screenShake);
            EXPECT_EQ(read.frameCap, defaults.frameCap);
        }
        // A second Preferences on the same directory sees only what reached the file: had 250
        // stayed there instead of 60, this load would log again.
        engine::Preferences again(data.Path());
        engine::LogCapture log;
        game::GameSettings::Load(again);
        EXPECT_EQ(log.Count("Preferences: "), 0u) << "the default was written back";
    }
}

TEST(GameSettingsTest, TheFrameCapStepsRoundItsList)
{
    EXPECT_EQ(game::GameSettings::NextFrameCap(0), 30);
    EXPECT_EQ(game::GameSettings::NextFrameCap(30), 60);
    EXPECT_EQ(game::GameSettings::NextFrameCap(60), 120);
    EXPECT_EQ(game::GameSettings::NextFrameCap(120), 0);
    // A cap off the list goes to 0, not to the next higher entry, 60.
    EXPECT_EQ(game::GameSettings::NextFrameCap(45), 0);
}

} // namespace
