/*
 * Checks which camera draws what, how cameras are read from scene files, and how a camera follows
 * a target. Selection and layer tests build their cameras in code. The file tests splice a
 * fragment of JSON into a one-camera scene, load it into the fixture's world and look at the
 * camera or the error that results. The follow tests step the world by frames or by chosen time
 * steps and compare positions with values worked out from the offset and the smoothing time.
 */
#include "engine/view/Camera.h"
#include "engine/SimulationTypes.h"
#include "engine/scene/World.h"
#include "engine/tween/Tweens.h"
#include "engine/view/FollowCamera.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace
{

TEST(CameraTest, TheMainCameraIsTheFlaggedOneOrElseTheFirstEnabled)
{
    World world;
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& off = world.CreateObject("Off").AddComponent<Camera>();
    // The disabled camera is created first, so picking simply by creation order would return the
    // wrong one.
    off.SetEnabled(false);
    Camera& first = world.CreateObject("First").AddComponent<Camera>();
    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &first);
    second.main = true;
    EXPECT_EQ(Camera::Main(world), &second);
    // Here the object is switched off, not the component. The flag counts for nothing on an
    // inactive object, and the choice falls back to the first enabled camera.
    second.Object().SetActive(false);
    EXPECT_EQ(Camera::Main(world), &first);
    EXPECT_TRUE(first.orthographic);
}

TEST(CameraTest, APictureCameraNeverTakesTheScreen)
{
    World world;
    Camera& picture = world.CreateObject("Model Camera").AddComponent<Camera>();
    picture.targetPicture = "hero_model";
    picture.main = true;
    // Even flagged as main and alone in the world, a camera with a target picture is passed over,
    // and the result is null.
    EXPECT_EQ(Camera::Main(world), nullptr);
    Camera& screen = world.CreateObject("Main Camera").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(world), &screen);

    Camera& second = world.CreateObject("Second").AddComponent<Camera>();
    second.targetPicture = "hero_model";
    Camera& off = world.CreateObject("Off").AddComponent<Camera>();
    off.targetPicture = "other";
    off.SetEnabled(false);
    // The list keeps creation order, leaves out the screen camera and the disabled one, and holds
    // both cameras that share a picture name.
    EXPECT_EQ(Camera::PictureCameras(world), (std::vector<Camera*>{&picture, &second}));
}

TEST(CameraTest, ACameraDrawsTheLayersOfItsMask)
{
    World world;
    Camera& camera = world.CreateObject("Camera").AddComponent<Camera>();
    SceneObject& object = world.CreateObject("Thing");
    struct Case
    {
        LayerMask mask;
        int layer;
        bool drawn;
    };
    // Layers 0 and 31 try both ends of the mask. Layer 7 next to the removed layer 8 would expose
    // a mask that is off by one bit.
    const Case cases[] = {
        {LayerMask::Everything(), 0, true},
        {LayerMask::Everything(), 31, true},
        {LayerMask::Everything().Without(8), 8, false},
        {LayerMask::Everything().Without(8), 7, true},
        {LayerMask::Of({8}), 8, true},
        {LayerMask::Of({8}), 0, false},
        {LayerMask::Nothing(), 0, false},
    };
    // This comes before the loop because each case overwrites the mask.
    EXPECT_EQ(camera.cullingMask, LayerMask::Everything()) << "a new camera draws every layer";
    for (const Case& c : cases)
    {
        camera.cullingMask = c.mask;
        object.SetLayer(c.layer);
        EXPECT_EQ(camera.Draws(object), c.drawn) << "mask " << c.mask.Bits() << ", layer " << c.layer;
    }
}

// Cameras read from files: the mask by names or numbers, and the picture they draw into.
class CameraFileTest : public ::testing::Test
{
  protected:
    CameraFileTest()
    {
        // The world member is already built when this body runs, so the types and layers.json are
        // put in place after construction but before the first load.
        RegisterSimulationTypes();
        dir.Write("layers.json", R"({"layers": {"Default": 0, "UIModel": 8}})");
    }

    // The argument is spliced in after the type field, so it must be at least one complete JSON
    // member without outer braces; an empty string would leave a trailing comma. Each call
    // overwrites the same scene file and loads it into the same world, so a camera pointer should
    // not be kept across calls.
    LoadResult Load(const std::string& camera)
    {
        dir.Write("scenes/Test.json",
                  R"({"objects": [{"name": "Camera", "components": [{"type": "Camera", )" + camera + "}]}]}");
        return world.LoadScene("Test");
    }

    Camera* Loaded() const { return world.FindFirst<Camera>(); }

