// A replay gives each recorded input back where it came, so a fresh world built the same way ends
// the same; and a recording changed anywhere is caught at the frame the change first shows.
#include "engine/ui/UiTestWorld.h"

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputScript.h"
#include "engine/input/Joystick.h"
#include "engine/input/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

using namespace engine;

namespace
{

using Kind = InputEvent::Kind;

// Walks its object by the stick every frame: where it ends up is the sum of every stick input.
class Walker final : public Component
{
  public:
    Joystick* stick = nullptr;
    void OnUpdate() override
    {
        const glm::vec2 axes = stick->Axes();
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + glm::vec3(axes.x, 0.0f, axes.y) * GetWorld().Time().DeltaTime());
    }
};

// A small game: a stick, a walker, and a button that switches a lamp and notes when. The note makes
// the place of a press count: game time before a frame is not the time at its input point.
struct Toy
{
    Toy()
    {
        SceneObject& stickObject = t.Box("Joystick", 0, 960, 1080, 960);
        stick = &stickObject.AddComponent<Joystick>();
        lamp = &t.world.CreateObject("Lamp");
        SceneObject& toggle = t.Box("Toggle", 100, 100, 300, 120);
        toggle.AddComponent<Image>();
        auto& button = toggle.AddComponent<Button>();
        button.Own(button.OnClick().Subscribe([this] {
            lamp->SetActive(!lamp->ActiveSelf());
            lamp->GetTransform().SetLocalPosition(glm::vec3(static_cast<float>(t.world.Time().Now()), 0.0f, 0.0f));
        }));
        walker = &t.world.CreateObject("Walker").AddComponent<Walker>();
        walker->stick = stick;
    }
    uitest::UiTestWorld t;
    Joystick* stick = nullptr;
    SceneObject* lamp = nullptr;
    Walker* walker = nullptr;
};

// A run of 120 frames through every way in: a finger dragging the stick between frames, a button
// pressed between frames, a script's stick and clicks at the input point.
InputRecording RecordToyRun()
{
    Toy toy;
    InputRecorder& recorder = toy.t.world.AddSystem<InputRecorder>(toy.t.world, InputRecording{});
    std::vector<InputScript::Step> steps(3);
    steps[0].at = 0.5;
    steps[0].stick = glm::vec2(0.0f, 1.0f);
    steps[1].at = 1.0;
    steps[1].click = "Canvas/Toggle";
    steps[2].at = 1.5;
    steps[2].stick = glm::vec2(0.0f, 0.0f);
    toy.t.world.AddSystem<InputScript>(toy.t.world, std::move(steps));
    UiDriver finger(toy.t.world, 1);
    for (int frame = 1; frame <= 120; ++frame)
    {
        if (frame == 100)
        {
            finger.PointerDown(540, 1400);
        }
        if (frame > 100 && frame < 110)
        {
            finger.Drag(540.0f + 10.0f * static_cast<float>(frame - 100), 1400);
        }
        if (frame == 110)
        {
            finger.PointerUp(640, 1400);
            UiDriver(toy.t.world).Click("Canvas/Toggle");
        }
        toy.t.world.Step();
    }
    EXPECT_GT(toy.walker->GetTransform().LocalPosition().z, 0.5f) << "the script walked it";
    EXPECT_GT(toy.walker->GetTransform().LocalPosition().x, 0.0f) << "the finger walked it";
    return recorder.Recording();
}

// The frame of the first input of `kind` in the recording (1 on), 0 when there is none.
size_t FrameOf(const InputRecording& r, Kind kind, InputRecording::Point at)
{
    for (size_t f = 0; f < r.frames.size(); ++f)
    {
        for (const InputRecording::Input& input : r.frames[f].inputs)
        {
            if (input.event.kind == kind && input.at == at)
            {
                return f + 1;
            }
        }
    }
    return 0;
}

InputReplayer::Outcome Replay(InputRecording recording)
{
    Toy toy;
    return toy.t.world.AddSystem<InputReplayer>(toy.t.world, std::move(recording)).Run();
}

