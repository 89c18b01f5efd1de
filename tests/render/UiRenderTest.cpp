// The UI pass as a player sees it: pictures in their shapes and colours,
// buttons that look pressed and disabled, labels in their rich-text colours,
// bars that hang above their objects, fading, fills, clipping and scaling.
#include "RenderTestSupport.h"

#include "engine/input/UiInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

#include <cstring>
#include <functional>

namespace
{

using namespace rendertest;

// Pictures at 270 x 480 of a 1080 x 1920 canvas: a canvas unit is a quarter pixel.
constexpr float kScale = 0.25f;

// Fixture for whole-picture checks. A test builds objects under the shared canvas with Box and
// Picture, renders the world to an image, and samples that image at points that Px turns from
// canvas units into pixels. Changes made to a component between two renders are what the second
// picture is meant to show.
class UiRender : public RenderTest
{
  protected:
    // WriteAssets runs while the argument for world's constructor is being worked out, so the
    // picture file is already on disk when the world is built. It writes through assets, which
    // therefore has to be constructed before world.
    UiRender() : world(SettingsFor(WriteAssets(assets)))
    {
        InstallSystems(world);
        // Looked up after InstallSystems, since the pointer is kept for the whole test and used by
        // the press and release calls.
        input = world.GetSystem<engine::UiInput>();
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::RectTransform>();
    }

    static std::filesystem::path WriteAssets(const testsupport::TempDir& dir)
    {
        // Centres and sizes of layers are fractions of the image. The second layer, centre 0.75
        // and width 0.5, spans x from 0.5 to 1. The last bar is 0.05 by 0.3 before its quarter
        // turn, so it ends up covering x 0.35 to 0.65 and y 0.175 to 0.225. Sample points in the
        // layered test depend on these numbers.
        dir.Write("ui/pictures.json", R"({"pictures": [
            {"id": "dot", "shape": "circle", "color": [1, 0, 0, 1]},
            {"id": "block", "shape": "rect", "color": [1, 0, 0, 1]},
            {"id": "drawing", "shape": "layered", "layers": [
                {"shape": "rect", "color": [0, 0, 1, 1]},
                {"shape": "rect", "center": [0.75, 0.5], "size": [0.5, 1], "color": [1, 0, 0, 1]},
                {"shape": "arc", "center": [0.25, 0.5], "size": [0.4, 0.8], "thickness": 0.25, "color": [0, 1, 0, 1]},
                {"shape": "rect", "center": [0.5, 0.2], "size": [0.05, 0.3], "rotation": 90, "color": [1, 1, 0, 1]}
            ]}
        ]})");
        return dir.Path();
    }

    // An object on the canvas (or under `parent`) whose rectangle is (x, y, w, h) in canvas units.
    engine::SceneObject& Box(const std::string& name, float x, float y, float w, float h,
                             engine::SceneObject* parent = nullptr)
    {
        // Without a parent the box hangs from the canvas. With one, x and y count from the
        // parent's top left corner: a box at (100, 100) inside a panel at (200, 200) starts at
        // canvas point (300, 300).
        engine::SceneObject& o = world.CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
        o.AddComponent<engine::RectTransform>().PinTo(glm::vec2(0.0f), glm::vec2(w, h), glm::vec2(x, y));
        return o;
    }

    // Returns the new component so that a test can change its tint after a first render.
    engine::Image& Picture(engine::SceneObject& o, const std::string& picture, glm::vec4 colour)
    {
        auto& image = o.AddComponent<engine::Image>();
        image.picture = picture;
        image.color = colour;
        return image;
    }

    // The pixel at a canvas point.
    static glm::vec2 Px(float x, float y) { return glm::vec2(x, y) * kScale; }

    // Members are built in this order and destroyed in reverse, so the directory exists before the
    // world and outlasts it. Moving this below world would break the constructor.
    testsupport::TempDir assets;
    engine::World world;
    engine::UiInput* input = nullptr;
    engine::SceneObject* canvasObject = nullptr;
};

