#pragma once
// The lobby's settings window: music and effects volumes (sliders, 0 to 100 %), the mute, the
// screen's shake when the hero is hit, and the window's frame cap. Every change is stored at once
// (the preferences write at the end of the frame) and heard at once; the frame cap applies from
// the next start, as the window's pacing is chosen when it opens. Done (the default button, which the
// back key presses too) closes it.
#include "game/settings/GameSettings.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class SettingsPopup final : public engine::Component
{
  public:
    // Fields, set in the scene.
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> effectsSlider;
    engine::Ref<engine::TextLabel> musicValue;
    engine::Ref<engine::TextLabel> effectsValue;
    engine::Ref<engine::TextLabel> muteLabel;
    engine::Ref<engine::TextLabel> shakeLabel;
    engine::Ref<engine::TextLabel> frameCapLabel;

    void OnStart() override;

    void Open();
    void Close();
    void ToggleMute();
    void ToggleScreenShake();
    void NextFrameCap();

    const GameSettings& Settings() const { return settings_; }

  private:
    void Store();
    void Show();

    GameSettings settings_;
    bool showing_ = false; // sliders set from the settings, not by the player
};

} // namespace game
