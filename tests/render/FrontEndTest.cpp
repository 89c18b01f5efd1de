// The app's entry points into the front end: the headless screenshot, and the
// translation of SDL's events into the game's input.
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/input/UiInput.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/FrontEnd.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

#include <stb/stb_image.h>

#include <vector>

namespace
{

using namespace rendertest;

// Renders a red box under a top-down camera through the app's own screenshot entry point, then
// decodes the PNG and samples single pixels, so both the picture and the file are checked.
TEST(Screenshot, RunsTheFramesAndWritesTheLastOneAsAPortraitPng)
{
    // Declared before the world, so it is destroyed after it: the folder handed to the settings
    // outlives the world using it.
    testsupport::TempDir dir;
    engine::World world(SettingsFor(dir.Path()));
    InstallSystems(world);
    TopDownCamera(world);
    engine::SceneObject& box = world.CreateObject("box");
    box.GetTransform().SetPosition({0, 0.5f, 0});
    box.AddComponent<engine::MeshRenderer>().color = {0.9f, 0.1f, 0.1f, 1};
    // The test never creates the shots folder, so the run passes only if the missing parent folder
    // is made on the way.
    const auto file = dir.Path() / "shots" / "frame.png";

    engine::LogCapture log;
    ASSERT_EQ(engine::RunScreenshot(world, file, 30), 0);
    EXPECT_EQ(world.Time().FrameCount(), 30);
    EXPECT_TRUE(log.Contains(file.string()));

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument makes stb return four bytes a pixel whatever the file holds; the stride of
    // 4 in at() relies on that. The count stored in the file goes to channels. The buffer must be
    // released with stbi_image_free.
    unsigned char* pixels = stbi_load(file.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 540);
    EXPECT_EQ(height, 960);
    // Rows follow each other without padding: at(270, 480) starts at byte (480 * 540 + 270) * 4 =
    // 1037880. Bytes 0 to 255 become 0 to 1, the range ColourNear is given.
    auto at = [&](int x, int y)
    {
        const unsigned char* p =
            pixels + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
    };
    // The exact middle of the 540 x 960 picture, where the box must show; the tolerance leaves
    // room for shading.
    EXPECT_TRUE(ColourNear(at(270, 480), {0.9f, 0.1f, 0.1f, 1}, 0.12f));
    EXPECT_FLOAT_EQ(at(270, 480).a, 1.0f);
    EXPECT_FLOAT_EQ(at(5, 5).a, 1.0f); // opaque everywhere, whatever blending left in the framebuffer
    // For a check that must fail, a wide tolerance is the stricter one: the corner has to be far
    // from the box's red, not merely a little off it.
    EXPECT_FALSE(ColourNear(at(20, 20), {0.9f, 0.1f, 0.1f, 1}, 0.5f));
    stbi_image_free(pixels);
}

// The failure has to show in two ways, a nonzero result and a log line holding the path.
TEST(Screenshot, AFileThatCannotBeWrittenFailsWithItsName)
{
    testsupport::TempDir dir;
    engine::World world(SettingsFor(dir.Path()));
    InstallSystems(world);
    engine::LogCapture log;
    // A directory stands where the file should go.
    EXPECT_NE(engine::RunScreenshot(world, dir.Path(), 1), 0);
    EXPECT_TRUE(log.Contains(dir.Path().string()));
}

// SDL events built by hand: no window needed, only the routing.
class SdlEvents : public ::testing::Test
{
  protected:
    SdlEvents() : world(SettingsFor(dir.Path()))
    {
        InstallSystems(world);
        // The lookup has to follow InstallSystems, and the tests use the pointer without checking
        // it.
        ui = world.GetSystem<engine::UiInput>();
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        canvas.AddComponent<engine::RectTransform>();
        engine::SceneObject& o = world.CreateObject("Button", &canvas.GetTransform());
        // The tests need drawable pixel (500, 900) on this button and (240, 400), which is window
        // pixel (60, 100), off it; moving the button means changing their coordinates too.
        o.AddComponent<engine::RectTransform>().PinTo(glm::vec2(0.0f), {200, 200}, {400, 800});
        o.AddComponent<engine::Image>();
        button = &o.AddComponent<engine::Button>();
        // A window of 270 x 480 on a high-DPI screen: four drawable pixels per window pixel.
        input.SetSizes({270, 480}, {1080, 1920});
    }