// The dot has its centre at (300, 300) and a radius of 200 units. The corner sample at (120, 120)
// is about 255 units from that centre, so it misses the circle, while the matching point of the
// block lies inside the rectangle.
TEST_F(UiRender, PicturesShowTheirShapeInPictureColourTimesTint)
{
    Picture(Box("dot", 100, 100, 400, 400), "dot", {1, 1, 1, 1});
    Picture(Box("block", 600, 100, 400, 400), "block", {0.5f, 1, 1, 1});
    const engine::RgbaImage image = Render(world);

    EXPECT_TRUE(ColourNear(MeanAround(image, Px(300, 300)), {1, 0, 0, 1}, 0.05f));
    // A circle leaves its corners empty; a rectangle fills them.
    EXPECT_FALSE(ColourNear(MeanAround(image, Px(120, 120), 1), {1, 0, 0, 1}, 0.4f));
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(620, 120), 1), {0.5f, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(800, 300)), {0.5f, 0, 0, 1}, 0.05f));
}

// The tint halves red and leaves green and blue alone. Blue and green layers therefore keep their
// colour, red becomes (0.5, 0, 0) and yellow becomes (0.5, 1, 0), which shows that the tint
// reaches each layer separately.
TEST_F(UiRender, ALayeredPictureDrawsItsLayersInOrderWhereTheyArePlacedInTheImage)
{
    // 800 canvas units square at (100, 100): a picture fraction f lies at 100 + 800 f.
    Picture(Box("drawing", 100, 100, 800, 800), "drawing", {0.5f, 1, 1, 1});
    const engine::RgbaImage image = Render(world);
    // Takes fractions of the image, so the points can be compared directly with the layer
    // definitions. For example (0.3, 0.9) is canvas point (340, 820), pixel (85, 205).
    auto at = [&](float fx, float fy) { return MeanAround(image, Px(100 + 800 * fx, 100 + 800 * fy), 1); };

    EXPECT_TRUE(ColourNear(at(0.3f, 0.9f), {0, 0, 1, 1}, 0.05f)) << "the first layer fills the image";
    EXPECT_TRUE(ColourNear(at(0.9f, 0.9f), {0.5f, 0, 0, 1}, 0.05f))
        << "the second covers the right half, tinted";
    EXPECT_TRUE(ColourNear(at(0.09f, 0.5f), {0, 1, 0, 1}, 0.05f)) << "the arc's left half";
    // 0.41 mirrors 0.09 about the arc's centre at 0.25, both 0.16 away, so a full ring would show
    // green here too.
    EXPECT_TRUE(ColourNear(at(0.41f, 0.5f), {0, 0, 1, 1}, 0.05f)) << "an arc has no right half";
    EXPECT_TRUE(ColourNear(at(0.4f, 0.2f), {0.5f, 1, 0, 1}, 0.05f)) << "a turned bar lies across";
    // Unturned, the bar would span x 0.475 to 0.525 and y 0.05 to 0.35 and would cover this point.
    // Blue here proves the rotation was applied.
    EXPECT_TRUE(ColourNear(at(0.49f, 0.08f), {0, 0, 1, 1}, 0.05f)) << "and no longer stands upright";
    EXPECT_FALSE(ColourNear(MeanAround(image, Px(95, 95), 1), {0, 0, 1, 1}, 0.4f))
        << "nothing outside the image";
}

// One button is rendered in four states in turn: at rest, held, released and disabled. Each state
// starts from the one before, so the order of the steps matters.
TEST_F(UiRender, AButtonLooksPressedWhileHeldAndGreyWhenNotInteractable)
{
    engine::SceneObject& o = Box("button", 240, 800, 600, 300);
    const glm::vec4 blue(0.2f, 0.5f, 0.9f, 1.0f);
    Picture(o, "", blue);
    auto& button = o.AddComponent<engine::Button>();
    // The middle of the box: 240 + 300 and 800 + 150. The same pixel serves as the pointer
    // position and as the sample point.
    const glm::vec2 centre = Px(540, 950);

    EXPECT_TRUE(ColourNear(MeanAround(Render(world), centre), blue, 0.05f));

    input->PointerDown(centre);
    // An assertion that stops the test, because the darker colour expected next means nothing if
    // the press never reached the button.
    ASSERT_TRUE(button.IsPressed());
    const glm::vec4 pressed = MeanAround(Render(world), centre);
    // Held, the three colour channels drop to 0.7 of their value and alpha stays: (0.2, 0.5, 0.9)
    // becomes (0.14, 0.35, 0.63).
    EXPECT_TRUE(ColourNear(pressed, blue * glm::vec4(0.7f, 0.7f, 0.7f, 1), 0.05f));

    input->PointerUp(centre);
    EXPECT_TRUE(ColourNear(MeanAround(Render(world), centre), blue, 0.05f));

    button.interactable = false;
    const glm::vec4 disabled = MeanAround(Render(world), centre);
    // Checked first, so that a button left in its normal colour fails clearly. The blue itself has
    // channel differences of 0.7 + 0.4 = 1.1, far above the 0.06 allowed for grey.
    EXPECT_FALSE(ColourNear(disabled, blue, 0.2f));
    // Grey: no colour left to speak of.
    EXPECT_LT(std::abs(disabled.r - disabled.b) + std::abs(disabled.g - disabled.b), 0.06f);
}

