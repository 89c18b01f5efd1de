#pragma once
// The match's throttle on creature creation: spawners hand it a request and wait; it serves one
// request per cycle, the newest first, and only once the match has started and until its verdict. A cycle is a frame's
// look at the match's start, then `delay` seconds of game time (none with `delay` 0 or less, so
// then it serves one request a frame). Nothing bunches up in one frame, and nothing appears before
// the tutorial is over, nor behind the results.
//
// Beyond the plain rules:
// - A request that cannot be served (its template is missing, or the parent it was given is gone)
//   is written to the log and ends for its caller with no copy; the creator goes on with the next
//   request in the same cycle, so one bad request never holds up the others.
// - A request ends for its caller once it is served, also when its copy has been destroyed again
//   before the caller looked: the caller then gets an empty handle instead of waiting for good.
// - A caller cancelled while it waits leaves its request in the stack: the copy is still made at
//   its turn and stays in the scene with nobody to receive it.
#include "game/spawning/ObjectCreatorQueueElement.h"

#include "engine/core/Cancellation.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class ObjectDelayedCreator final : public engine::Component
{
  public:
    // Seconds of game time between two cycles.
    float delay = 0.0f;

    void OnStart() override;

    // Asks for a copy of `templ` under `parent` (top level when empty) at the world `position`,
    // and waits until the request is served: the copy, or empty when it could not be made or is
    // already gone again. The wait ends early, as cancelled, when `ct` fires.
    engine::Task<engine::Ref<engine::SceneObject>> CreateInstance(engine::TemplateRef<> templ,
                                                                  engine::Ref<engine::Transform> parent,
                                                                  glm::vec3 position,
                                                                  engine::CancellationToken ct);

    // The serving loop.
    engine::Task<void> Main();

    // Requests not served yet.
    size_t Pending() const { return _queue.size(); }

  private:
    // Serves the newest request that can be served; the ones that cannot, met on the way, are
    // dropped. Returns whether a copy was made.
    bool ServeNext();
    bool Serve(ObjectCreatorQueueElement& element);

    // Used as a stack: the back is the newest request.
    std::vector<std::shared_ptr<ObjectCreatorQueueElement>> _queue;
};

} // namespace game