    static SDL_Event Mouse(Uint32 type, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union, and motion and button events keep x and y in different places, so
        // only the member matching the type may be filled in.
        if (type == SDL_MOUSEMOTION)
        {
            e.motion.x = x;
            e.motion.y = y;
        }
        else
        {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    // Zeroing the event leaves key.repeat at 0, so this counts as a fresh press; a repeat has to
    // be marked by the caller.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }

    // The requests start afresh with each call, so the returned flags belong to this event alone.
    // What is held down lives on in input and world, which is why a press and its release can be
    // sent separately.
    engine::FrontEndRequests Send(const SDL_Event& event)
    {
        engine::FrontEndRequests requests;
        input.Handle(world, event, requests);
        return requests;
    }

    // The order of these members matters: dir must be built before world, whose settings take its
    // path in the constructor.
    testsupport::TempDir dir;
    engine::World world;
    engine::UiInput* ui = nullptr;
    engine::Button* button = nullptr;
    engine::SdlInput input;
};

TEST_F(SdlEvents, TheMouseIsATouchInDrawablePixels)
{
    int clicks = 0;
    auto subscription = button->OnClick().Subscribe([&] { ++clicks; });
    // Window pixel (125, 225) is drawable pixel (500, 900): inside the button.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 125, 225));
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(ui->IsPointerDown(0));
    // One window pixel is four drawable ones, so the pointer goes from (500, 900) to (504, 904); a
    // wobble that small must still end in a click.
    Send(Mouse(SDL_MOUSEMOTION, 126, 226));
    Send(Mouse(SDL_MOUSEBUTTONUP, 126, 226));
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(clicks, 1);

    // Window pixel (125, 100) would be on the button without the pixel scale; it is not.
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 60, 100));
    EXPECT_FALSE(button->IsPressed());
    Send(Mouse(SDL_MOUSEBUTTONUP, 60, 100));

    // Moving without a press is not a drag of anything.
    Send(Mouse(SDL_MOUSEMOTION, 125, 225));
    EXPECT_FALSE(ui->IsPointerDown(0));
}

TEST_F(SdlEvents, TouchesArePointersOfTheirOwn)
{
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 3;
    // SDL gives finger positions as fractions of the window, so these land on drawable pixel (500,
    // 900), the spot the mouse test presses.
    down.tfinger.x = 500.0f / 1080.0f;
    down.tfinger.y = 900.0f / 1920.0f;
    Send(down);
    EXPECT_TRUE(button->IsPressed());
    EXPECT_FALSE(ui->IsPointerDown(0)); // not the mouse
    // The copy keeps the finger's id and position, so the release matches the press.
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    Send(up);
    EXPECT_FALSE(button->IsPressed());
}

TEST_F(SdlEvents, KeysReachTheKeyboardAndWindowKeysBecomeRequests)
{
    struct Case
    {
        SDL_Keycode sdl;
        engine::Key key;
    };
    const Case keys[] = {{SDLK_w, engine::Key::W},         {SDLK_a, engine::Key::A},
                         {SDLK_s, engine::Key::S},         {SDLK_d, engine::Key::D},
                         {SDLK_UP, engine::Key::Up},       {SDLK_DOWN, engine::Key::Down},
                         {SDLK_LEFT, engine::Key::Left},   {SDLK_RIGHT, engine::Key::Right},
                         {SDLK_SPACE, engine::Key::Space}, {SDLK_RETURN, engine::Key::Enter}};
    for (const Case& c : keys)
    {
        Send(KeyEvent(SDL_KEYDOWN, c.sdl));
        EXPECT_TRUE(ui->Keys().IsDown(c.key)) << SDL_GetKeyName(c.sdl);
        Send(KeyEvent(SDL_KEYUP, c.sdl));
        EXPECT_FALSE(ui->Keys().IsDown(c.key)) << SDL_GetKeyName(c.sdl);
    }
    // Two keys held together must not move faster than one: (1, 1) is scaled to length 1, giving 1
    // / sqrt(2) = 0.7071 on each axis.
    Send(KeyEvent(SDL_KEYDOWN, SDLK_d));
    Send(KeyEvent(SDL_KEYDOWN, SDLK_w));
    EXPECT_NEAR(ui->Keys().MoveAxes().x, 0.7071f, 1e-3f);
    EXPECT_NEAR(ui->Keys().MoveAxes().y, 0.7071f, 1e-3f);

    EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)).back);
    EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, SDLK_F11)).toggleFullscreen);
    EXPECT_TRUE(Send(KeyEvent(SDL_KEYDOWN, SDLK_F12)).screenshot);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(Send(quit).quit);
    // A held key repeating is not a second press of Escape.
    SDL_Event repeat = KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE);
    repeat.key.repeat = 1;
    EXPECT_FALSE(Send(repeat).back);
}

