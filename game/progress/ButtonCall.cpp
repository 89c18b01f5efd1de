#include "game/progress/ButtonCall.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <typeindex>

namespace game
{

namespace
{
const engine::ComponentType* TypeOf(const engine::Component& c)
{
    if (const engine::ComponentType* type = c.Type())
    {
        return type;
    }
    // Added in code rather than read from a file.
    return engine::TypeRegistry::Global().Find(std::type_index(typeid(c)));
}
} // namespace

void ButtonCall::OnCreated()
{
    Listen();
}

void ButtonCall::OnStart()
{
    // Added in code before its Button: try once more now that the object is complete.
    if (!listening_)
    {
        Listen();
        if (!listening_)
        {
            engine::Log::Format("ButtonCall on \"{0}\": the object has no Button", Object().Path());
        }
    }
}

void ButtonCall::Listen()
{
    // From creation on, so a popup's buttons answer the moment the popup is shown, even before
    // their first frame.
    if (engine::Button* button = Object().GetComponent<engine::Button>())
    {
        Own(button->OnClick().Subscribe([this] { Invoke(); }));
        listening_ = true;
    }
}

bool ButtonCall::Invoke()
{
    std::string fault;
    engine::SceneObject* object = target.Get();
    if (!object)
    {
        fault = "its target object is missing";
    }
    else
    {
        for (const auto& c : object->Components())
        {
            if (c->IsDestroyed())
            {
                continue;
            }
            const engine::ComponentType* type = TypeOf(*c);
            if (!type || !type->IsA(component))
            {
                continue;
            }
            if (const engine::OperationFn* call = type->FindOperation(operation))
            {
                (*call)(*c, argument);
                return true;
            }
            fault = "component " + component + " has no operation \"" + operation + "\"";
            break;
        }
        if (fault.empty())
        {
            fault = "\"" + object->Path() + "\" has no component " + component;
        }
    }
    if (!reported_)
    {
        reported_ = true;
        engine::Log::Format("ButtonCall on \"{0}\": {1}; the click does nothing", Object().Path(), fault);
    }
    return false;
}

} // namespace game
