#pragma once
// Loads animator controllers for one World (each file once, from
// <asset dir>/animators/<name>.json) and advances every active, enabled
// animator once per frame in its FrameUpdate, in the order they were first
// enabled. A controller that fails to load is logged once, one line per fault
// ("animators/Hero.json: /layers/0/transitions/2/to: unknown state \"Jump\""),
// and every animator using it stays inert.
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine
{

class Animator;
class World;

class AnimatorSystem final : public WorldSystem
{
  public:
    struct ControllerLoad
    {
        std::shared_ptr<const AnimatorController> controller; // null when the file is bad
        std::string error;                                    // every fault, one per line
    };

    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    // The world's animator system, added on first use.
    static AnimatorSystem& Of(World& world);

    const ControllerLoad& Load(const std::string& name);
    void FrameUpdate() override;

    // Logs `message` the first time `key` is noticed in this World; for faults that
    // would otherwise repeat every frame or for every copy of a character.
    void Notice(const std::string& key, std::string_view message);

    size_t TrackedCount() const { return animators_.size(); }

  private:
    friend class Animator;
    void Track(Animator& animator);

    World& world_;
    std::unordered_map<std::string, ControllerLoad> controllers_;
    std::vector<Ref<Animator>> animators_;
    std::unordered_set<std::string> noticed_;
};

} // namespace engine
