/*
 * Drives a world through the recorded frames and stops at the first that differs. Run sets frame_
 * and steps the world; the FrameStart and EndFrame hooks work on that same frame_ during the step,
 * so they have to be called by the world being stepped. outcome_.firstDifference doubles as the
 * stop flag: once set, Run starts no further frame and both hooks do nothing.
 */
#include "engine/input/InputReplayer.h"

#include "engine/input/Joystick.h"
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"

#include <cassert>

namespace engine
{

InputReplayer::InputReplayer(World& world, InputRecording recording) : world_(world), recording_(std::move(recording))
{
}

InputReplayer::Outcome InputReplayer::Run()
{
    assert(world_.Time().FrameCount() == 0 && "a replay starts from a fresh world");
    // frame_ counts from 0, reported frames from 1. After a full run it equals frames.size(),
    // which keeps the hooks from indexing past the end if the world steps on.
    for (frame_ = 0; frame_ < recording_.frames.size() && !outcome_.firstDifference; ++frame_)
    {
        Play(InputRecording::Point::BeforeFrame);
        // An input that fails here ends the replay before the step: a failure ahead of frame 3
        // leaves framesPlayed at 2 and firstDifference at 3.
        if (outcome_.firstDifference)
        {
            break;
        }
        world_.StepWith(recording_.step);
        outcome_.framesPlayed = world_.Time().FrameCount();
    }
    return outcome_;
}

void InputReplayer::FrameStart()
{
    if (frame_ < recording_.frames.size() && !outcome_.firstDifference)
    {
        Play(InputRecording::Point::FrameStart);
    }
}

void InputReplayer::EndFrame()
{
    // After a failed input the digests are not compared, so the outcome keeps the problem Differ
    // stored.
    if (frame_ >= recording_.frames.size() || outcome_.firstDifference)
    {
        return;
    }
    const uint64_t expected = recording_.frames[frame_].checksum;
    const uint64_t actual = world_.StateChecksum();
    if (actual != expected)
    {
        outcome_.firstDifference = static_cast<long long>(frame_) + 1;
        outcome_.expected = expected;
        outcome_.actual = actual;
    }
}

void InputReplayer::Play(InputRecording::Point at)
{
    // Inputs keep their recorded order within a point. A failed one does not stop the loop, but
    // Differ keeps only the first problem.
    for (const InputRecording::Input& input : recording_.frames[frame_].inputs)
    {
        if (input.at == at)
        {
            Deliver(input.event);
        }
    }
}

void InputReplayer::Differ(std::string problem)
{
    if (!outcome_.firstDifference)
    {
        // actual keeps its 0, as no digest was taken; a non-empty problem tells this case from a
        // digest mismatch.
        outcome_.firstDifference = static_cast<long long>(frame_) + 1;
        outcome_.expected = recording_.frames[frame_].checksum;
        outcome_.problem = std::move(problem);
    }
}

void InputReplayer::Deliver(const InputEvent& e)
{
    UiInput* input = world_.GetSystem<UiInput>();
    if (!input)
    {
        Differ("the world has no UiInput to give the inputs to");
        return;
    }
    switch (e.kind)
    {
    case InputEvent::Kind::PointerDown:
        input->PointerDown(e.position, e.pointer);
        break;
    case InputEvent::Kind::PointerMove:
        input->PointerMove(e.position, e.pointer);
        break;
    case InputEvent::Kind::PointerUp:
        input->PointerUp(e.position, e.pointer);
        break;
    case InputEvent::Kind::CancelPointers:
        input->CancelAllPointers();
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
        input->SetKeyDown(e.key, e.kind == InputEvent::Kind::KeyDown);
        break;
    case InputEvent::Kind::ReleaseKeys:
        input->ReleaseAllKeys();
        break;
    case InputEvent::Kind::ControllerStick:
        input->SetControllerStick(e.position);
        break;
    case InputEvent::Kind::JoystickAxes:
    {
        SceneObject* object = world_.FindByPath(e.path);
        Joystick* stick = object ? object->GetComponent<Joystick>() : nullptr;
        if (!stick)
        {
            Differ("no stick at \"" + e.path + "\" to set as recorded");
            return;
        }
        stick->SetAxes(e.position.x, e.position.y);
        break;
    }
    case InputEvent::Kind::ScreenSize:
        if (UiSystem* ui = world_.GetSystem<UiSystem>())
        {
            ui->ResizeScreen(e.position);
        }
        break;
    case InputEvent::Kind::Back:
        input->Back();
        break;
    case InputEvent::Kind::FocusLost:
        input->FocusLost();
        break;
    case InputEvent::Kind::Closing:
        input->Closing();
        break;
    case InputEvent::Kind::Scroll:
        input->Scroll(e.position, e.delta);
        break;
    }
}

} // namespace engine
