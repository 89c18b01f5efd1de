/*
 * Checks that a button call finds its target component by registered type name and runs a named
 * operation on it, also when the name is that of a base type or the operation is inherited.
 */
#include "game/progress/ButtonCall.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace
{

class TestPopup : public engine::Component
{
public:
    int closed = 0;
    void Close() { ++closed; }
};

class TestWinPopup : public TestPopup
{
};

TEST(ButtonCall, ANamedBaseTypeReachesTheDerivedComponentAndItsInheritedOperation)
{
    auto& registry = engine::TypeRegistry::Global();
    // Close is registered for the base type only. The derived type merely names its base, and that
    // link is what lets both lookups below succeed.
    registry.Component<TestPopup>("TestEndPopup").Operation("Close", &TestPopup::Close);
    registry.Component<TestWinPopup>("TestWinEndPopup").Base<TestPopup>();

    engine::World world;
    engine::SceneObject& popup = world.CreateObject("Popup");
    auto& win = popup.AddComponent<TestWinPopup>();
    engine::SceneObject& button = world.CreateObject("Close button");
    button.AddComponent<engine::Button>();
    auto& call = button.AddComponent<game::ButtonCall>();
    call.target = popup.Handle();
    call.operation = "Close";

    for (const char* component : {"TestEndPopup", "TestWinEndPopup"})
    {
        // The first name must match a component of a derived type, the second must find the
        // operation in its base.
        SCOPED_TRACE(component);
        call.component = component;
        const int before = win.closed;
        EXPECT_TRUE(call.Invoke());
        EXPECT_EQ(win.closed, before + 1);
    }
}

} // namespace
