/*
 * Shows the settings and turns slider moves and button presses into changes of them. Each change
 * edits settings_ and goes through Store, which saves it, applies it to the world and calls Show
 * to redraw everything. Because Show also sets the sliders, showing_ marks that stretch so their
 * callbacks ignore it.
 */
#include "game/settings/SettingsPopup.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

#include <cmath>
#include <string>

namespace game
{
namespace
{

std::string Percent(int32_t value)
{
    return std::to_string(value) + " %";
}

std::string OnOff(bool on)
{
    return on ? "On" : "Off";
}

} // namespace

void SettingsPopup::OnStart()
{
    settings_ = GameSettings::Load(GetWorld().Prefs());
    Show();
    // One handler for both sliders: the member pointer says which volume to change. A slider not
    // set in the scene is skipped.
    const auto follow = [this](engine::Ref<engine::Slider>& slider, int32_t GameSettings::*field)
    {
        if (engine::Slider* s = slider.Get())
        {
            Own(s->OnValueChanged().Subscribe(
                [this, field](float value)
                {
                    // Without this test a value set by Show would count as a player's change, and
                    // Store and Show could call each other in turn.
                    if (!showing_)
                    {
                        // Rounded, not cut off: 0.496 is stored as 50, where a plain cast would
                        // give 49.
                        settings_.*field = static_cast<int32_t>(std::lround(value * 100.0f));
                        Store();
                    }
                }));
        }
    };
    follow(musicSlider, &GameSettings::musicVolume);
    follow(effectsSlider, &GameSettings::effectsVolume);
}

void SettingsPopup::Show()
{
    showing_ = true;
    if (engine::Slider* s = musicSlider.Get())
    {
        s->SetValue(static_cast<float>(settings_.musicVolume) / 100.0f);
    }
    if (engine::Slider* s = effectsSlider.Get())
    {
        s->SetValue(static_cast<float>(settings_.effectsVolume) / 100.0f);
    }
    // Lowered as soon as both sliders are set; a flag left up would make the player's own moves be
    // ignored.
    showing_ = false;
    if (engine::TextLabel* label = musicValue.Get())
    {
        label->text = Percent(settings_.musicVolume);
    }
    if (engine::TextLabel* label = effectsValue.Get())
    {
        label->text = Percent(settings_.effectsVolume);
    }
    if (engine::TextLabel* label = muteLabel.Get())
    {
        label->text = "Sound: " + OnOff(!settings_.muted);
    }
    if (engine::TextLabel* label = shakeLabel.Get())
    {
        label->text = "Screen shake: " + OnOff(settings_.screenShake);
    }
    if (engine::TextLabel* label = frameCapLabel.Get())
    {
        // A cap of 0 reads "Display", 60 reads "60 fps".
        label->text = "Frame cap: " + (settings_.frameCap == 0 ? std::string("Display")
                                                              : std::to_string(settings_.frameCap) + " fps");
    }
}

void SettingsPopup::Store()
{
    settings_.Save(GetWorld().Prefs());
    settings_.ApplyTo(GetWorld());
    // Redraws the labels and also moves the slider to the stored whole percent, so 0.496 settles
    // at 0.5.
    Show();
}

void SettingsPopup::Open()
{
    // Read afresh, so the window shows what is stored now rather than what was loaded at its
    // start.
    settings_ = GameSettings::Load(GetWorld().Prefs());
    Show();
    Object().SetActive(true);
}

void SettingsPopup::Close()
{
    Object().SetActive(false);
}

void SettingsPopup::ToggleMute()
{
    settings_.muted = !settings_.muted;
    Store();
}

void SettingsPopup::ToggleScreenShake()
{
    settings_.screenShake = !settings_.screenShake;
    Store();
}

void SettingsPopup::NextFrameCap()
{
    settings_.frameCap = GameSettings::NextFrameCap(settings_.frameCap);
    Store();
}

} // namespace game
