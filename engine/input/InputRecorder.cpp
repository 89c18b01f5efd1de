/*
 * Collects the inputs a UiInput delivers into the frames of a recording and closes each frame with
 * the world's checksum. Heard sorts an input by the world's current loop point into thisFrame_ or
 * nextFrame_; EndFrame moves thisFrame_ into the recording and lets nextFrame_ take its place. The
 * first frame's length becomes the recording's step, against which later frames are measured.
 */
#include "engine/input/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"

#include <cassert>
#include <cmath>

namespace engine
{

InputRecorder::InputRecorder(World& world, InputRecording start) : world_(world), recording_(std::move(start))
{
    assert(world.Time().FrameCount() == 0 && "an InputRecorder goes on before the first frame");
    // Frame lengths are differences of the unscaled clock, so the first one needs this starting
    // value.
    lastUnscaled_ = world.Time().UnscaledNow();
    if (UiInput* input = world.GetSystem<UiInput>())
    {
        listening_ = input->Delivered().Subscribe([this](const InputEvent& event) { Heard(event); });
    }
    else
    {
        Log::Write("Input recorder: the world has no UiInput; nothing it hears can be recorded");
    }
}

void InputRecorder::Heard(const InputEvent& event)
{
    switch (world_.CurrentPoint())
    {
    case World::LoopPoint::BetweenFrames:
        thisFrame_.push_back({InputRecording::Point::BeforeFrame, event});
        break;
    case World::LoopPoint::FrameStart:
        thisFrame_.push_back({InputRecording::Point::FrameStart, event});
        break;
    case World::LoopPoint::InFrame:
        if (!warnedMidFrame_)
        {
            warnedMidFrame_ = true;
            Log::Format("Input recorder: an input came from inside frame {0}, where a replay cannot give it "
                        "back; it is kept for before the next frame, and a replay may differ from there",
                        world_.Time().FrameCount());
        }
        // An input heard inside frame 5 waits here while EndFrame closes frame 5, then heads the
        // list of frame 6, ahead of inputs that come between the two frames.
        nextFrame_.push_back({InputRecording::Point::BeforeFrame, event});
        break;
    }
}

void InputRecorder::EndFrame()
{
    const double unscaled = world_.Time().UnscaledNow();
    const double length = unscaled - lastUnscaled_;
    lastUnscaled_ = unscaled;
    // An empty list marks the first frame to close, so this test must come before the push_back
    // below.
    if (recording_.frames.empty())
    {
        recording_.step = length;
    }
    // A tolerance for the rounding of the running sum of game time, far below any wall-clock jitter.
    else if (std::abs(length - recording_.step) > 1e-9 && !warnedStep_)
    {
        warnedStep_ = true;
        Log::Format("Input recorder: frame {0} lasted {1} s, not {2} s like the first; a replay steps every "
                    "frame alike and may differ from there (run with a fixed step)",
                    world_.Time().FrameCount(), length, recording_.step);
    }
    recording_.frames.push_back({std::move(thisFrame_), world_.StateChecksum()});
    thisFrame_ = std::move(nextFrame_);
    nextFrame_.clear();
}

} // namespace engine
