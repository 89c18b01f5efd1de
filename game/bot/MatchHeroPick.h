#pragma once
// The hero a run asked for (the command line's --hero, a bot's hero), picked for every match the run
// opens: the one it starts in, each one played again from the results, each one the lobby's play
// button opens. It belongs to the run's start, like its seed, so a replay started alike picks the
// same heroes where the run did; the lobby's selection is left as the player set it. A hero the save
// does not own yet can be played this way, which the lobby's roster could not offer.
//
// The pick is made at the end of the frame that loaded the scene, before anything in it has started.
#include "engine/core/Cancellation.h"
#include "engine/scene/WorldSystem.h"

#include <string>

namespace engine
{
class World;
}

namespace game
{

class MatchHeroPick final : public engine::WorldSystem
{
  public:
    // Picks `hero` in the scene open now if it is a match (before its first frame), and in every
    // match opened after. False, with the reason, when that match's catalogue has no such hero.
    static bool Start(engine::World& world, const std::string& hero, std::string& error);

    // From the scene active now on; that scene's own pick is the caller's (Start makes it).
    MatchHeroPick(engine::World& world, std::string hero);

    const std::string& Hero() const { return hero_; }

    void EndFrame() override;

  private:
    engine::World& world_;
    std::string hero_;
    engine::CancellationToken closed_;
};

} // namespace game
