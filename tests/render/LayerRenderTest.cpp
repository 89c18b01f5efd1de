// Layers and cameras as a player sees them: a hero posed inside a popup's
// picture and absent from the world behind it, pictures that show only what
// their camera was asked to draw, and bars that vanish with their layer.
#include "RenderTestSupport.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

namespace
{

using namespace rendertest;

constexpr int kUiModel = 8; // "UIModel" in assets/layers.json

const glm::vec4 kPanel{0.93f, 0.91f, 0.86f, 1.0f}; // "panel_light"
const glm::vec4 kRed{0.9f, 0.2f, 0.2f, 1.0f};

// Pixels of [min, max) where blue clearly leads: the test hero, and nothing else of its scene.
int BluePixels(const engine::RgbaImage& image, glm::ivec2 min, glm::ivec2 max)
{
    int count = 0;
    for (int y = std::max(min.y, 0); y < std::min(max.y, image.Height()); ++y)
    {
        for (int x = std::max(min.x, 0); x < std::min(max.x, image.Width()); ++x)
        {
            const glm::vec4 c = ToFloat(image.At(x, y));
            if (c.b > c.r + 0.2f && c.b > c.g + 0.12f)
            {
                ++count;
            }
        }
    }
    return count;
}

// The shipped test scene: a main camera that leaves out "UIModel", a hero on that
// layer standing among world objects, and a camera drawing only that layer into
// the picture a popup shows.
class UiModelScene : public RenderTest
{
  protected:
    UiModelScene() : world(SettingsFor())
    {
        InstallSystems(world);
        const engine::LoadResult loaded = world.LoadScene("UiModelTest");
        EXPECT_TRUE(loaded.ok) << loaded.error;
        world.RunFrames(30);
    }

    glm::ivec2 HeroOnScreen() { return glm::ivec2(Renderer().View().WorldToScreen(heroAt)); }

    engine::UiRect PictureRect() const
    {
        return world.FindByPath("Canvas/Popup/Hero Picture")
            ->GetComponent<engine::RectTransform>()
            ->ScreenRect();
    }

    void PutHeroOn(int layer)
    {
        engine::SceneObject* hero = world.FindByPath("Hero Model");
        hero->SetLayer(layer);
        hero->FindChild("Shadow")->SetLayer(layer);
    }

    const glm::vec3 heroAt{0.0f, 1.0f, 3.0f};
    engine::World world;
};

TEST_F(UiModelScene, TheHeroIsPosedInsideThePopupAndAbsentFromTheWorld)
{
    const engine::RgbaImage image = Render(world);
    const engine::UiRect picture = PictureRect();
    const glm::ivec2 pictureMin(picture.Position());
    const glm::ivec2 pictureMax(picture.Position() + picture.Size());
    const glm::ivec2 hero = HeroOnScreen();
    ASSERT_FALSE(hero.x >= pictureMin.x - 40 && hero.x < pictureMax.x + 40 && hero.y >= pictureMin.y - 40 &&
                 hero.y < pictureMax.y + 40)
        << "the hero's place in the world must lie clear of the popup for this test to mean anything";

    // In the popup: the figure fills a good part of the picture, and around it the
    // panel shows through (neither the ground nor the wall behind the hero is drawn).
    const int pictureArea = (pictureMax.x - pictureMin.x) * (pictureMax.y - pictureMin.y);
    EXPECT_GT(BluePixels(image, pictureMin, pictureMax), pictureArea / 12);
    EXPECT_TRUE(ColourNear(MeanAround(image, glm::vec2(pictureMin) + 6.0f), kPanel, 0.08f));
    EXPECT_TRUE(ColourNear(MeanAround(image, glm::vec2(pictureMax.x - 6, pictureMin.y + 6)), kPanel, 0.08f));

    // In the world: where the hero stands there is no trace of it, while the world
    // around it is drawn as usual.
    EXPECT_EQ(BluePixels(image, hero - 30, hero + 30), 0);
    EXPECT_EQ(Renderer().Stats().characters, 0);
    EXPECT_TRUE(
        ColourNear(MeanAround(image, Renderer().View().WorldToScreen({-2.5f, 1.0f, 3.0f})), kRed, 0.12f));
}

TEST_F(UiModelScene, TheLayerDecidesWhichViewShowsTheHero)
{
    // The same hero moved to the default layer: now the world shows it and the popup does not.
    PutHeroOn(0);
    const engine::RgbaImage image = Render(world);
    const engine::UiRect picture = PictureRect();
    const glm::ivec2 hero = HeroOnScreen();
    EXPECT_GT(BluePixels(image, hero - 30, hero + 30), 50);
    EXPECT_EQ(Renderer().Stats().characters, 1);
    EXPECT_EQ(
        BluePixels(image, glm::ivec2(picture.Position()), glm::ivec2(picture.Position() + picture.Size())),
        0);
}

// Pictures built in code, read back whole.
class PictureRender : public RenderTest
{
  protected:
    PictureRender() : world(SettingsFor(WriteAssets(assets))) { InstallSystems(world); }

