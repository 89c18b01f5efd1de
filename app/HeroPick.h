#pragma once
// The hero the command line asked for (--hero), picked for every match the run opens: the one it
// starts in, each one played again from the results, each one the lobby's play button opens. It is
// a part of the run's start, like its seed, so a replay started alike picks the same heroes; the
// lobby's selection is left as the player set it. A hero the save does not own yet can be played
// this way, which the lobby could not offer.
//
// The pick is made at the end of the frame that loaded the scene, before anything in it has
// started, as the app does for the scene it starts in before the first frame.
#include "engine/core/Cancellation.h"
#include "engine/scene/WorldSystem.h"

#include <string>

namespace engine
{
class World;
}

namespace app
{

class HeroPick final : public engine::WorldSystem
{
  public:
    // From the scene active now on; that scene's own pick is the caller's.
    HeroPick(engine::World& world, std::string hero);

    void EndFrame() override;

  private:
    engine::World& world_;
    std::string hero_;
    engine::CancellationToken closed_;
};

} // namespace app
