/*
 * Writes a number on a label and starts the routine that later destroys the label's object; the
 * life time counts from Show, not from creation.
 */
#include "game/combat/ShowingUpValues.h"

#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <string>

namespace game
{

void ShowingUpValues::Show(int32_t value)
{
    if (engine::TextLabel* text = label.Get())
    {
        text->text = std::to_string(value);
    }
    StartRoutine(WaitAndDestroy());
}

engine::Task<void> ShowingUpValues::WaitAndDestroy()
{
    engine::World& world = GetWorld();
    // The destroy token ends the wait if the label goes first.
    auto wait = engine::Delay(world.Routines(), destroyAfter, DestroyToken());
    co_await wait;
    world.Destroy(Object());
}

} // namespace game
