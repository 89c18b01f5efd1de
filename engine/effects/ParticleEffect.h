#pragma once
// A particle effect as the simulation sees it: whether it plays and for how
// long. The renderer draws the particles from the visual settings and
// ElapsedTime(); nothing here simulates single particles.
//
// Playing is worked out from game time on demand (the time Play was called
// and the duration), so idle and playing effects cost nothing per frame and a
// non-looping effect reads as stopped from the first moment its duration has
// passed. Play and Stop also reach every ParticleEffect below the object
// (child effects), each running on its own duration from then on.
#include "engine/scene/Component.h"

#include <glm/glm.hpp>

namespace engine
{

class ParticleEffect : public Component
{
  public:
    // Fields (registered in EffectsTypes.cpp).
    float duration = 1.0f; // seconds of one run (one loop when looping)
    bool looping = false;
    bool playOnStart = true;
    glm::vec4 color{1.0f};
    float size = 0.2f;   // particle size in world units
    int count = 16;      // particles alive at once
    float spread = 1.0f; // radius the particles fly out to

    void OnStart() override;

    // Restarts this effect and every effect below it from the beginning.
    void Play();
    // Stops this effect and every effect below it at once.
    void Stop();
    bool IsPlaying() const;
    float Duration() const { return duration; }
    // Seconds since the last Play while playing (grows past the duration when
    // looping: the renderer wraps it); 0 when not playing.
    float ElapsedTime() const;

  private:
    void PlaySelf();
    double Now() const;

    bool playing_ = false;
    double startTime_ = 0.0;
};

} // namespace engine
