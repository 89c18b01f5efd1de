/*
 * Registers the settings popup with the engine's global type registry, pairing strings with
 * pointers to its fields and operations in one chained call.
 */
#include "game/settings/SettingsTypes.h"

#include "game/settings/SettingsPopup.h"

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"

namespace game
{

void RegisterSettingsTypes()
{
    // The compiler checks the member pointers but not the strings, so renaming a member in the
    // class leaves its registered name unchanged until the string is edited too.
    engine::TypeRegistry::Global()
        .Component<SettingsPopup>("SettingsPopup")
        .Field("musicSlider", &SettingsPopup::musicSlider)
        .Field("effectsSlider", &SettingsPopup::effectsSlider)
        .Field("musicValue", &SettingsPopup::musicValue)
        .Field("effectsValue", &SettingsPopup::effectsValue)
        .Field("muteLabel", &SettingsPopup::muteLabel)
        .Field("shakeLabel", &SettingsPopup::shakeLabel)
        .Field("frameCapLabel", &SettingsPopup::frameCapLabel)
        .Operation("Open", &SettingsPopup::Open)
        .Operation("Close", &SettingsPopup::Close)
        .Operation("ToggleMute", &SettingsPopup::ToggleMute)
        .Operation("ToggleScreenShake", &SettingsPopup::ToggleScreenShake)
        .Operation("NextFrameCap", &SettingsPopup::NextFrameCap);
}

} // namespace game
