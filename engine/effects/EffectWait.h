#pragma once
// Playing an effect and waiting for it to finish, the step that closes every pick-up and burst.
#include "engine/routine/RoutineScheduler.h"

namespace engine
{

class ParticleEffect;

// Plays `effect` and returns a wait that ends once it has stopped playing or has been destroyed.
// Keep the wait in a named variable before awaiting it: g++ may end temporaries of a co_await
// expression too early.
RoutineScheduler::Wait PlayToTheEnd(RoutineScheduler& scheduler, ParticleEffect& effect);

} // namespace engine
