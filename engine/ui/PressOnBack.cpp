/*
 * Registers a back handler at creation if input and a button exist by then. The handler looks the
 * button up again on each press, and returns false when it is absent or not interactable.
 */
#include "engine/ui/PressOnBack.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace engine
{

void PressOnBack::OnCreated()
{
    UiInput* input = GetWorld().GetSystem<UiInput>();
    if (!input)
    {
        return;
    }
    if (!Object().GetComponent<Button>())
    {
        Log::Write(Object().Path() + ": PressOnBack has no Button beside it; the back key passes it by");
        return;
    }
    input->AddBackHandler(*this, [this] {
        Button* button = Object().GetComponent<Button>();
        if (!button || !button->IsInteractable())
        {
            return false;
        }
        // The result is ignored: even when the key guard refuses the click, the handler returns
        // true.
        button->PressByKey();
        return true;
    });
}

} // namespace engine
