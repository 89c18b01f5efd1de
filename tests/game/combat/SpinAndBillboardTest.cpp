/*
 * Checks two components that set an object's rotation as the world runs: one spins it about the
 * world's up axis, the other gives it the same world rotation as a camera. Comparisons use world
 * rotations, because the billboard's label hangs under a turned character and its local rotation
 * alone would say little. The components act during frames, so time has to pass between a change
 * and the comparison that follows it.
 */
#include "CombatTestSupport.h"

#include "game/combat/CameraFacingBillboard.h"
#include "game/combat/Rotator.h"

#include "engine/view/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace
{

using combattest::Stage;

// For unit quaternions the dot product is the cosine of half the angle between them, so both
// inputs must be normalised. The tolerance of 1e-5 lets through a difference of about half a
// degree.
void ExpectSameRotation(glm::quat actual, glm::quat expected)
{
    // q and -q are the same turn.
    EXPECT_NEAR(std::abs(glm::dot(actual, expected)), 1.0f, 1e-5f)
        << "actual (" << actual.w << ", " << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(RotatorTest, ASecondAtNinetyDegreesTurnsATiltedObjectAQuarterAboutTheWorldsUp)
{
    // With frames of 0.02 seconds, the one second run below is 50 frames, and 90 degrees per
    // second comes to 1.8 degrees in each.
    auto world = std::make_unique<engine::World>(engine::WorldSettings{.frameDuration = 0.02});
    game::InstallGame(*world);
    Stage stage(*world);
    engine::SceneObject& object = stage.Add("Spinner");
    // The tilt makes the object's own up differ from the world's; without it, a spin about either
    // axis would pass.
    const glm::quat tilt = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    object.GetTransform().SetLocalRotation(tilt);
    object.AddComponent<game::Rotator>().speed = 90.0f;
    stage.Go();

    world->RunFor(1.0);
    // The quarter turn stands on the left, so it applies about the world's axis after the tilt.
    // With the factors swapped it would be a turn about the object's own axis.
    ExpectSameRotation(object.GetTransform().Rotation(),
                       glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * tilt);
}

// The camera is pitched by 50 degrees and the character turned by 135, so a label that merely
// inherits its parent's rotation cannot match the camera. The label gets no billboard here; tests
// add one as they need it.
struct BillboardScene
{
    std::unique_ptr<engine::World> world = combattest::NewWorld();
    engine::SceneObject* camera = nullptr;
    engine::SceneObject* character = nullptr;
    engine::SceneObject* label = nullptr;

    BillboardScene()
    {
        Stage stage(*world);
        camera = &stage.Add("Camera", nullptr, glm::vec3(0, 10, -8));
        camera->AddComponent<engine::Camera>().main = true;
        camera->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(50.0f), glm::vec3(1, 0, 0)));
        character = &stage.Add("Character", nullptr, glm::vec3(2, 0, 3));
        character->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(135.0f), glm::vec3(0, 1, 0)));
        label = &stage.Add("Label", character, glm::vec3(0, 2, 0));
        stage.Go();
    }
};

TEST(CameraFacingBillboardTest, TheObjectTurnsWithTheMainCameraWhateverItsCharacterDoes)
{
    BillboardScene scene;
    scene.label->AddComponent<game::CameraFacingBillboard>();
    scene.world->RunFrames(1);
    ExpectSameRotation(scene.label->GetTransform().Rotation(), scene.camera->GetTransform().Rotation());

    // The character turns during the frame update; the label still faces the camera afterwards.
    scene.character->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(-40.0f), glm::vec3(0, 1, 0)));
    scene.world->RunFrames(1);
    ExpectSameRotation(scene.label->GetTransform().Rotation(), scene.camera->GetTransform().Rotation());
}

TEST(CameraFacingBillboardTest, AfterStillFramesItStillFollowsEveryKindOfTurn)
{
    // The billboard leaves its object alone while nothing turns; each of these must still reach it.
    BillboardScene scene;
    scene.label->AddComponent<game::CameraFacingBillboard>();
    scene.world->RunFrames(3);
    // Rotations are local and replace the earlier ones, and each case starts from what the
    // previous ones left behind.
    const struct
    {
        const char* what;
        engine::Transform* transform;
        glm::quat local;
    } turns[] = {
        {"the camera turns", &scene.camera->GetTransform(),
         glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0))},
        {"the character turns", &scene.character->GetTransform(),
         glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0))},
        {"something turns the label itself", &scene.label->GetTransform(),
         glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))},
    };
    for (const auto& turn : turns)
    {
        SCOPED_TRACE(turn.what);
        turn.transform->SetLocalRotation(turn.local);
        scene.world->RunFrames(1);
        ExpectSameRotation(scene.label->GetTransform().Rotation(), scene.camera->GetTransform().Rotation());
        // One frame has to be enough to catch up with a turn; two more show that the result holds
        // once things are still again.
        scene.world->RunFrames(2);
        ExpectSameRotation(scene.label->GetTransform().Rotation(), scene.camera->GetTransform().Rotation());
    }
}

TEST(CameraFacingBillboardTest, ACameraSetInTheEditorWinsOverTheMainOne)
{
    BillboardScene scene;
    engine::SceneObject& other = scene.world->CreateObject("Side Camera");
    other.GetTransform().SetRotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    auto& side = other.AddComponent<engine::Camera>();
    Stage stage(*scene.world);
    engine::SceneObject& label = stage.Add("Side Label", scene.character);
    // Set before the first frame runs, so the billboard has its own camera from the start. The two
    // cameras' rotations differ, so following the main one would fail.
    label.AddComponent<game::CameraFacingBillboard>().camera = engine::Ref<engine::Camera>(side);
    stage.Go();
    scene.world->RunFrames(1);
    ExpectSameRotation(label.GetTransform().Rotation(), other.GetTransform().Rotation());
}

} // namespace