// The label's rectangle is 10 to 260 by 100 to 175 in pixels. Both words have the same four
// letters, so the dividing line at x = 135, halfway across, falls in the space between them.
TEST_F(UiRender, LabelsAreDrawnInTheirRichTextColours)
{
    engine::SceneObject& o = Box("label", 40, 400, 1000, 300);
    auto& label = o.AddComponent<engine::TextLabel>();
    label.text = "<color=#ff0000>MMMM</color> <color=#00ff00>MMMM</color>";
    label.fontSize = 100;
    const engine::RgbaImage image = Render(world);
    const glm::vec4 red(1, 0, 0, 1);
    const glm::vec4 green(0, 1, 0, 1);
    const glm::ivec2 top(10, 100);
    const glm::ivec2 mid(135, 175);
    const glm::ivec2 bottom(260, 175);

    // The first word on the left half in red, the second on the right in green, each solid enough to read.
    EXPECT_GT(CountNear(image, top, mid, red, 0.25f), 300);
    // The zero counts matter as much as the large ones: a colour run that starts too early or too
    // late would put the wrong colour in a half.
    EXPECT_EQ(CountNear(image, top, mid, green, 0.25f), 0);
    EXPECT_GT(CountNear(image, {135, 100}, bottom, green, 0.25f), 300);
    EXPECT_EQ(CountNear(image, {135, 100}, bottom, red, 0.25f), 0);
    // Nothing spills outside the label's rectangle.
    EXPECT_EQ(CountNear(image, {0, 0}, {270, 95}, red, 0.4f), 0);
    EXPECT_EQ(CountNear(image, {0, 180}, {270, 480}, green, 0.4f), 0);
}

TEST_F(UiRender, AWorldSpaceBarHangsAboveItsObjectFacingTheCamera)
{
    // The game's camera: above and behind, looking down at about 55 degrees.
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    // From (0, 14, -10) a pitch of 54.46 degrees, the arctangent of 14 / 10, aims the camera
    // straight at the origin.
    camera.GetTransform().SetPosition({0, 14, -10});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(54.46f), glm::vec3(1, 0, 0)));
    // Half the view's height in world units. Ten units over 480 pixels give the 48 pixels a unit
    // that the bar's expected width is worked out from.
    camera.AddComponent<engine::Camera>().orthographicSize = 5.0f;

    engine::SceneObject& hero = world.CreateObject("Hero");
    hero.GetTransform().SetPosition({0, 0.5f, 0});
    auto& body = hero.AddComponent<engine::MeshRenderer>();
    body.color = {1, 0, 1, 1};

    engine::SceneObject& bar = world.CreateObject("Bar", &hero.GetTransform());
    // The offset runs along the axis the hero turns about, so turning the hero leaves the bar's
    // position alone and can only affect its orientation.
    bar.GetTransform().SetLocalPosition({0, 1.7f, 0});
    auto& canvas = bar.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
    canvas.worldUnitsPerPixel = 0.01f;
    bar.AddComponent<engine::RectTransform>().sizeDelta = {200, 30};
    engine::SceneObject& fill = world.CreateObject("Fill", &bar.GetTransform());
    fill.AddComponent<engine::RectTransform>().Stretch();
    Picture(fill, "", {0.1f, 0.3f, 1.0f, 1.0f});
    const glm::vec4 blue(0.1f, 0.3f, 1.0f, 1.0f);

    // At 90 degrees a bar that simply took over its parent's rotation would point into the depth
    // of the scene. The same width at both angles shows that it faces the camera instead.
    for (float yaw : {0.0f, 90.0f})
    {
        SCOPED_TRACE(testing::Message() << "object turned " << yaw << " degrees");
        hero.GetTransform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
        const engine::RgbaImage image = Render(world);
        // Projected after the render, through the same renderer's view, so the points belong to
        // the picture being sampled.
        const glm::vec2 anchor = Renderer().View().WorldToScreen(bar.GetTransform().Position());
        const glm::vec2 feet = Renderer().View().WorldToScreen(hero.GetTransform().Position());
        ASSERT_LT(anchor.y, feet.y - 30.0f); // above, on screen
        EXPECT_TRUE(ColourNear(MeanAround(image, anchor), blue, 0.05f));
        EXPECT_FALSE(ColourNear(MeanAround(image, feet), blue, 0.4f));
        // 200 canvas units of 0.01 world units at 48 pixels a unit: 96 pixels wide, centred, lying flat.
        EXPECT_TRUE(ColourNear(MeanAround(image, anchor + glm::vec2(-42, 0), 1), blue, 0.05f));
        // The bar reaches 48 pixels either side of the anchor and about 7 above and below it.
        // Offsets of 42 are inside; 56 sideways and 14 downwards are outside.
        EXPECT_TRUE(ColourNear(MeanAround(image, anchor + glm::vec2(42, 0), 1), blue, 0.05f));
        EXPECT_FALSE(ColourNear(MeanAround(image, anchor + glm::vec2(-56, 0), 1), blue, 0.4f));
        EXPECT_FALSE(ColourNear(MeanAround(image, anchor + glm::vec2(56, 0), 1), blue, 0.4f));
        EXPECT_FALSE(ColourNear(MeanAround(image, anchor + glm::vec2(0, 14), 1), blue, 0.4f));
    }
}

