#pragma once
// Plays an InputRecording back into a world and checks it comes out the same. The world must be
// fresh (no frame run yet) and started the way the recording says (seed, start, preferences, data):
// the caller does that, this class does the frames. Each recorded frame: the inputs that came before
// it are handed to UiInput (and the stick) between frames, the world steps one recorded frame length,
// the inputs of its input point are handed over there (FrameStart), and after the frame its digest is
// compared with the recorded one. The first frame that differs ends the replay.
#include "engine/input/InputRecording.h"
#include "engine/scene/WorldSystem.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine
{

class World;

class InputReplayer final : public WorldSystem
{
  public:
    struct Outcome
    {
        long long framesPlayed = 0;
        // The first frame whose digest (or whose input) did not match; none: identical throughout.
        std::optional<long long> firstDifference;
        uint64_t expected = 0; // the digests of that frame, recorded and replayed
        uint64_t actual = 0;
        std::string problem; // an input that could not be given back, if that was the difference
    };

    InputReplayer(World& world, InputRecording recording);

    // Plays every recorded frame, or up to the first that differs.
    Outcome Run();

    void FrameStart() override;
    void EndFrame() override;

  private:
    void Play(InputRecording::Point at);
    void Deliver(const InputEvent& event);
    void Differ(std::string problem);

    World& world_;
    InputRecording recording_;
    size_t frame_ = 0; // index of the frame being played
    Outcome outcome_;
};

} // namespace engine
