#pragma once
// What every spawner does once its creature is out: wait a second (a death in its first moments is
// seen after it), then wait for its death or its removal.
#include "engine/routine/RoutineScheduler.h"
#include "engine/routine/Task.h"
#include "engine/scene/Ref.h"

namespace game
{

class MortalCharacter;

// Ends one second after the call when `creature` is already dead or gone by then, otherwise when it
// dies or is removed. Cancelled with `token`.
engine::Task<void> WaitOutCreature(engine::RoutineScheduler& routines, engine::Ref<MortalCharacter> creature,
                                   engine::CancellationToken token);

} // namespace game
