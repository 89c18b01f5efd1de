#pragma once
// What the animator tests listen with: a component whose operations note each
// event it receives (with the game time it came at), a state behaviour that
// notes its enter and exit calls, and a folder of controller files.
#include "engine/SimulationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorBehaviourRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace animtest
{

inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// Takes the events "Step", "Hit" (with an argument) and "Stop"; "Step" also
// runs `onStep`, so a test can act from inside an event.
class Receiver : public engine::Component
{
  public:
    std::string label = "rx";
    std::function<void()> onStep;

    void Step()
    {
        Journal().push_back(label + ":Step");
        if (onStep)
        {
            onStep();
        }
    }
    void Hit(const std::string& argument) { Journal().push_back(label + ":Hit(" + argument + ")"); }
    void Stop() { Journal().push_back(label + ":Stop"); }
};

// Takes only "Hit": events reach every component that declares them.
class SecondReceiver : public engine::Component
{
  public:
    void Hit(const std::string& argument) { Journal().push_back("second:Hit(" + argument + ")"); }
};

class JournalBehaviour : public engine::AnimatorBehaviour
{
  public:
    std::string label;
    int calls = 0; // per animator copy
    // When set, entering plays this state (a behaviour switching states from inside a switch).
    std::string playOnEnter;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override
    {
        ++calls;
        Journal().push_back(fmt::format("{}:enter {} L{} t={:.2f} #{}", label, state.name, layer,
                                        state.normalizedTime, calls));
        if (!playOnEnter.empty())
        {
            animator.Play(playOnEnter, layer);
        }
    }
    void OnStateExit(engine::Animator&, const engine::AnimatorStateInfo& state, int layer) override
    {
        ++calls;
        Journal().push_back(fmt::format("{}:exit {} L{} t={:.2f} #{}", label, state.name, layer,
                                        state.normalizedTime, calls));
    }
};

inline void RegisterTypes()
{
    engine::RegisterSimulationTypes();
    auto& registry = engine::TypeRegistry::Global();
    registry.Component<Receiver>("AnimTestReceiver")
        .Field("label", &Receiver::label)
        .Operation("Step", &Receiver::Step)
        .Operation("Hit", &Receiver::Hit)
        .Operation("Stop", &Receiver::Stop);
    registry.Component<SecondReceiver>("AnimTestSecondReceiver").Operation("Hit", &SecondReceiver::Hit);
    engine::AnimatorBehaviourRegistry::Register<JournalBehaviour>("JournalBehaviour")
        .Field("label", &JournalBehaviour::label)
        .Field("playOnEnter", &JournalBehaviour::playOnEnter);
}

// A World over a temporary asset folder that tests write controllers into.
class AnimatorFixture
{
  public:
    AnimatorFixture()
    {
        RegisterTypes();
        Journal().clear();
    }

    void WriteController(const std::string& name, const std::string& json) const
    {
        dir_.Write("animators/" + name + ".json", json);
    }

    // An object with an animator on `controller` and a Receiver.
    engine::Animator& MakeAnimated(const std::string& controller, const std::string& name = "Hero")
    {
        engine::SceneObject& object = world_->CreateObject(name);
        object.AddComponent<Receiver>();
        engine::Animator& animator = object.AddComponent<engine::Animator>();
        animator.SetController(controller);
        return animator;
    }

    engine::World& world() { return *world_; }
    const testsupport::TempDir& dir() const { return dir_; }

  private:
    testsupport::TempDir dir_;
    std::unique_ptr<engine::World> world_ =
        std::make_unique<engine::World>(engine::WorldSettings{.assetDir = dir_.Path()});
};

} // namespace animtest
