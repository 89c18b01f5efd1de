/*
 * Feeds presses, moves, keys and a controller stick straight into the test world's input and reads
 * the joystick's axes right after each call, with no frame run in between. A press inside the
 * region takes the stick for that finger until it lifts, and the axes are its distance from the
 * landing point over the radius. When no finger holds it, axes set by code come first, then keys,
 * then the controller. Input stays set until it is released, so each test lets go of what an
 * earlier step left behind or builds on it.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/input/Joystick.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

class JoystickTest : public ::testing::Test
{
  protected:
    JoystickTest()
    {
        // The lower half of a half-resolution screen, so a canvas unit is half a screen pixel.
        t.ui->SetScreenSize({540, 960});
        // On this screen the region covers y from 480 to 960, so presses at y 700 land inside it
        // and those at y 100 outside.
        region = &t.Box("Stick", 0, 960, 1080, 960);
        stick = &region->AddComponent<Joystick>();
        stick->radius = 100; // 50 screen pixels
    }

    // Compares both axes with a small tolerance, since scaling and normalizing leave rounding
    // errors.
    void ExpectAxes(glm::vec2 expected, const std::string& what)
    {
        EXPECT_NEAR(stick->Horizontal(), expected.x, 1e-4f) << what;
        EXPECT_NEAR(stick->Vertical(), expected.y, 1e-4f) << what;
    }

    uitest::UiTestWorld t;
    SceneObject* region = nullptr;
    Joystick* stick = nullptr;
};

struct DragCase
{
    glm::vec2 offset; // screen pixels from the press
    glm::vec2 axes;
};

TEST_F(JoystickTest, DragFromWhereTheFingerLandsGivesClampedAxes)
{
    // With 50 pixels of radius, 25 to the right gives 0.5, and 30 down gives -0.6 because screen y
    // grows downward. The offset (300, 400) is 500 long, ten times the radius, so it shrinks to
    // length 1.
    const DragCase cases[] = {
        {{25, 0}, {0.5f, 0}},        {{0, -50}, {0, 1}}, // up the screen is +vertical
        {{0, 30}, {0, -0.6f}},       {{200, 0}, {1, 0}}, // past the radius: clamped
        {{30, -40}, {0.6f, 0.8f}},                       // exactly the radius
        {{300, 400}, {0.6f, -0.8f}},                     // far out diagonally: direction kept, length 1
    };
    for (const DragCase& c : cases)
    {
        const glm::vec2 press{200, 700};
        // The last case drags from here to y 1100, below the screen, and the stick still follows.
        t.input->PointerDown(press);
        EXPECT_TRUE(stick->IsHeld());
        EXPECT_EQ(stick->StickCenter(), press) << "the stick floats to the finger";
        ExpectAxes({0, 0}, "no movement yet");
        t.input->PointerMove(press + c.offset);
        ExpectAxes(c.axes, "offset " + std::to_string(c.offset.x) + "," + std::to_string(c.offset.y));
        EXPECT_LE(glm::length(stick->Axes()), 1.0f + 1e-5f);
        t.input->PointerUp(press + c.offset);
        ExpectAxes({0, 0}, "released");
        // The touch must be over before the next case, which presses at the same point.
        EXPECT_FALSE(stick->IsHeld());
    }
}

TEST_F(JoystickTest, PressesOutsideTheRegionDoNothingAndOtherFingersAreIgnored)
{
    t.input->PointerDown({200, 100}); // upper half of the screen
    t.input->PointerMove({250, 100});
    EXPECT_FALSE(stick->IsHeld());
    ExpectAxes({0, 0}, "outside");
    t.input->PointerUp({250, 100});

    t.input->PointerDown({200, 700}, 1);
    t.input->PointerDown({400, 700}, 2);
    t.input->PointerMove({410, 700}, 2);
    // Finger 1 moves 25 left for -0.5. Had finger 2 taken the stick, its own 10 pixels to the
    // right would show.
    t.input->PointerMove({175, 700}, 1);
    ExpectAxes({-0.5f, 0}, "the second finger does not steal the stick");
    t.input->PointerUp({400, 700}, 2);
    // Lifting the other finger must not let go of the stick.
    EXPECT_TRUE(stick->IsHeld());
    t.input->PointerUp({175, 700}, 1);
    EXPECT_FALSE(stick->IsHeld());
}

struct KeyCase
{
    std::vector<Key> keys;
    glm::vec2 axes;
};

TEST_F(JoystickTest, KeysDriveTheSameAxesWithDiagonalsOfLengthOne)
{
    const float d = 1.0f / std::sqrt(2.0f);
    // Opposite keys cancel, so W, S and D leave only right. Two keys for one direction count no
    // further than one.
    const KeyCase cases[] = {
        {{Key::W}, {0, 1}},
        {{Key::Down}, {0, -1}},
        {{Key::A}, {-1, 0}},
        {{Key::Right}, {1, 0}},
        {{Key::W, Key::D}, {d, d}},
        {{Key::Left, Key::S}, {-d, -d}},
        {{Key::Up, Key::A}, {-d, d}},
        {{Key::A, Key::D}, {0, 0}},
        {{Key::W, Key::Up, Key::D, Key::Right}, {d, d}},
        {{Key::W, Key::S, Key::D}, {1, 0}},
    };
    for (const KeyCase& c : cases)
    {
        for (Key k : c.keys)
        {
            t.input->SetKeyDown(k, true);
        }
        ExpectAxes(c.axes, "keys");
        // Without this the keys of one case would still be down in the next.
        t.input->ReleaseAllKeys();
        ExpectAxes({0, 0}, "keys released");
    }
}

TEST_F(JoystickTest, SourcesTakeTurnsByPrecedence)
{
    // About 0.11 long, too small a push to count.
    t.input->SetControllerStick({0.1f, 0.05f});
    ExpectAxes({0, 0}, "inside the controller's dead zone");
    t.input->SetControllerStick({0.0f, 2.0f});
    ExpectAxes({0, 1}, "controller, clamped to length 1");

    t.input->SetKeyDown(Key::A, true);
    ExpectAxes({-1, 0}, "keys beat the controller");

    stick->SetAxes(0.3f, -0.4f);
    ExpectAxes({0.3f, -0.4f}, "set axes beat the keys");
    stick->SetAxes(3, 4);
    // (3, 4) is 5 long, so each part is divided by 5.
    ExpectAxes({0.6f, 0.8f}, "set axes are clamped too");

    t.input->PointerDown({200, 700});
    t.input->PointerMove({200, 725});
    ExpectAxes({0, -0.5f}, "the finger beats everything");
    t.input->PointerUp({200, 725});
    // The touch only covered the set axes. They stay until ClearAxes, with A and the controller
    // still held beneath them.
    ExpectAxes({0.6f, 0.8f}, "back to the set axes");

    stick->ClearAxes();
    ExpectAxes({-1, 0}, "back to the keys");
}

TEST_F(JoystickTest, DisablingDropsTheTouch)
{
    t.input->PointerDown({200, 700});
    t.input->PointerMove({250, 700});
    stick->SetEnabled(false);
    EXPECT_FALSE(stick->IsHeld());
    stick->SetEnabled(true);
    // The finger was not lifted, so its next move still arrives, and it must not bring the dropped
    // touch back.
    t.input->PointerMove({150, 700});
    ExpectAxes({0, 0}, "the old touch is gone");
}

} // namespace