    static std::filesystem::path WriteAssets(const testsupport::TempDir& dir)
    {
        dir.Write("ui/pictures.json", R"({"pictures": [
            {"id": "shot", "shape": "renderTarget", "size": [64, 32]},
            {"id": "dot", "shape": "circle"}
        ]})");
        return dir.Path();
    }

    engine::SceneObject& Box(glm::vec3 position, glm::vec4 colour, int layer)
    {
        engine::SceneObject& o = world.CreateObject("box");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(position);
        o.AddComponent<engine::MeshRenderer>().color = colour;
        return o;
    }

    // A top-down camera over the origin drawing `layers` into `picture`.
    engine::Camera& PictureCamera(const std::string& picture, engine::LayerMask layers)
    {
        engine::Camera& camera = TopDownCamera(world, 2.0f);
        camera.main = false;
        camera.targetPicture = picture;
        camera.cullingMask = layers;
        return camera;
    }

    testsupport::TempDir assets;
    engine::World world;
};

TEST_F(PictureRender, CamerasIntoOnePictureDrawOverEachOtherAtThePicturesSize)
{
    // Red on layer 1 to the west, blue on layer 2 to the east: one camera for each layer.
    Box({-2.0f, 0.5f, 0.0f}, kRed, 1);
    Box({2.0f, 0.5f, 0.0f}, {0.2f, 0.35f, 0.95f, 1.0f}, 2);
    PictureCamera("shot", engine::LayerMask::Of({1}));
    PictureCamera("shot", engine::LayerMask::Of({2}));
    Render(world);

    const engine::RgbaImage shot = Renderer().ReadPicture("shot");
    ASSERT_EQ(shot.Width(), 64);
    ASSERT_EQ(shot.Height(), 32);
    // 32 rows for 4 world units: 8 pixels a unit from the centre (32, 16).
    EXPECT_TRUE(ColourNear(MeanAround(shot, {16, 16}), kRed, 0.15f));
    EXPECT_TRUE(ColourNear(MeanAround(shot, {48, 16}), {0.2f, 0.35f, 0.95f, 1.0f}, 0.15f));
    // Neither camera draws layer 0, so neither draws the ground: between the boxes is clear.
    EXPECT_TRUE(ColourNear(MeanAround(shot, {32, 16}), {0, 0, 0, 1}, 0.05f));
}

TEST_F(PictureRender, ACameraNamingNoRenderTargetDrawsNothingAndSaysSoOnce)
{
    for (const char* picture : {"nowhere", "dot"})
    {
        SCOPED_TRACE(picture);
        Box({0.0f, 0.5f, 0.0f}, kRed, 0);
        PictureCamera(picture, engine::LayerMask::Everything());
        engine::LogCapture log;
        Render(world);
        Render(world);
        EXPECT_TRUE(Renderer().ReadPicture(picture).Empty());
        EXPECT_EQ(log.Count(std::string("draws into \"") + picture + "\""), 1u);
    }
}

TEST_F(PictureRender, AnImageShowsNothingUntilACameraDrawsItsPicture)
{
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();
    engine::SceneObject& shown = world.CreateObject("Shown", &canvas.GetTransform());
    shown.AddComponent<engine::RectTransform>().PinTo(glm::vec2(0.0f), {1080, 1920});
    shown.AddComponent<engine::Image>().picture = "shot";
    Box({0.0f, 0.5f, 0.0f}, kRed, 3);
    TopDownCamera(world, 2.0f).cullingMask = engine::LayerMask::Of({0}); // the ground only

    const glm::vec2 centre(135, 240);
    const glm::vec4 ground{0.42f, 0.54f, 0.38f, 1.0f};
    EXPECT_TRUE(ColourNear(MeanAround(Render(world), centre), ground, 0.1f));

    PictureCamera("shot", engine::LayerMask::Of({3}));
    EXPECT_TRUE(ColourNear(MeanAround(Render(world), centre), kRed, 0.15f)) << "the picture fills the screen";
}

TEST_F(PictureRender, BarsOverTheWorldHideWithTheirLayer)
{
    engine::SceneObject& bar = world.CreateObject("Bar");
    bar.AddComponent<engine::Canvas>().renderMode = engine::CanvasRenderMode::WorldSpace;
    bar.GetComponent<engine::Canvas>()->worldUnitsPerPixel = 0.01f;
    bar.AddComponent<engine::RectTransform>().sizeDelta = {200, 200};
    engine::SceneObject& fill = world.CreateObject("Fill", &bar.GetTransform());
    fill.AddComponent<engine::RectTransform>().Stretch();
    fill.AddComponent<engine::Image>().picture = "dot";
    engine::Camera& main = TopDownCamera(world, 2.0f);
    main.cullingMask = engine::LayerMask::Everything().Without(kUiModel);

    const glm::vec2 centre(135, 240);
    const glm::vec4 white{1, 1, 1, 1};
    EXPECT_TRUE(ColourNear(MeanAround(Render(world), centre), white, 0.05f));
    fill.SetLayer(kUiModel);
    EXPECT_FALSE(ColourNear(MeanAround(Render(world), centre), white, 0.3f));
}

} // namespace
