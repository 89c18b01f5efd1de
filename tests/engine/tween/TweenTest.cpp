/*
 * Steps a small world by hand and checks what tweens write, when they complete and how they end.
 * The pattern is to create a tween, attach its callback, advance the world, then read the
 * transform or a captured local. A tween has no effect until the world advances. Setters and
 * callbacks capture locals by reference, so the world must not be stepped with a tween still
 * running once those locals are gone.
 */
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace
{

class TweenTest : public ::testing::Test
{
  protected:
    // Declared before object because members are initialised in declaration order and object is
    // created by this world.
    World world;
    SceneObject& object = world.CreateObject("Projectile");
};

TEST_F(TweenTest, AMoveArrivesExactlyAtItsDurationAndThenCompletesOnce)
{
    object.GetTransform().SetPosition({1, 0, 1});
    int completions = 0;
    double completedAt = -1;
    // Halfway through its 0.5 s the move is at x = 1 + 10 * 0.5 = 6, which the first step checks.
    Tweens::Move(object, {11, 0, 1}, 0.5f, Ease::Linear)
        .OnComplete(
            [&]
            {
                ++completions;
                completedAt = world.Time().Now();
                EXPECT_EQ(object.GetTransform().Position(), glm::vec3(11, 0, 1))
                    << "the final value is set first";
            });
    world.StepWith(0.25);
    EXPECT_NEAR(object.GetTransform().Position().x, 6.0f, 1e-5);
    EXPECT_EQ(completions, 0);
    world.StepWith(0.25);
    EXPECT_EQ(completions, 1);
    // The callback sees the clock at the end of the step that finished the move, 0.25 + 0.25.
    EXPECT_DOUBLE_EQ(completedAt, 0.5);
    world.RunFrames(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, EasingsAtTheirMidpoints)
{
    struct Case
    {
        Ease ease;
        // Expected progress as a fraction of the whole range, at a quarter and at half of the
        // duration.
        float quarter, half;
    };
    // OutBack with glm's overshoot of 1.70158: (t-1)^2 ((o+1)(t-1) + o) + 1.
    auto outBack = [](float t)
    {
        // At t = 0.5, z is -0.5 and the result is 0.25 * (2.70158 * -0.5 + 1.70158) + 1, about
        // 1.088: past the target before settling back on it.
        const float o = 1.70158f, z = t - 1.0f;
        return z * z * ((o + 1.0f) * z + o) + 1.0f;
    };
    // OutQuad is 1 - (1 - t)^2, so a quarter gives 1 - 0.5625 = 0.4375. The first half of
    // InOutQuad is 2t^2, so a quarter gives 0.125.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::OutBack, outBack(0.25f), outBack(0.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "ease " << static_cast<int>(c.ease));
        // Lives for one case only. The four steps below add up to the full 1 s, so the tween has
        // ended before the vector its setter fills is gone.
        std::vector<float> seen;
        Tweens::Float(
            world, 0.0f, 100.0f, 1.0f, [&seen](float v) { seen.push_back(v); }, c.ease);
        for (int i = 0; i < 4; ++i)
        {
            world.StepWith(0.25);
        }
        // One setter call per step and none at creation. The assert also stops the test before the
        // indexing below could run past the end.
        ASSERT_EQ(seen.size(), 4u);
        EXPECT_NEAR(seen[0], 100.0f * c.quarter, 1e-3);
        EXPECT_NEAR(seen[1], 100.0f * c.half, 1e-3);
        // The last call must deliver the end value exactly, with no rounding left from the easing.
        EXPECT_EQ(seen[3], 100.0f);
    }
    EXPECT_GT(outBack(0.5f), 1.0f) << "OutBack overshoots";
}

TEST_F(TweenTest, TheDefaultEaseIsOutQuad)
{
    float value = 0.0f;
    Tweens::Float(world, 0.0f, 1.0f, 1.0f, [&value](float v) { value = v; });
    world.StepWith(0.5);
    // OutQuad gives 1 - 0.5^2 = 0.75 at half time, where Linear would give 0.5 and InQuad 0.25.
    EXPECT_NEAR(value, 0.75f, 1e-5);
}

TEST_F(TweenTest, DurationsRunInGameTime)
{
    bool done = false;
    world.SetTimeScale(0.5);
    Tweens::Rotate(object, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1.0f)
        .OnComplete([&] { done = true; });
    world.RunFor(1.9); // 0.95 s of game time
    EXPECT_FALSE(done);
    // Brings the total to 2.1 s, which is 1.05 s of game time and so past the 1 s duration.
    world.RunFor(0.2);
    EXPECT_TRUE(done);
    // An unrotated object faces +z, so a quarter turn about y leaves it facing +x.
    const glm::vec3 forward = object.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5);
}

