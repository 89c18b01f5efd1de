// The shipped match, recorded for eight seconds of scripted and finger play and replayed into a fresh
// world: the same seed, data and inputs give the same match frame for frame, and a recording changed
// anywhere is caught at the frame where the change first shows.
#include "game/GameSetup.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/progress/RunStartup.h"

#include "engine/input/InputRecorder.h"
#include "engine/input/InputReplayer.h"
#include "engine/input/InputScript.h"
#include "engine/input/UiDriver.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace
{

using Kind = engine::InputEvent::Kind;
using Point = engine::InputRecording::Point;

// One match is played and recorded once, then fed to new worlds whose outcome reports the first
// frame that differs. Inputs come from two places: script steps, recorded at the start of a frame,
// and a finger driven between frames, recorded before it. One test expects no difference at all,
// the other changes single inputs and expects the difference at exactly that frame. Frames are
// numbered from 1 here while the recording's list starts at 0, hence the many f - 1. At sixty
// frames a second this count gives the eight seconds.
constexpr int RecordedFrames = 480;

// The seed goes into the settings before the world is made, so every random draw, those during
// startup included, follows from it.
std::unique_ptr<engine::World> Match(uint64_t seed)
{
    engine::WorldSettings settings;
    settings.seed = seed;
    auto world = std::make_unique<engine::World>(settings);
    game::InstallGame(*world);
    EXPECT_EQ(game::RunStartup(*world, std::string("Game")), 0);
    return world;
}

// A stick value holds until a later step replaces it, which is why the script ends its walk with a
// step of 0, 0.
engine::InputScript::Step StickAt(double at, float x, float y)
{
    engine::InputScript::Step step;
    step.at = at;
    step.stick = glm::vec2(x, y);
    return step;
}

// With `every` left at 0 the click happens once. The ability choice passes 2.0 and is clicked
// again every two seconds.
engine::InputScript::Step ClickAt(double at, std::string path, double every = 0.0)
{
    engine::InputScript::Step step;
    step.at = at;
    step.click = std::move(path);
    step.every = every;
    return step;
}

// A missing hero fails the test but gives the origin, so the run can go on to its other checks
// without using a null pointer.
glm::vec3 HeroPosition(const engine::World& world)
{
    const game::PlayerController* hero = world.FindFirst<game::PlayerController>();
    EXPECT_TRUE(hero);
    return hero ? hero->GetTransform().Position() : glm::vec3(0.0f);
}

struct RecordedMatch
{
    engine::InputRecording recording;
    glm::vec3 heroAtStart{0.0f};
    glm::vec3 heroAtEnd{0.0f};
};

// The tutorial closed by the script, a walk west and north with the script's stick, the ability offers
// taken as they come, then a finger dragging the stick east between frames.
const RecordedMatch& Recorded()
{
    // Built on first use and then shared by both tests, whichever runs first. It is const, so a
    // test that wants to alter the recording must work on a copy.
    static const RecordedMatch recorded = [] {
        RecordedMatch r;
        auto world = Match(7);
        engine::InputRecorder& recorder = world->AddSystem<engine::InputRecorder>(*world, engine::InputRecording{});
        world->AddSystem<engine::InputScript>(
            *world, std::vector<engine::InputScript::Step>{
                        ClickAt(2.5, "Canvas/TutorialMove/Close"), ClickAt(3.5, "Canvas/TutorialBadges/Close"),
                        StickAt(4.0, -0.923f, 0.385f), ClickAt(4.5, "Canvas/AbilityPanel/Choice1", 2.0),
                        StickAt(5.3, 0.0f, 1.0f), StickAt(6.5, 0.0f, 0.0f)});
        engine::UiDriver finger(*world, 1);
        for (int frame = 1; frame <= RecordedFrames; ++frame)
        {
            // Frame 60 is one second in, well before the script's first click at 2.5 and its first
            // walk at 4.0.
            if (frame == 60)
            {
                r.heroAtStart = HeroPosition(*world); // spawned, not walked yet
            }
            // Frame 420 is 7 seconds in, after the script let go of the stick at 6.5, so the
            // finger's drag does not overlap the scripted walk.
            if (frame == 420)
            {
                finger.PointerDown(300, 1500);
            }
            if (frame > 420 && frame < 470)
            {
                // The finger moves two pixels a frame, from 302 at frame 421 to 398 at frame 469,
                // and is lifted at 400.
                finger.Drag(300.0f + 2.0f * static_cast<float>(frame - 420), 1500);
            }
            if (frame == 470)
            {
                finger.PointerUp(400, 1500);
            }
            // The finger calls above come before the step, which is what marks them as BeforeFrame
            // inputs in the recording.
            world->Step();
        }
        r.heroAtEnd = HeroPosition(*world);
        r.recording = recorder.Recording();
        return r;
    }();
    return recorded;
}

// The recording is taken by value because the replayer takes it over. The hero's position is read
// here because the world ends with this function.
engine::InputReplayer::Outcome Replay(engine::InputRecording recording, uint64_t seed, glm::vec3* heroAtEnd = nullptr)
{
    auto world = Match(seed);
    engine::InputReplayer& replayer = world->AddSystem<engine::InputReplayer>(*world, std::move(recording));
    const engine::InputReplayer::Outcome outcome = replayer.Run();
    if (heroAtEnd)
    {
        *heroAtEnd = HeroPosition(*world);
    }
    return outcome;
}

// The first frame holding an input of `kind` at `at`, 1 on; 0 when none does.
size_t FrameOf(const engine::InputRecording& r, Kind kind, Point at, size_t from = 1)
{
    // Searching from 1 keeps 0 free to mean that nothing was found, and a `from` of 0 would index
    // before the first frame.
    for (size_t f = from; f <= r.frames.size(); ++f)
    {
        for (const engine::InputRecording::Input& input : r.frames[f - 1].inputs)
        {
            if (input.event.kind == kind && input.at == at)
            {
                return f;
            }
        }
    }
    return 0;
}

TEST(MatchReplayTest, AReplayedMatchEndsInTheSameStateFrameForFrame)
{
    const RecordedMatch& recorded = Recorded();
    ASSERT_EQ(recorded.recording.frames.size(), static_cast<size_t>(RecordedFrames));
    EXPECT_GT(glm::distance(recorded.heroAtStart, recorded.heroAtEnd), 1.0f) << "the hero went somewhere";
    ASSERT_GT(FrameOf(recorded.recording, Kind::PointerMove, Point::BeforeFrame), 0u) << "the finger was recorded";

    // The second run would show anything that one world leaves behind for the next, such as shared
    // static state.
    for (int run = 0; run < 2; ++run)
    {
        glm::vec3 heroAtEnd(0.0f);
        const engine::InputReplayer::Outcome outcome = Replay(recorded.recording, 7, &heroAtEnd);
        EXPECT_FALSE(outcome.firstDifference)
            << "run " << run << " differs from frame " << outcome.firstDifference.value_or(0);
        EXPECT_EQ(outcome.framesPlayed, RecordedFrames);
        // Exactly, not nearly: a replay is the same arithmetic on the same inputs.
        EXPECT_EQ(heroAtEnd, recorded.heroAtEnd) << "run " << run;
    }
}

TEST(MatchReplayTest, AChangedRecordingIsCaughtAtTheFrameOfTheChange)
{
    const engine::InputRecording& recording = Recorded().recording;
    const size_t firstClose = FrameOf(recording, Kind::PointerUp, Point::FrameStart);
    const size_t firstStick = FrameOf(recording, Kind::JoystickAxes, Point::FrameStart);
    const size_t fingerDown = FrameOf(recording, Kind::PointerDown, Point::BeforeFrame);
    // These checks also protect the cases below: a frame of 0 would make the index firstClose - 1
    // wrap round.
    ASSERT_GT(firstClose, 0u);
    ASSERT_GT(firstStick, firstClose);
    ASSERT_GT(fingerDown, firstStick);

    // The pointer leads into the recording passed in, so writing through it changes that copy. The
    // cases use it unchecked, relying on FrameOf having found such an input in that frame.
    auto first = [](engine::InputRecording& r, size_t frame, Kind kind) -> engine::InputEvent* {
        for (engine::InputRecording::Input& input : r.frames[frame - 1].inputs)
        {
            if (input.event.kind == kind)
            {
                return &input.event;
            }
        }
        return nullptr;
    };
    struct Case
    {
        const char* what;
        std::function<void(engine::InputRecording&)> change;
        size_t frame;
    };
    const Case cases[] = {
        {"the tutorial left open", [&](engine::InputRecording& r) { r.frames[firstClose - 1].inputs.clear(); },
         firstClose},
        {"the stick pushed a thousandth less", [&](engine::InputRecording& r) {
             // The recorded push was -0.923, so even a change of 0.001 has to show in the very
             // frame where it is applied.
             first(r, firstStick, Kind::JoystickAxes)->position.x = -0.922f;
         }, firstStick},
        {"the finger put down a pixel lower", [&](engine::InputRecording& r) {
             first(r, fingerDown, Kind::PointerDown)->position.y += 1.0f;
         }, fingerDown},
    };
    for (const Case& c : cases)
    {
        // A copy for each case, so the changes do not add up and the shared recording stays as it
        // was.
        engine::InputRecording changed = recording;
        c.change(changed);
        const engine::InputReplayer::Outcome outcome = Replay(std::move(changed), 7);
        // Stops the test when no difference was found, since the next line reads the optional's
        // value.
        ASSERT_TRUE(outcome.firstDifference) << c.what;
        EXPECT_EQ(*outcome.firstDifference, static_cast<long long>(c.frame)) << c.what;
    }

    // Another seed with the same inputs is another match: the enemies come elsewhere.
    const engine::InputReplayer::Outcome reseeded = Replay(recording, 8);
    // Only the existence of a difference is checked, as the frame where another seed first shows
    // is not fixed by this test.
    EXPECT_TRUE(reseeded.firstDifference) << "the digest follows the random draws";
}

} // namespace