// The group sits on the panel and the picture on its child, so the fade has to pass down the
// hierarchy. The inner box covers 300 to 700, with its centre at (500, 500).
TEST_F(UiRender, ACanvasGroupFadesItsBranch)
{
    engine::SceneObject& panel = Box("panel", 200, 200, 600, 600);
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    engine::SceneObject& inner = Box("inner", 100, 100, 400, 400, &panel);
    Picture(inner, "", {1, 1, 1, 1});
    const glm::vec2 centre = Px(500, 500);

    // Fully faded, the sample gives whatever lies behind the panel, so the blend can be checked
    // without assuming a background colour.
    group.alpha = 0.0f;
    const glm::vec4 behind = MeanAround(Render(world), centre);
    group.alpha = 0.5f;
    const glm::vec4 half = MeanAround(Render(world), centre);
    group.alpha = 1.0f;
    const glm::vec4 full = MeanAround(Render(world), centre);

    EXPECT_TRUE(ColourNear(full, {1, 1, 1, 1}, 0.03f));
    EXPECT_TRUE(ColourNear(half, (behind + full) * 0.5f, 0.04f));
    // Guards the halfway check above, which would pass at any alpha if the background were as
    // white as the picture.
    EXPECT_FALSE(ColourNear(behind, full, 0.3f));
}

// Both tracks run from x = 100 to 900. A value of 0.25 puts the edge of the fill at 300, between
// the samples at 200 and 500; a value of 0.5 puts it at 500, between 450 and 600.
TEST_F(UiRender, ASliderFillsUpToItsValue)
{
    const glm::vec4 track(0.1f, 0.1f, 0.12f, 1.0f);
    engine::SceneObject& plain = Box("plain", 100, 400, 800, 120);
    Picture(plain, "", track);
    plain.AddComponent<engine::Slider>().SetValue(0.25f);

    engine::SceneObject& custom = Box("custom", 100, 800, 800, 120);
    Picture(custom, "", track);
    custom.AddComponent<engine::Slider>().SetValue(0.5f);
    engine::SceneObject& fill = world.CreateObject("Fill", &custom.GetTransform());
    fill.AddComponent<engine::RectTransform>().Stretch();
    Picture(fill, "", {1, 0, 0, 1});

    const engine::RgbaImage image = Render(world);
    // This colour is the renderer's own default and is set nowhere in the test, so it has to
    // change together with the renderer.
    const glm::vec4 green(0.36f, 0.82f, 0.36f, 1.0f);
    // Without a fill of its own the renderer fills in green up to a quarter.
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(200, 460), 1), green, 0.08f));
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(500, 460), 1), track, 0.08f));
    // A child named Fill is cut to the value: half of the way.
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(450, 860), 1), {1, 0, 0, 1}, 0.05f));
    EXPECT_TRUE(ColourNear(MeanAround(image, Px(600, 860), 1), track, 0.05f));
}

