// What a recording keeps: each input under the frame and the place in it where it reached the game,
// whoever sent it, and one digest per frame that moves with the world.
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace
{

using Kind = InputEvent::Kind;
using Point = InputRecording::Point;

// Sets the stick from inside its frame update on one frame: input from where a replay cannot put it.
class MidFrameSender final : public Component
{
  public:
    Joystick* stick = nullptr;
    long long onFrame = 0;
    void OnUpdate() override
    {
        // Compares for equality, so the stick is set on one frame and left alone on the rest.
        if (GetWorld().Time().FrameCount() == onFrame)
        {
            stick->SetAxes(0.0f, -1.0f);
        }
    }
};

// Builds a UI world with a joystick, a clickable button and a recorder that starts from an empty
// recording. The world owns the objects and the recorder; the pointers here only borrow them, so
// they are valid as long as t is.
class InputRecorderTest : public ::testing::Test
{
  protected:
    InputRecorderTest()
    {
        SceneObject& stickObject = t.Box("Joystick", 0, 960, 1080, 960);
        stick = &stickObject.AddComponent<Joystick>();
        SceneObject& ok = t.Box("Ok", 100, 100, 300, 120);
        ok.AddComponent<Image>();
        ok.AddComponent<Button>();
        recorder = &t.world.AddSystem<InputRecorder>(t.world, InputRecording{});
    }

    // Frames are numbered from 1 as in the log messages, while the vector starts at 0. at() throws
    // if the frame was not recorded.
    const std::vector<InputRecording::Input>& Frame(size_t number) const
    {
        return recorder->Recording().frames.at(number - 1).inputs;
    }

    uitest::UiTestWorld t;
    Joystick* stick = nullptr;
    InputRecorder* recorder = nullptr;
};

TEST_F(InputRecorderTest, EachInputIsFiledUnderTheFrameAndPlaceItCameAt)
{
    LogCapture log;
    std::vector<InputScript::Step> steps(1);
    // Due at time zero, so the script sends its stick on the first frame.
    steps[0].at = 0.0;
    steps[0].stick = glm::vec2(1.0f, 0.0f);
    t.world.AddSystem<InputScript>(t.world, std::move(steps));
    MidFrameSender& sender = t.world.CreateObject("Sender").AddComponent<MidFrameSender>();
    sender.stick = stick;
    sender.onFrame = 3;

    UiDriver driver(t.world);
    ASSERT_TRUE(driver.Click("Canvas/Ok")); // before the first frame
    t.world.Step();                        // 1: the script's stick, at the input point
    t.input->SetKeyDown(Key::W, true);
    // Repeating a held key, or an unchanged stick value below, must add no entry: frame 2 is
    // expected to hold one of each.
    t.input->SetKeyDown(Key::W, true); // held already: nothing new reached the game
    t.input->SetControllerStick({0.5f, 0.5f});
    t.input->SetControllerStick({0.5f, 0.5f});
    t.world.Step(); // 2
    t.world.Step(); // 3: the sender sets the stick mid-frame
    t.world.Step(); // 4
    t.world.Step(); // 5

    // The middle of the Ok box: 100 + 300 / 2 and 100 + 120 / 2.
    const glm::vec2 okCentre(250.0f, 160.0f);
    // Order matters in this comparison: the click made before the step precedes the script's
    // input, and its press precedes its release.
    const std::vector<InputRecording::Input> frame1 = {
        {Point::BeforeFrame, {.kind = Kind::PointerDown, .pointer = 1000, .position = okCentre}},
        {Point::BeforeFrame, {.kind = Kind::PointerUp, .pointer = 1000, .position = okCentre}},
        {Point::FrameStart, {.kind = Kind::JoystickAxes, .position = {1.0f, 0.0f}, .path = "Canvas/Joystick"}},
    };
    const std::vector<InputRecording::Input> frame2 = {
        {Point::BeforeFrame, {.kind = Kind::KeyDown, .key = Key::W}},
        {Point::BeforeFrame, {.kind = Kind::ControllerStick, .position = {0.5f, 0.5f}}},
    };
    // The value sent during frame 3 is filed at the start of the following frame, a place where a
    // replay can put it.
    const std::vector<InputRecording::Input> frame4 = {
        {Point::BeforeFrame, {.kind = Kind::JoystickAxes, .position = {0.0f, -1.0f}, .path = "Canvas/Joystick"}},
    };
    // Stops the test here if a frame is missing, before Frame() would throw on it.
    ASSERT_EQ(recorder->Recording().frames.size(), 5u);
    EXPECT_EQ(Frame(1), frame1);
    EXPECT_EQ(Frame(2), frame2);
    EXPECT_TRUE(Frame(3).empty()) << "the mid-frame input waits for the next frame";
    EXPECT_EQ(Frame(4), frame4);
    EXPECT_TRUE(Frame(5).empty());
    // The late input is moved but not silently: one log line names the frame it came from.
    EXPECT_EQ(log.Count("Input recorder: an input came from inside frame 3"), 1u);
}

TEST_F(InputRecorderTest, TheDigestMovesWithTheWorldAndOnlyWithIt)
{
    SceneObject& mover = t.world.CreateObject("Mover");
    t.world.Step();
    t.world.Step(); // nothing changed but time
    // A shift of a millionth of a unit, so the digest must come from the exact values and not from
    // rounded ones.
    mover.GetTransform().SetLocalPosition({0.0f, 0.0f, 1e-6f});
    t.world.Step();
    // Taken after the step with nothing changed since, so it has to equal the digest recorded for
    // frame 3.
    const uint64_t moved = t.world.StateChecksum();
    mover.SetActive(false);
    const uint64_t hidden = t.world.StateChecksum();
    mover.SetActive(true);

    const auto& frames = recorder->Recording().frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0].checksum, frames[1].checksum) << "game time is part of the state";
    EXPECT_EQ(frames[2].checksum, moved);
    EXPECT_NE(hidden, moved) << "an object switched off";
    EXPECT_EQ(t.world.StateChecksum(), moved) << "and back on: the same state, the same digest";
    // The drawn number is discarded; only the generator's changed position can alter the digest.
    t.world.GetRandom().Range(0, 10);
    EXPECT_NE(t.world.StateChecksum(), moved) << "a random draw moves the sequence on";
}

TEST_F(InputRecorderTest, FramesOfAnotherLengthAreLoggedOnce)
{
    LogCapture log;
    t.world.StepWith(1.0 / 60);
    t.world.StepWith(1.0 / 30);
    t.world.StepWith(1.0 / 30);
    // The first frame sets the recording's step, and later frames are measured against it.
    EXPECT_EQ(recorder->Recording().step, 1.0 / 60);
    EXPECT_EQ(log.Count("Input recorder: frame 2 lasted"), 1u);
    // The shorter prefix matches a message about any frame, so together with the line above it
    // shows that frame 2 was reported and frame 3, of the same odd length, was not.
    EXPECT_EQ(log.Count("Input recorder: frame"), 1u);
}

} // namespace
