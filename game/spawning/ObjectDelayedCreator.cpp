#include "game/spawning/ObjectDelayedCreator.h"

#include "game/match/StarBadgeGameMechanic.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace game
{

void ObjectDelayedCreator::OnStart()
{
    StartRoutine(Main());
}

engine::Task<engine::Ref<engine::SceneObject>>
ObjectDelayedCreator::CreateInstance(engine::TemplateRef<> templ, engine::Ref<engine::Transform> parent,
                                     glm::vec3 position, engine::CancellationToken ct)
{
    auto element = std::make_shared<ObjectCreatorQueueElement>();
    element->Template = std::move(templ);
    element->Parent = std::move(parent);
    element->Position = position;
    _queue.push_back(element);
    // From here on only the element is read: the creator may be gone by the time this resumes.
    auto served = engine::WaitUntil(
        GetWorld().Routines(), [element] { return element->Served; }, std::move(ct));
    co_await served;
    co_return element->Instance;
}

engine::Task<void> ObjectDelayedCreator::Main()
{
    engine::RoutineScheduler& routines = GetWorld().Routines();
    const engine::CancellationToken token = DestroyToken();
    StarBadgeGameMechanic* found = GetWorld().FindFirst<StarBadgeGameMechanic>();
    if (!found)
    {
        engine::Log::Write(Object().Path() +
                           ": no StarBadgeGameMechanic in the scene; the delayed creator creates nothing");
        co_return;
    }
    const engine::Ref<StarBadgeGameMechanic> mechanic(*found);
    while (!token.IsCancelled())
    {
        // A mechanic removed with its scene holds the loop here until the creator goes as well, and so
        // does the verdict.
        auto started = engine::WaitWhile(
            routines, [mechanic] { return !mechanic || !mechanic->GameStarted() || mechanic->HasVerdict(); },
            token);
        co_await started;
        if (mechanic && mechanic->HasVerdict())
        {
            continue; // given earlier in this routine pass
        }
        ServeNext();
        // The look at the match's start has cost a frame already; a second one for a zero delay
        // would halve the rate of a creator meant to serve every frame.
        if (delay > 0.0f)
        {
            auto period = engine::Delay(routines, static_cast<double>(delay), token);
            co_await period;
        }
    }
}

bool ObjectDelayedCreator::ServeNext()
{
    while (!_queue.empty())
    {
        const std::shared_ptr<ObjectCreatorQueueElement> element = std::move(_queue.back());
        _queue.pop_back();
        const bool made = Serve(*element);
        element->Served = true;
        if (made)
        {
            return true;
        }
    }
    return false;
}

bool ObjectDelayedCreator::Serve(ObjectCreatorQueueElement& element)
{
    const engine::SceneObject* model = element.Template.Root();
    if (!model)
    {
        engine::Log::Write(Object().Path() + ": a request without its template is dropped");
        return false;
    }
    engine::Transform* parent = element.Parent.Get();
    if (!parent && element.Parent.Anchor())
    {
        engine::Log::Write(Object().Path() + ": the request for " + model->Name() +
                           " is dropped; the object it was to be placed under is gone");
        return false;
    }
    engine::SceneObject& copy = GetWorld().Instantiate(*model, element.Position, parent);
    element.Instance = copy.Handle();
    return true;
}

} // namespace game