// The view covers pixels 50 to 150 both ways, while its content is 1000 units wide and would run
// past the right edge of the picture if nothing cut it.
TEST_F(UiRender, ScrollViewsClipTheirContent)
{
    engine::SceneObject& view = Box("view", 200, 200, 400, 400);
    auto& scroll = view.AddComponent<engine::ScrollView>();
    engine::SceneObject& content = Box("content", 0, 0, 1000, 1000, &view);
    scroll.content = engine::Ref<engine::RectTransform>(*content.GetComponent<engine::RectTransform>());
    Picture(content, "", {1, 0, 0, 1});
    const engine::RgbaImage image = Render(world);

    EXPECT_TRUE(ColourNear(MeanAround(image, Px(400, 400)), {1, 0, 0, 1}, 0.05f));
    // Equal counts for the whole picture and for the view's rectangle mean that no red lies
    // outside. The check before it rules out both being zero.
    EXPECT_EQ(CountNear(image, {0, 0}, {270, 480}, {1, 0, 0, 1}, 0.3f),
              CountNear(image, {50, 50}, {150, 150}, {1, 0, 0, 1}, 0.3f));
}

// The square is centred on the canvas and 200 units wide: 50 pixels at a scale of 0.25, and 100
// when the screen doubles. The tolerances leave room for softened edges.
TEST_F(UiRender, TheCanvasScalesWithTheScreen)
{
    Picture(Box("square", 440, 860, 200, 200), "", {1, 0, 0, 1});
    const glm::vec4 red(1, 0, 0, 1);
    const engine::RgbaImage small = Render(world, {270, 480});
    const int smallCount = CountNear(small, {0, 0}, {270, 480}, red, 0.2f);
    const engine::RgbaImage large = Render(world, {540, 960});
    const int largeCount = CountNear(large, {0, 0}, {540, 960}, red, 0.2f);

    EXPECT_NEAR(smallCount, 50 * 50, 150);
    EXPECT_NEAR(largeCount, 100 * 100, 400);
    EXPECT_TRUE(ColourNear(MeanAround(large, {270, 480}), red, 0.05f));
}

} // namespace

// The UI is kept between frames: what did not change is neither laid out nor uploaded again.
class RetainedUi : public UiRender
{
  protected:
    RetainedUi()
    {
        // Something in the world that turns every frame, so every frame is drawn.
        engine::SceneObject& box = world.CreateObject("turning");
        box.AddComponent<engine::MeshRenderer>();
        turning = &box.GetTransform();
    }
    // Hides the base version, so tests of this fixture turn the box one degree further with each
    // call. Without that change a frame could be skipped as being at rest, and its upload counts
    // would say nothing about the UI.
    engine::RgbaImage Render(engine::World& w)
    {
        turning->SetRotation(glm::angleAxis(glm::radians(static_cast<float>(++turns)), glm::vec3(0, 1, 0)));
        engine::RgbaImage image = UiRender::Render(w);
        EXPECT_TRUE(Frame().redrawn);
        return image;
    }
    // The label covers pixels 10 to 260 across and is 50 high. With y at 100 it starts at pixel
    // row 25, with 400 at row 100, which is where the tests count its colours.
    engine::TextLabel& Label(const std::string& name, float y, const std::string& text)
    {
        auto& label = Box(name, 40, y, 1000, 200).AddComponent<engine::TextLabel>();
        label.text = text;
        label.fontSize = 100;
        return label;
    }
    const engine::FrameStats& Frame() { return Renderer().LastFrame(); }

    engine::Transform* turning = nullptr;
    int turns = 0;
};

