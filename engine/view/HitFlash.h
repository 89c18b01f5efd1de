#pragma once
// A character's flash when it is hit: what the front end reads to draw the figure paler for a
// moment. Written by the game's feel, read by the renderer, never by the simulation.
#include "engine/scene/Component.h"

namespace engine
{

class HitFlash final : public Component
{
  public:
    static constexpr double kSeconds = 0.12;

    // Starts the flash over at `now` (game time).
    void Flash(double now) { start_ = now; }
    // 1 at the hit, falling to 0 over kSeconds; 0 before any hit.
    float Amount(double now) const;

  private:
    double start_ = -1.0e9;
};

} // namespace engine
