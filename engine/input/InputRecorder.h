#pragma once
// Keeps a running world's inputs and per-frame digests as an InputRecording, from the frame after it
// is added (add it before the first frame: a replay starts from a fresh world). It listens at the
// input boundary (UiInput::Delivered), so it keeps what reached the game from any source: a person at
// the window, a headless run's presses, an input script, a bot. Each input is filed under the frame it
// belongs to: one that came between frames under the next frame, "before" it; one at a frame's input
// point under that frame. An input sent from inside a frame's hooks has no place a replay could give
// it back at: it is filed before the next frame and logged once, and a replay will likely differ there.
#include "engine/core/Subscription.h"
#include "engine/input/InputRecording.h"
#include "engine/scene/WorldSystem.h"

#include <vector>

namespace engine
{

class World;

class InputRecorder final : public WorldSystem
{
  public:
    // `start` is the recording's opening (seed, start arguments, preferences, data); frames are
    // added to it as the world runs. Needs the world's UiInput (engine::AddUiSystems).
    InputRecorder(World& world, InputRecording start);

    void EndFrame() override;

    const InputRecording& Recording() const { return recording_; }

  private:
    void Heard(const InputEvent& event);

    World& world_;
    InputRecording recording_;
    std::vector<InputRecording::Input> thisFrame_;
    std::vector<InputRecording::Input> nextFrame_;
    double lastUnscaled_ = 0.0;
    bool warnedMidFrame_ = false;
    bool warnedStep_ = false;
    Subscription listening_;
};

} // namespace engine
