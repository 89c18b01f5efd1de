#pragma once
// Runs every tween of one World in its FrameUpdate, in the order they were
// started. Progress is measured against game time: a tween started at game
// time t with duration d reads (now - t) / d, so a tween started inside a
// physics step or a frame update keeps the time it was started at, and time
// scale applies as it does to everything else.
//
// Tweens started while the system updates (from a completion callback) join
// the next update. Finished tweens are dropped at the end of each update.
// Tweens never replace one another: several on one object all run, and the
// list order (start order) decides that the newest writes last; see Tweens.h.
#include "engine/scene/WorldSystem.h"
#include "engine/tween/TweenHandle.h"

#include <memory>
#include <vector>

namespace engine
{

class World;
struct TweenState;

class TweenSystem final : public WorldSystem
{
  public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;

    // The world's tween system, added on first use.
    static TweenSystem& Of(World& world);

    TweenHandle Start(std::shared_ptr<TweenState> tween);
    void FrameUpdate() override;

    World& GetWorld() const { return world_; }
    // Tweens that have not finished yet.
    size_t ActiveCount() const;

  private:
    World& world_;
    // In start order, which is the order they write in each update.
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

} // namespace engine