TEST(InputReplayerTest, AFreshWorldPlayedTheRecordingEndsTheSame)
{
    const InputRecording recording = RecordToyRun();
    ASSERT_EQ(recording.frames.size(), 120u);

    Toy toy;
    InputReplayer& replayer = toy.t.world.AddSystem<InputReplayer>(toy.t.world, recording);
    const InputReplayer::Outcome outcome = replayer.Run();
    EXPECT_FALSE(outcome.firstDifference) << "differs from frame " << outcome.firstDifference.value_or(0);
    EXPECT_EQ(outcome.framesPlayed, 120);
    EXPECT_EQ(toy.t.world.StateChecksum(), recording.frames.back().checksum);
    EXPECT_GT(toy.walker->GetTransform().LocalPosition().x, 0.0f) << "the finger's drag was given back";
    EXPECT_TRUE(toy.lamp->ActiveSelf()) << "switched off by the script and on again by the press";
}

TEST(InputReplayerTest, AChangedRecordingIsCaughtAtTheFrameTheChangeShows)
{
    const InputRecording recording = RecordToyRun();
    using Point = InputRecording::Point;
    const size_t scriptStick = FrameOf(recording, Kind::JoystickAxes, Point::FrameStart);
    const size_t drag = FrameOf(recording, Kind::PointerMove, Point::BeforeFrame);
    const size_t press = FrameOf(recording, Kind::PointerUp, Point::FrameStart);
    ASSERT_GT(scriptStick, 0u);
    ASSERT_GT(drag, scriptStick);
    ASSERT_GT(press, scriptStick);

    struct Case
    {
        const char* what;
        std::function<void(InputRecording&)> change;
        size_t frame;
        const char* problem;
    };
    auto inputAt = [](InputRecording& r, size_t frame, Kind kind) -> InputEvent& {
        for (InputRecording::Input& input : r.frames[frame - 1].inputs)
        {
            if (input.event.kind == kind)
            {
                return input.event;
            }
        }
        throw std::runtime_error("no such input");
    };
    const Case cases[] = {
        {"the script's stick a hair further", [&](InputRecording& r) {
             inputAt(r, scriptStick, Kind::JoystickAxes).position.y = 0.999f;
         }, scriptStick, ""},
        {"the finger's drag a pixel further", [&](InputRecording& r) {
             inputAt(r, drag, Kind::PointerMove).position.x += 1.0f;
         }, drag, ""},
        {"the script's press left out", [&](InputRecording& r) {
             std::erase_if(r.frames[press - 1].inputs, [](const InputRecording::Input& i) {
                 return i.event.kind == Kind::PointerDown || i.event.kind == Kind::PointerUp;
             });
         }, press, ""},
        {"the same press given a frame late", [&](InputRecording& r) {
             auto& inputs = r.frames[press - 1].inputs;
             r.frames[press].inputs.insert(r.frames[press].inputs.begin(), inputs.begin(), inputs.end());
             inputs.clear();
         }, press, ""},
        {"a digest written wrong", [](InputRecording& r) { r.frames[59].checksum ^= 1; }, 60, ""},
        {"a stick that is not there", [&](InputRecording& r) {
             inputAt(r, scriptStick, Kind::JoystickAxes).path = "Canvas/Elsewhere";
         }, scriptStick, "no stick at \"Canvas/Elsewhere\" to set as recorded"},
    };
    for (const Case& c : cases)
    {
        InputRecording changed = recording;
        c.change(changed);
        const InputReplayer::Outcome outcome = Replay(std::move(changed));
        ASSERT_TRUE(outcome.firstDifference) << c.what;
        EXPECT_EQ(*outcome.firstDifference, static_cast<long long>(c.frame)) << c.what;
        EXPECT_EQ(outcome.framesPlayed, static_cast<long long>(c.frame)) << c.what << ": the replay stops there";
        EXPECT_EQ(outcome.problem, c.problem) << c.what;
    }
}

} // namespace