TEST_F(SdlEvents, TheWheelAndATouchpadScrollWhereTheMouseIsInDrawablePixels)
{
    std::vector<engine::InputEvent> scrolls;
    auto recorded = ui->Delivered().Subscribe([&](const engine::InputEvent& e) {
        if (e.kind == engine::InputEvent::Kind::Scroll)
        {
            scrolls.push_back(e);
        }
    });
    // The whole-number fields are cut towards zero, so 0.5 and -0.25 both become 0 there. The
    // touchpad case therefore passes only if the precise fields are read.
    auto wheel = [](float x, float y, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.preciseX = x;
        e.wheel.preciseY = y;
        e.wheel.x = static_cast<Sint32>(x);
        e.wheel.y = static_cast<Sint32>(y);
        e.wheel.direction = direction;
        e.wheel.mouseX = 125;
        e.wheel.mouseY = 225;
        return e;
    };
    Send(wheel(0, 1, SDL_MOUSEWHEEL_NORMAL));         // a notch away from the player
    Send(wheel(0.5f, -0.25f, SDL_MOUSEWHEEL_NORMAL)); // a touchpad's two fingers, right and down
    Send(wheel(0, 1, SDL_MOUSEWHEEL_FLIPPED));        // natural scrolling
    Send(wheel(0, 1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(scrolls.size(), 3u) << "a touch screen's made-up wheel is not scrolled twice";
    // Window pixels times the fixture's pixel scale of 4; 60 window pixels a notch.
    EXPECT_EQ(scrolls[0].position, glm::vec2(500, 900));
    EXPECT_EQ(scrolls[0].delta, glm::vec2(0, 240)) << "the content comes down, showing what is above";
    // A notch is 60 * 4 = 240 drawable pixels. Sideways the sign turns, 0.5 giving -120, while up
    // and down it is kept, -0.25 giving -60.
    EXPECT_EQ(scrolls[1].delta, glm::vec2(-120, -60));
    EXPECT_EQ(scrolls[2].delta, glm::vec2(0, -240));
    EXPECT_FALSE(ui->IsPointerDown(0)) << "a scroll is no press";
}

TEST_F(SdlEvents, LosingFocusLetsGoOfEverything)
{
    Send(KeyEvent(SDL_KEYDOWN, SDLK_w));
    Send(Mouse(SDL_MOUSEBUTTONDOWN, 125, 225));
    // Without a press really held here, the checks after the focus loss would prove nothing.
    ASSERT_TRUE(button->IsPressed());
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Send(focus);
    // No key or button release was sent, so the focus event alone must clear these; otherwise a
    // release that goes to another window would leave them stuck down.
    EXPECT_FALSE(ui->Keys().IsDown(engine::Key::W));
    EXPECT_FALSE(ui->IsPointerDown(0));
    EXPECT_FALSE(button->IsPressed());
}

} // namespace