    // The directory is declared before the world because the world's initializer takes its path.
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

TEST_F(CameraFileTest, MasksReadAsListsOrAsEverythingExcept)
{
    struct Case
    {
        const char* field;
        LayerMask mask;
    };
    // Names go through layers.json, so "Default" becomes 0 and "UIModel" becomes 8, while plain
    // numbers are taken as they are. The last row has no mask at all and must keep the default of
    // every layer.
    const Case cases[] = {
        {R"("cullingMask": ["Default", 3])", LayerMask::Of({0, 3})},
        {R"("cullingMask": {"except": ["UIModel"]})", LayerMask::Everything().Without(8)},
        {R"("cullingMask": {"except": []})", LayerMask::Everything()},
        {R"("cullingMask": [])", LayerMask::Nothing()},
        {R"("main": true)", LayerMask::Everything()},
    };
    for (const Case& c : cases)
    {
        // The second load, in the message, runs only if the first one failed, and is there to
        // fetch its error text.
        ASSERT_TRUE(Load(c.field)) << c.field << ": " << Load(c.field).error;
        EXPECT_EQ(Loaded()->cullingMask, c.mask) << c.field;
    }
    ASSERT_TRUE(Load(R"("targetPicture": "hero_model")"));
    EXPECT_EQ(Loaded()->targetPicture, "hero_model");
    EXPECT_FALSE(Loaded()->DrawsToScreen());
}

TEST_F(CameraFileTest, DumpsWriteMasksThatReadBackTheSame)
{
    // Only the masks are compared, not the written JSON, so the writer is free to use the list or
    // the "except" form as long as it reads back equal.
    const LayerMask masks[] = {LayerMask::Of({0, 3}), LayerMask::Everything().Without(8),
                               LayerMask::Nothing(), LayerMask::Everything()};
    for (const LayerMask& mask : masks)
    {
        nlohmann::ordered_json written;
        FieldTraits<LayerMask>::Write(written, mask);
        ASSERT_TRUE(Load("\"cullingMask\": " + written.dump())) << written.dump();
        EXPECT_EQ(Loaded()->cullingMask, mask) << written.dump();
    }
}

TEST_F(CameraFileTest, BadMasksNameTheFileAndThePath)
{
    struct Case
    {
        const char* field;
        const char* error;
    };
    // Each text is searched for inside the error, so a row may hold just its beginning. List
    // entries are addressed by index: the unknown "Hud" is the second entry, hence the 1 at the
    // end of its path.
    const Case cases[] = {
        {R"("cullingMask": "Default")", "/objects/0/components/0/cullingMask: expected a list of layers, or"},
        {R"("cullingMask": [40])", "/objects/0/components/0/cullingMask/0: expected a layer"},
        {R"("cullingMask": ["Default", "Hud"])",
         "/objects/0/components/0/cullingMask/1: unknown layer \"Hud\" (layers.json names Default, UIModel)"},
        {R"("cullingMask": {"except": 8})",
         "/objects/0/components/0/cullingMask/except: expected a list of layers"},
        {R"("cullingMask": {"except": [], "only": [0]})",
         "/objects/0/components/0/cullingMask/only: unknown field \"only\""},
    };
    for (const Case& c : cases)
    {
        const LoadResult result = Load(c.field);
        EXPECT_FALSE(result.ok) << c.field;
        EXPECT_NE(result.error.find(std::string("scenes/Test.json: ") + c.error), std::string::npos)
            << c.field << "\n  gave: " << result.error;
    }
}

class FollowCameraTest : public ::testing::Test
{
  protected:
    FollowCameraTest()
    {
        // With the offset set below, the camera belongs at (2 + 0, 0 + 10, 3 - 10) = (2, 10, -7).
        target.GetTransform().SetPosition({2, 0, 3});
        follow.target = Ref<Transform>(target.GetTransform());
        follow.offset = {0, 10, -10};
        follow.smoothing = 0.2f;
    }

    World world;
    SceneObject& target = world.CreateObject("Hero");
    FollowCamera& follow = world.CreateObject("Camera").AddComponent<FollowCamera>();
};

TEST_F(FollowCameraTest, StartsOnTargetAndLooksAtItFromTheOffset)
{
    // One frame is enough although smoothing is on, so the first update places the camera directly
    // instead of gliding from where it was created.
    world.RunFrames(1);
    EXPECT_EQ(follow.GetTransform().Position(), glm::vec3(2, 10, -7));
    // From the offset (0, 10, -10) the way to the target is (0, -10, 10), which has a length of 10
    // times the root of 2; hence the root of one half in y and z.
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
    // After 0.2 s, one full smoothing time, e^-1 of the 10 units is left, about 3.68, so x should
    // be near 8.32.
    const float gap = 10.0f * std::exp(-1.0f);
    EXPECT_NEAR(follow.GetTransform().Position().x, 12.0f - gap, 0.05f);

    World coarse;
    SceneObject& hero = coarse.CreateObject("Hero");
    FollowCamera& camera = coarse.CreateObject("Camera").AddComponent<FollowCamera>();
    camera.target = Ref<Transform>(hero.GetTransform());
    camera.smoothing = 0.2f;
    // This first step settles the camera on the hero at the origin, so the glide measured below
    // starts from there.
    coarse.StepWith(0.01);
    hero.GetTransform().SetPosition({10, 0, 0});
    // Two steps of 0.1 s cover the same 0.2 s as the twelve frames above. Each leaves e^-0.5 of
    // the gap, about 0.607, and 0.607 squared is again about 0.368, so x ends near 6.32.
    coarse.StepWith(0.1);
    coarse.StepWith(0.1);
    EXPECT_NEAR(camera.GetTransform().Position().x, 10.0f - gap, 0.05f);
}

TEST_F(FollowCameraTest, FollowsTweensOfTheSameFrameAndStaysPutWithoutATarget)
{
    follow.smoothing = 0.0f;
    world.RunFrames(1);
    Tweens::Move(target, {6, 0, 3}, 0.5f, Ease::Linear);
    // Fifteen frames are 0.25 s, half of the tween, so the target is still moving. A camera one
    // frame late would trail by about 0.13 units, far beyond the tolerance.
    world.RunFrames(15);
    EXPECT_NEAR(follow.GetTransform().Position().x, target.GetTransform().Position().x, 1e-5)
        << "follows in late update, after the tween moved the target";
    const glm::vec3 before = follow.GetTransform().Position();
    // The fixture's reference to the target must not be used after this; only the camera's
    // position is read from here on.
    world.Destroy(target);
    world.RunFrames(5);
    EXPECT_EQ(follow.GetTransform().Position(), before);
}

} // namespace