// Three steps on one scene: nothing changes, then one label's text, then one picture's position.
// Upload counts are per frame, while the number of text layouts is a running total, so it is
// compared with the value saved after the first frame.
TEST_F(RetainedUi, AFrameLikeTheLastUploadsNothingAndLaysOutNothing)
{
    Label("first", 100, "<color=#ff0000>MMMM</color>");
    engine::TextLabel& second = Label("second", 400, "<color=#00ff00>MMMM</color>");
    engine::Image& block = Picture(Box("block", 100, 1200, 400, 400), "block", {1, 1, 1, 1});
    Render(world);
    const size_t quads = Frame().uiQuads;
    // A first frame has nothing to reuse, so each quad goes up: four for each label and one for
    // the block.
    ASSERT_EQ(Frame().uiUploadedQuads, quads);
    const size_t layouts = Renderer().TextLayouts();
    EXPECT_EQ(layouts, 2u);

    Render(world);
    EXPECT_EQ(Frame().uiUploadedQuads, 0u);
    EXPECT_EQ(Renderer().TextLayouts(), layouts);

    // A new colour is a new layout of that label alone, and only its quads go up.
    second.text = "<color=#0000ff>MMMM</color>";
    const engine::RgbaImage recoloured = Render(world);
    EXPECT_EQ(Renderer().TextLayouts(), layouts + 1);
    EXPECT_EQ(Frame().uiUploadedQuads, 4u);
    // And the picture shows it: the upload went where that label's quads are.
    EXPECT_GT(CountNear(recoloured, {10, 100}, {260, 175}, {0, 0, 1, 1}, 0.25f), 300);
    EXPECT_EQ(CountNear(recoloured, {10, 100}, {260, 175}, {0, 1, 0, 1}, 0.25f), 0);
    // The untouched label must still be red. Quads written at the wrong place in the buffer could
    // overwrite it while the counts stayed right.
    EXPECT_GT(CountNear(recoloured, {10, 25}, {260, 100}, {1, 0, 0, 1}, 0.25f), 300);

    // Moving a picture uploads its quad but lays nothing out.
    block.Object().GetComponent<engine::RectTransform>()->anchoredPosition += glm::vec2(400, 0);
    const engine::RgbaImage moved = Render(world);
    EXPECT_EQ(Renderer().TextLayouts(), layouts + 1);
    EXPECT_EQ(Frame().uiUploadedQuads, 1u);
    // The block moved from 100–500 to 500–900 across, so (700, 1400) is its new centre and (200,
    // 1400) lies only in its old place.
    EXPECT_TRUE(ColourNear(MeanAround(moved, Px(700, 1400)), {1, 0, 0, 1}, 0.05f));
    EXPECT_FALSE(ColourNear(MeanAround(moved, Px(200, 1400)), {1, 0, 0, 1}, 0.4f));
}

// Hiding the label drops its quads and its stored layout, so showing it again with unchanged text
// still costs a second layout.
TEST_F(RetainedUi, ALabelGoneAndBackIsLaidOutAgain)
{
    engine::TextLabel& label = Label("label", 100, "MMMM");
    Render(world);
    label.Object().SetActive(false);
    Render(world);
    EXPECT_EQ(Frame().uiQuads, 0u);
    label.Object().SetActive(true);
    const engine::RgbaImage image = Render(world);
    EXPECT_EQ(Renderer().TextLayouts(), 2u);
    EXPECT_EQ(Frame().uiQuads, 4u);
    EXPECT_GT(CountNear(image, {10, 25}, {260, 100}, {1, 1, 1, 1}, 0.25f), 300);
}