TEST_F(TweenTest, DestroyingTheObjectEndsItsTweensSilently)
{
    SceneObject& owner = world.CreateObject("Label");
    int completions = 0;
    int setterCalls = 0;
    Tweens::Move(object, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Move(object, {0, 0, 10}, 2.0f).OnComplete([&] { ++completions; });
    Tweens::Rotate(object, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), 1.0f)
        .OnComplete([&] { ++completions; });
    // Tied to owner although it touches no transform, so destroying owner has to end it too.
    TweenHandle fade = Tweens::Float(owner, 1.0f, 0.0f, 1.0f, [&](float) { ++setterCalls; });
    fade.OnComplete([&] { ++completions; });
    world.RunFrames(10);
    const int callsBefore = setterCalls;
    world.Destroy(object);
    world.Destroy(owner);
    // Still in the frame it died in, so its memory is there to ask.
    EXPECT_FALSE(Tweens::Move(object, {0, 0, 0}, 1.0f).IsActive()) << "a destroyed object takes no new tween";
    // Long enough for even the 2 s move to have finished had it survived.
    world.RunFor(2.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(setterCalls, callsBefore);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, OverlappingTurnsEachRunToTheirEndAndTheNewestWritesLast)
{
    const glm::vec3 up(0, 1, 0);
    std::vector<std::string> completed;
    Tweens::Rotate(object, glm::angleAxis(glm::radians(90.0f), up), 1.0f, Ease::Linear)
        .OnComplete([&] { completed.push_back("quarter turn"); });
    std::vector<float> yaws;
    auto frame = [&]
    {
        world.StepWith(0.125);
        const glm::vec3 f = object.GetTransform().Forward();
        // Yaw is measured from +z towards +x. atan2 covers -180 to 180 degrees, so 170 reads back
        // unchanged.
        yaws.push_back(glm::degrees(std::atan2(f.x, f.z)));
    };
    frame();
    frame();
    // A second turn while the first is under way starts from where the object is.
    Tweens::Rotate(object, glm::angleAxis(glm::radians(170.0f), up), 0.25f, Ease::Linear)
        .OnComplete([&] { completed.push_back("half turn"); });
    for (int i = 0; i < 7; ++i)
    {
        frame();
    }
    // 22.5 -> 170 over the next two frames, then the first pulls on to its own end.
    const std::vector<float> expected = {11.25f, 22.5f, 96.25f, 170.0f, 56.25f, 67.5f, 78.75f, 90.0f, 90.0f};
    ASSERT_EQ(yaws.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_NEAR(yaws[i], expected[i], 1e-3) << "frame " << i;
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"half turn", "quarter turn"}));
    EXPECT_EQ(TweenSystem::Of(world).ActiveCount(), 0u);
}

