/*
 * Checks which camera a world treats as its main one and how a following camera moves. The follow
 * tests share one world with a target and a camera, then step frames and compare positions with
 * values worked out by hand. Smoothing is exponential in elapsed time, so the expected gap depends
 * on the time passed and not on the number of frames.
 */
#include "engine/effects/Camera.h"
#include "engine/animation/SimulationTypes.h"
#include "engine/effects/FollowCamera.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{

TEST(CameraTest, TheMainCameraIsTheFlaggedOneOrElseTheFirstEnabled)
{
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    // Created first and then disabled, so it would be chosen if the search ignored the enabled
    // state.
    Camera& off = world.CreateObject("Off").AddComponent<Camera>();
    off.SetEnabled(false);
    Camera& first = world.CreateObject("First").AddComponent<Camera>();
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &first);
    second.main = true;
    EXPECT_EQ(Camera::Main(world), &second);
    // The flag is still set, but an inactive object does not qualify, so the choice falls back to
    // the first enabled camera.
    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);
    EXPECT_TRUE(first.orthographic);
}

class FollowCameraTest : public ::testing::Test
{
  protected:
    FollowCameraTest()
    {
        target.GetTransform().SetPosition({2, 0, 3});
        follow.target = Ref<Transform>(target.GetTransform());
        follow.offset = {0, 10, -10};
        follow.smoothing = 0.2f;
    }

    // The world must stay declared first: the two references below are initialised from it in
    // declaration order, before the constructor body uses them.
    World world;
    SceneObject& target = world.CreateObject("Hero");
    FollowCamera& follow = world.CreateObject("Camera").AddComponent<FollowCamera>();
};

TEST_F(FollowCameraTest, StartsOnTargetAndLooksAtItFromTheOffset)
{
    world.RunFrames(1);
    // Target (2, 0, 3) plus offset (0, 10, -10), reached on the first frame with no glide from the
    // origin.
    EXPECT_EQ(follow.GetTransform().Position(), glm::vec3(2, 10, -7));
    const glm::vec3 forward = follow.GetTransform().Forward();
    EXPECT_NEAR(forward.x, 0.0f, 1e-5);
    EXPECT_NEAR(forward.y, -std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5);
}

TEST_F(FollowCameraTest, GlidesAfterAMovingTargetTheSameWayAtAnyFrameRate)
{
    world.RunFrames(1);
    // The hero jumps 10 units; the camera closes 1 - e^(-t / 0.2) of the gap.
    target.GetTransform().SetPosition({12, 0, 3});
    world.RunFrames(12); // 0.2 s
    // After one time constant e^-1 of the 10 units remains, about 3.68, so x should be near 8.32.
    const float gap = 10.0f * std::exp(-1.0f);
    EXPECT_NEAR(follow.GetTransform().Position().x, 12.0f - gap, 0.05f);

    World coarse;
    SceneObject& hero = coarse.CreateObject("Hero");
    FollowCamera& camera = coarse.CreateObject("Camera").AddComponent<FollowCamera>();
    camera.target = Ref<Transform>(hero.GetTransform());
    camera.smoothing = 0.2f;
    // Puts the camera on its target first, so that the jump that follows is smoothed.
    coarse.StepWith(0.01);
    hero.GetTransform().SetPosition({10, 0, 0});
    coarse.StepWith(0.1);
    coarse.StepWith(0.1);
    // Two steps of 0.1 s each leave e^-0.5 of the gap, together the same e^-1 as the twelve short
    // frames above.
    EXPECT_NEAR(camera.GetTransform().Position().x, 10.0f - gap, 0.05f);
}

TEST_F(FollowCameraTest, FollowsTweensOfTheSameFrameAndStaysPutWithoutATarget)
{
    // Without smoothing any remaining distance in x would come from update order, not from lag.
    follow.smoothing = 0.0f;
    world.RunFrames(1);
    Tweens::Move(target, {6, 0, 3}, 0.5f, Ease::Linear);
    // A quarter second, half of the tween, so the target is still moving when the two are
    // compared.
    world.RunFrames(15);
    EXPECT_NEAR(follow.GetTransform().Position().x, target.GetTransform().Position().x, 1e-5)
        << "follows in late update, after the tween moved the target";
    const glm::vec3 before = follow.GetTransform().Position();
    world.Destroy(target);
    world.RunFrames(5);
    EXPECT_EQ(follow.GetTransform().Position(), before);
}

} // namespace