// The camera looks straight down, which puts the number in the middle of the picture. Its canvas
// is 100 units high, and 100 * 0.02 * 48 gives 96 pixels, within the compared rows 180 to 300.
TEST_F(RetainedUi, OutlinedTextIsOneQuadAGlyphAndLooksAsTheTwoQuadsDid)
{
    // A floating number over the ground: world-space labels are outlined.
    engine::SceneObject& camera = world.CreateObject("Main Camera");
    camera.GetTransform().SetPosition({0, 20, 0});
    camera.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    camera.AddComponent<engine::Camera>().orthographicSize = 5.0f;
    engine::SceneObject& number = world.CreateObject("Number");
    number.GetTransform().SetPosition({0, 1, 0});
    auto& canvas = number.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::CanvasRenderMode::WorldSpace;
    canvas.worldUnitsPerPixel = 0.02f;
    number.AddComponent<engine::RectTransform>().sizeDelta = {300, 100};
    engine::SceneObject& text = world.CreateObject("Text", &number.GetTransform());
    text.AddComponent<engine::RectTransform>().Stretch();
    auto& label = text.AddComponent<engine::TextLabel>();
    label.text = "<color=#ffe040>-128</color>";
    label.fontSize = 80;

    // The two renderers differ only in baseline, so a difference between the pictures comes from
    // how the outline is drawn: two quads for each of the four glyphs, or one.
    engine::Renderer before(engine::RendererSettings{.samples = 0, .baseline = true});
    engine::Renderer after(engine::RendererSettings{.samples = 0});
    before.Render(world, {270, 480});
    after.Render(world, {270, 480});
    EXPECT_EQ(after.LastFrame().uiQuads, 4u);
    EXPECT_EQ(before.LastFrame().uiQuads, 8u);
    const engine::RgbaImage old = before.ReadPixels();
    const engine::RgbaImage now = after.ReadPixels();
    // The largest difference is kept rather than the average, so a single wrong pixel on a glyph's
    // edge is enough to fail.
    float worst = 0.0f;
    for (int y = 180; y < 300; ++y)
    {
        for (int x = 40; x < 230; ++x)
        {
            worst = std::max(worst, ColourDistance(ToFloat(old.At(x, y)), ToFloat(now.At(x, y))));
        }
    }
    EXPECT_LT(worst, 0.03f);
    // And there is an outline to compare: dark pixels around the yellow.
    EXPECT_GT(CountNear(now, {40, 180}, {230, 300}, {0.05f, 0.05f, 0.08f, 1}, 0.2f), 50);
    // The label's #ffe040 as fractions: 224 / 255 is 0.878 and 64 / 255 is 0.25. Together with the
    // dark count this rules out two empty pictures that merely agree.
    EXPECT_GT(CountNear(now, {40, 180}, {230, 300}, {1.0f, 0.878f, 0.25f, 1}, 0.2f), 50);
}

// Built on the plain fixture, because the retained one turns an object before each render and
// would never come to rest.
TEST_F(UiRender, AFrameAtRestIsNotDrawnAgain)
{
    engine::Image& block = Picture(Box("block", 100, 100, 400, 400), "block", {1, 1, 1, 1});
    engine::SceneObject& ball = world.CreateObject("ball");
    ball.AddComponent<engine::MeshRenderer>().shape = engine::MeshShape::Sphere;
    const engine::RgbaImage first = Render(world);
    EXPECT_TRUE(Renderer().LastFrame().redrawn);

    const engine::RgbaImage again = Render(world);
    EXPECT_FALSE(Renderer().LastFrame().redrawn);
    // No draw calls, yet the image read back must match the first byte for byte, so the earlier
    // picture has to be kept.
    EXPECT_EQ(Renderer().LastFrame().drawCalls, 0);
    EXPECT_EQ(
        std::memcmp(first.Data(), again.Data(), static_cast<size_t>(first.Width() * first.Height() * 4)), 0);

    struct Case
    {
        const char* change;
        std::function<void()> make;
        glm::ivec2 size;
    };
    // The changes pile up: none is undone before the next one. Only the last case alters the size,
    // so the first three must trigger a redraw by their change alone.
    const Case cases[] = {
        {"a picture's tint",
         [&] {
             block.color = {0.5f, 1, 1, 1};
         },
         {270, 480}},
        {"a shape moving",
         [&] {
             ball.GetTransform().SetPosition({0.5f, 0, 0});
         },
         {270, 480}},
        {"the camera", [&] { world.CreateObject("Main Camera").AddComponent<engine::Camera>(); }, {270, 480}},
        {"the window's size", [] {}, {300, 480}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.make();
        Render(world, c.size);
        EXPECT_TRUE(Renderer().LastFrame().redrawn);
        // Rendering again with nothing new shows that the change was taken in once and does not
        // keep forcing redraws.
        Render(world, c.size);
        EXPECT_FALSE(Renderer().LastFrame().redrawn);
    }
    // Read after a skipped frame, with the tint from the first case still in force. In the 300 by
    // 480 window the block covers (75, 75) whether the canvas scales by width, 0.278, or by
    // height, 0.25.
    EXPECT_TRUE(ColourNear(MeanAround(Renderer().ReadPixels(), {75, 75}), {0.5f, 0, 0, 1}, 0.05f));
}