TEST_F(TweenTest, ARedirectedMoveFliesOnToItsNewTargetOnlyIfTheOldOneIsKilled)
{
    struct Case
    {
        const char* name;
        bool killFirst;
        glm::vec3 end;
        int firstDone;
    };
    // A move writes all three coordinates, so the first one, left running, takes z back to 0 at
    // its end.
    const Case cases[] = {
        {"killed", true, {5, 0, 4}, 0},
        {"left running", false, {10, 0, 0}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share the object. The last run of each outlasts its tweens, so only the
        // position needs resetting.
        object.GetTransform().SetPosition({0, 0, 0});
        int firstDone = 0, secondDone = 0;
        TweenHandle first = Tweens::Move(object, {10, 0, 0}, 1.0f, Ease::Linear);
        first.OnComplete([&] { ++firstDone; });
        world.StepWith(0.5);
        ASSERT_NEAR(object.GetTransform().Position().x, 5.0f, 1e-5);

        if (c.killFirst)
        {
            first.Kill();
        }
        Tweens::Move(object, {5, 0, 4}, 0.25f, Ease::Linear).OnComplete([&] { ++secondDone; });
        EXPECT_EQ(first.IsActive(), !c.killFirst);
        // If still running, the first move writes x = 6.25 in this step, and the second then
        // overwrites it with (5, 0, 2).
        world.StepWith(0.125);
        EXPECT_NEAR(object.GetTransform().Position().z, 2.0f, 1e-5) << "the newer move writes last";
        EXPECT_NEAR(object.GetTransform().Position().x, 5.0f, 1e-5);
        world.RunFor(1.0);
        EXPECT_EQ(object.GetTransform().Position(), c.end);
        EXPECT_EQ(firstDone, c.firstDone);
        EXPECT_EQ(secondDone, 1);
    }
}

TEST_F(TweenTest, MovesOnOtherObjectsAndRotationsRunAlongside)
{
    SceneObject& other = world.CreateObject("Other");
    int done = 0;
    Tweens::Move(object, {4, 0, 0}, 0.5f).OnComplete([&] { ++done; });
    Tweens::Move(other, {0, 0, 4}, 0.5f).OnComplete([&] { ++done; });
    Tweens::Rotate(object, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)), 0.5f)
        .OnComplete([&] { ++done; });
    // All three tweens last 0.5 s, so a count of 3 shows that none of them displaced another.
    world.RunFor(0.6);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(4, 0, 0));
    EXPECT_EQ(other.GetTransform().Position(), glm::vec3(0, 0, 4));
}

TEST_F(TweenTest, SnappingKeepsEveryPositionOnWholeUnits)
{
    // The start lies between whole units, yet the very first frame must already read as whole.
    object.GetTransform().SetPosition({0.4f, 0, 0});
    std::vector<float> xs;
    Tweens::Move(object, {7, 0, -3}, 1.0f, Ease::Linear, true);
    for (int i = 0; i < 70; ++i)
    {
        world.Step();
        const glm::vec3 p = object.GetTransform().Position();
        EXPECT_EQ(p, glm::round(p)) << "frame " << i;
        xs.push_back(p.x);
    }
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(7, 0, -3));
    // Without snapping x is 0.4 + 6.6t, which lies between 2.5 and 3.5 from about 0.32 s to 0.47
    // s. Frames in that stretch must read 3.
    EXPECT_GT(std::count(xs.begin(), xs.end(), 3.0f), 0) << "passes through the whole units between";
}

TEST_F(TweenTest, KillStopsATweenWhereItIsWithoutItsCallback)
{
    bool done = false;
    TweenHandle tween = Tweens::Move(object, {10, 0, 0}, 1.0f, Ease::Linear);
    tween.OnComplete([&] { done = true; });
    world.StepWith(0.3);
    tween.Kill();
    world.RunFor(2.0);
    EXPECT_NEAR(object.GetTransform().Position().x, 3.0f, 1e-5);
    EXPECT_FALSE(done);
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(); // harmless on a finished tween
}

TEST_F(TweenTest, ACompletionCallbackCanChainTheNextTween)
{
    std::vector<double> finishes;
    Tweens::Move(object, {1, 0, 0}, 0.25f, Ease::Linear)
        .OnComplete(
            [&]
            {
                finishes.push_back(world.Time().Now());
                // Adds a tween while another is completing. It starts from (1, 0, 0) and first
                // advances in the next step; if this step advanced it too, it would finish at
                // 0.375 instead of 0.5.
                Tweens::Move(object, {1, 0, 1}, 0.25f, Ease::Linear)
                    .OnComplete([&] { finishes.push_back(world.Time().Now()); });
            });
    for (int i = 0; i < 4; ++i)
    {
        world.StepWith(0.125);
    }
    EXPECT_EQ(finishes, (std::vector<double>{0.25, 0.5}));
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(1, 0, 1));
}

TEST_F(TweenTest, AZeroDurationCompletesAtTheNextUpdate)
{
    bool done = false;
    // The callback is attached after Move returns, so a tween that completed inside Move would
    // have nothing to call.
    Tweens::Move(object, {3, 0, 0}, 0.0f).OnComplete([&] { done = true; });
    EXPECT_FALSE(done);
    world.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(object.GetTransform().Position(), glm::vec3(3, 0, 0));
}

} // namespace
