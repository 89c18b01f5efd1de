// The 3D pass as a player sees it: shapes in their colours where they stand,
// nothing for what is hidden, the camera's view, rings, bursts and figures.
#include "RenderTestSupport.h"

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/view/LineRenderer.h"
#include "engine/view/MeshRenderer.h"
#include "support/TempDir.h"

#include <glm/gtc/constants.hpp>

#include <functional>

namespace
{

using namespace rendertest;
using engine::MeshRenderer;
using engine::MeshShape;

const glm::vec4 kGround{0.42f, 0.54f, 0.38f, 1.0f};
const glm::vec4 kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

MeshRenderer& AddShape(engine::World& world, const std::string& name, MeshShape shape, glm::vec3 position,
                       glm::vec4 colour)
{
    engine::SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(position);
    auto& renderer = o.AddComponent<MeshRenderer>();
    renderer.shape = shape;
    renderer.color = colour;
    return renderer;
}

class SceneRender : public RenderTest
{
  protected:
    SceneRender() : world(SettingsFor(assets.Path())) { InstallSystems(world); }

    glm::vec4 ColourAt(const engine::RgbaImage& image, glm::vec3 worldPoint, int radius = 2)
    {
        return MeanAround(image, Renderer().View().WorldToScreen(worldPoint), radius);
    }

    testsupport::TempDir assets;
    engine::World world;
};

TEST_F(SceneRender, EveryShapeShowsItsColourWhereItStands)
{
    struct Case
    {
        MeshShape shape;
        glm::vec3 position;
        glm::vec4 colour;
    };
    // Tops face the sun-lit sky, so each should show very nearly its own colour.
    const Case cases[] = {
        {MeshShape::Box, {-1.5f, 0.5f, 3.0f}, {0.9f, 0.15f, 0.15f, 1}},
        {MeshShape::Sphere, {1.5f, 0.5f, 3.0f}, {0.2f, 0.35f, 0.95f, 1}},
        {MeshShape::Cylinder, {-1.5f, 1.0f, 1.0f}, {0.95f, 0.85f, 0.2f, 1}},
        {MeshShape::Capsule, {1.5f, 1.0f, 1.0f}, {0.8f, 0.2f, 0.8f, 1}},
        {MeshShape::Disc, {-1.5f, 0.01f, -1.0f}, {0.1f, 0.85f, 0.9f, 1}},
        {MeshShape::Star, {1.5f, 0.05f, -1.0f}, {1.0f, 0.55f, 0.1f, 1}},
        {MeshShape::Plane, {-1.5f, 0.01f, -3.0f}, {0.92f, 0.92f, 0.92f, 1}},
    };
    for (const Case& c : cases)
    {
        AddShape(world, "shape", c.shape, c.position, c.colour);
    }
    TopDownCamera(world);
    const engine::RgbaImage image = Render(world);

    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(c.shape));
        EXPECT_TRUE(ColourNear(ColourAt(image, c.position), c.colour, 0.12f));
    }
    // Between the shapes lies the ground.
    EXPECT_TRUE(ColourNear(ColourAt(image, {0.0f, 0.0f, -3.3f}), kGround, 0.1f));
}

TEST_F(SceneRender, NorthIsUpAndEastIsRightOnScreen)
{
    // The camera looks straight down with its up along +Z: a box at +Z must be in
    // the top half of the picture, one at +X in the right half (rows are not mirrored).
    AddShape(world, "north", MeshShape::Box, {0, 0.5f, 3}, {0.9f, 0.15f, 0.15f, 1});
    AddShape(world, "east", MeshShape::Box, {1.8f, 0.5f, 0}, {0.2f, 0.35f, 0.95f, 1});
    TopDownCamera(world);
    const engine::RgbaImage image = Render(world);
    // 480 rows for 10 world units: 48 pixels a unit from the centre (135, 240).
    EXPECT_TRUE(ColourNear(MeanAround(image, {135, 240 - 3 * 48}), {0.9f, 0.15f, 0.15f, 1}, 0.12f));
    EXPECT_TRUE(ColourNear(MeanAround(image, {135 + 1.8f * 48, 240}), {0.2f, 0.35f, 0.95f, 1}, 0.12f));
    EXPECT_TRUE(ColourNear(MeanAround(image, {135, 240 + 3 * 48}), kGround, 0.1f));
}

TEST_F(SceneRender, HiddenThingsDrawNothing)
{
    struct Case
    {
        const char* name;
        std::function<void(engine::World&, MeshRenderer&)> hide;
        bool visible;
    };
    const Case cases[] = {
        {"left alone", [](engine::World&, MeshRenderer&) {}, true},
        {"inactive object", [](engine::World&, MeshRenderer& r) { r.Object().SetActive(false); }, false},
        {"inactive parent",
         [](engine::World& w, MeshRenderer& r)
         {
             engine::SceneObject& parent = w.CreateObject("parent");
             r.GetTransform().SetParent(&parent.GetTransform());
             parent.SetActive(false);
         },
         false},
        {"disabled renderer", [](engine::World&, MeshRenderer& r) { r.SetEnabled(false); }, false},
        {"fully transparent colour", [](engine::World&, MeshRenderer& r) { r.color.a = 0.0f; }, false},
        {"object destroyed this frame", [](engine::World& w, MeshRenderer& r) { w.Destroy(r.Object()); },
         false},
        {"renderer destroyed this frame", [](engine::World& w, MeshRenderer& r) { w.Destroy(r); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::World fresh;
        InstallSystems(fresh);
        TopDownCamera(fresh);
        MeshRenderer& box = AddShape(fresh, "box", MeshShape::Box, {0, 0.5f, 0}, kMagenta);
        c.hide(fresh, box);
        const engine::RgbaImage image = Render(fresh);
        const int magenta = CountNear(image, {0, 0}, {image.Width(), image.Height()}, kMagenta, 0.35f);
        if (c.visible)
        {
            EXPECT_GT(magenta, 40 * 40); // a 1-unit box is 48 x 48 pixels here
        }
        else
        {
            EXPECT_EQ(magenta, 0);
        }
    }
}

TEST_F(SceneRender, ChildrenAreDrawnAtTheirWorldTransform)
{
    engine::SceneObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetPosition({2, 0, 0});
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    parent.GetTransform().SetLocalScale(glm::vec3(2.0f));
    engine::SceneObject& child = world.CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0.25f, 0});
    child.GetTransform().SetLocalScale(glm::vec3(0.5f)); // 1 world unit across after the parent's scale
    auto& renderer = child.AddComponent<MeshRenderer>();
    renderer.color = kMagenta;
    TopDownCamera(world);
    const engine::RgbaImage image = Render(world);

    // Local +X turned 90 degrees about Y is world -Z, twice as long: the box sits at (2, _, -2).
    EXPECT_TRUE(ColourNear(ColourAt(image, {2, 1, -2}), kMagenta, 0.15f));
    EXPECT_FALSE(ColourNear(ColourAt(image, {3, 1, 0}), kMagenta, 0.5f));
    EXPECT_FALSE(ColourNear(ColourAt(image, {4, 1, 0}), kMagenta, 0.5f));
}

TEST_F(SceneRender, TheMainCameraFramesThePicture)
{
    AddShape(world, "box", MeshShape::Box, {0, 0.5f, 0}, kMagenta);
    engine::Camera& camera = TopDownCamera(world, 5.0f);
    auto magentaPixels = [&](const engine::RgbaImage& image) {
        return CountNear(image, {0, 0}, {image.Width(), image.Height()}, kMagenta, 0.35f);
    };
    const int atSize5 = magentaPixels(Render(world));

    // Twice the orthographic size shows twice as much: the box covers a quarter of the pixels.
    camera.orthographicSize = 10.0f;
    const int atSize10 = magentaPixels(Render(world));
    EXPECT_NEAR(static_cast<float>(atSize10) / static_cast<float>(atSize5), 0.25f, 0.06f);

    // The camera moved east: the box is now left of the centre.
    camera.orthographicSize = 5.0f;
    camera.GetTransform().SetPosition({2, 20, 0});
    engine::RgbaImage moved = Render(world);
    EXPECT_TRUE(ColourNear(MeanAround(moved, {135 - 2 * 48, 240}), kMagenta, 0.15f));
    EXPECT_FALSE(ColourNear(MeanAround(moved, {135, 240}), kMagenta, 0.5f));

    // A perspective camera sees it too, in the middle.
    camera.GetTransform().SetPosition({0, 20, 0});
    camera.orthographic = false;
    camera.fieldOfView = 30.0f;
    engine::RgbaImage perspective = Render(world);
    EXPECT_TRUE(ColourNear(MeanAround(perspective, {135, 240}), kMagenta, 0.15f));
    EXPECT_GT(magentaPixels(perspective), 100);
}

TEST_F(SceneRender, LineRenderersDrawTheirPointsAndCloseLoops)
{
    engine::SceneObject& o = world.CreateObject("ring");
    o.GetTransform().SetPosition({0, 0.05f, 0});
    auto& line = o.AddComponent<engine::LineRenderer>();
    for (int i = 0; i < 8; ++i)
    {
        const float a = glm::two_pi<float>() * static_cast<float>(i) / 8.0f;
        line.points.push_back({2.0f * std::cos(a), 0.0f, 2.0f * std::sin(a)});
    }
    line.width = 0.25f;
    line.color = {1, 1, 1, 1};
    line.loop = false;
    TopDownCamera(world);
    const glm::vec3 onFirstSegment = (line.points[0] + line.points[1]) * 0.5f + glm::vec3(0, 0.05f, 0);
    const glm::vec3 onClosingSegment = (line.points[7] + line.points[0]) * 0.5f + glm::vec3(0, 0.05f, 0);
    const glm::vec4 white(1.0f);

    engine::RgbaImage open = Render(world);
    EXPECT_TRUE(ColourNear(ColourAt(open, onFirstSegment, 1), white, 0.15f));
    EXPECT_FALSE(ColourNear(ColourAt(open, onClosingSegment, 1), white, 0.5f));
    EXPECT_TRUE(ColourNear(ColourAt(open, {0, 0, 0}), kGround, 0.1f));

    line.loop = true;
    engine::RgbaImage closed = Render(world);
    EXPECT_TRUE(ColourNear(ColourAt(closed, onClosingSegment, 1), white, 0.15f));

    // The points are local: moving the object moves the ring.
    o.GetTransform().SetPosition({1, 0.05f, 0});
    engine::RgbaImage moved = Render(world);
    EXPECT_TRUE(ColourNear(ColourAt(moved, onFirstSegment + glm::vec3(1, 0, 0), 1), white, 0.15f));
}

TEST_F(SceneRender, ParticleEffectsBurstWhilePlaying)
{
    engine::SceneObject& o = world.CreateObject("burst");
    o.GetTransform().SetPosition({0, 0.5f, 0});
    auto& effect = o.AddComponent<engine::ParticleEffect>();
    effect.duration = 1.0f;
    effect.color = {1.0f, 0.5f, 0.0f, 1.0f};
    effect.size = 0.5f;
    effect.count = 24;
    effect.spread = 2.0f;
    TopDownCamera(world);
    const glm::vec4 orange(1.0f, 0.5f, 0.0f, 1.0f);
    auto orangePixels = [&](const engine::RgbaImage& image) {
        return CountNear(image, {135 - 150, 240 - 150}, {135 + 150, 240 + 150}, orange, 0.3f);
    };

    world.RunFrames(12); // a fifth of a second in: particles on their way out
    ASSERT_TRUE(effect.IsPlaying());
    EXPECT_GT(orangePixels(Render(world)), 200);
    EXPECT_EQ(Renderer().Stats().particleEffects, 1);

    effect.Stop();
    EXPECT_EQ(orangePixels(Render(world)), 0);

    effect.Play();
    world.RunFrames(80); // past its one-second run: over by itself
    EXPECT_EQ(orangePixels(Render(world)), 0);
}

// Characters: a capsule with an animator becomes a posed figure.
class CharacterRender : public SceneRender
{
  protected:
    CharacterRender()
    {
        TopDownCamera(world);
        assets.Write("animators/Stand.json", Controller("Idle", true, false));
        assets.Write("animators/Fall.json", Controller("Death", false, true));
    }

    static std::string Controller(const std::string& state, bool loop, bool dead)
    {
        return R"({"parameters": [{"name": "Death_b", "kind": "bool", "default": )" +
               std::string(dead ? "true" : "false") + R"(}],
            "clips": [{"name": ")" +
               state + R"(", "length": 0.5, "loop": )" + (loop ? "true" : "false") + R"(}],
            "layers": [{"defaultState": ")" +
               state + R"(", "states": [{"name": ")" + state + R"(", "clip": ")" + state + R"("}]}]})";
    }

    engine::SceneObject& Character(const std::string& controller)
    {
        MeshRenderer& body =
            AddShape(world, "character", MeshShape::Capsule, {0, 1, 0}, {0.2f, 0.4f, 0.9f, 1});
        if (!controller.empty())
        {
            body.Object().AddComponent<engine::Animator>().controller = controller;
        }
        return body.Object();
    }
};

TEST_F(CharacterRender, ACapsuleWithAnAnimatorIsAFigure)
{
    Character("Stand");
    world.RunFrames(2);
    Render(world);
    EXPECT_EQ(Renderer().Stats().characters, 1);
    EXPECT_EQ(Renderer().Stats().meshes, 0);
}

TEST_F(CharacterRender, APlainCapsuleStaysACapsule)
{
    Character("");
    const engine::RgbaImage image = Render(world);
    EXPECT_EQ(Renderer().Stats().characters, 0);
    EXPECT_EQ(Renderer().Stats().meshes, 1);
    EXPECT_TRUE(ColourNear(ColourAt(image, {0, 2, 0}), {0.2f, 0.4f, 0.9f, 1}, 0.12f));
}

TEST_F(CharacterRender, TheDeadLieDownBehindWhereTheyStood)
{
    // Seen from straight above, a standing figure covers little more than its
    // own spot; a dead one lies on its back, its head about 1.8 units behind its heels.
    const glm::vec3 headWhenLying(0.0f, 0.2f, -1.75f);
    engine::SceneObject& standing = Character("Stand");
    world.RunFrames(30);
    const engine::RgbaImage up = Render(world);
    EXPECT_TRUE(ColourNear(ColourAt(up, headWhenLying), kGround, 0.12f));

    world.Destroy(standing);
    Character("Fall");
    world.RunFrames(60); // the death clip has played out
    const engine::RgbaImage down = Render(world);
    EXPECT_FALSE(ColourNear(ColourAt(down, headWhenLying), kGround, 0.2f));
    EXPECT_EQ(Renderer().Stats().characters, 1);
}

} // namespace

// How many triangles one figure costs at a camera's zoom.
class FigureDetail : public CharacterRender
{
  protected:
    // A figure of its own at each zoom: one that was drawn bigger a moment ago may hold a finer cut.
    int TrianglesAt(float orthographicSize)
    {
        engine::SceneObject& figure = Character("Stand");
        world.RunFrames(2);
        camera->orthographicSize = orthographicSize;
        Render(world, {540, 960});
        EXPECT_EQ(Renderer().Stats().characters, 1);
        world.Destroy(figure);
        world.RunFrames(1);
        return Renderer().Stats().triangles - 2; // less the ground
    }

    engine::Camera* camera = world.FindAll<engine::Camera>().front();
};

TEST_F(FigureDetail, TheMeshesOfAFigureFollowItsSizeOnScreen)
{
    // From a close-up (the figure fills the picture) out to a crowd and beyond.
    const int closeUp = TrianglesAt(1.3f);
    const int near = TrianglesAt(4.0f);
    const int crowd = TrianglesAt(16.0f);
    const int far = TrianglesAt(60.0f);
    EXPECT_GT(closeUp, 3000); // the finest cut everywhere it shows
    EXPECT_LT(crowd, 450);    // a few hundred for a figure some thirty pixels tall
    EXPECT_GE(closeUp, near);
    EXPECT_GT(near, crowd);
    EXPECT_GE(crowd, far);
    // Not a number of its own: the same figure one zoom step smaller costs no more.
    EXPECT_LE(TrianglesAt(16.5f), crowd);
}

TEST_F(FigureDetail, APerspectiveCameraCutsTheNearFigureFinerThanTheFarOne)
{
    camera->orthographic = false;
    camera->fieldOfView = 40.0f;
    engine::SceneObject& near = Character("Stand");
    engine::SceneObject& far = Character("Stand");
    near.GetTransform().SetPosition({0, 1, 0});
    far.GetTransform().SetPosition({0, -60, 0}); // straight below, 80 units from the camera
    world.RunFrames(2);
    Render(world);
    const int both = Renderer().Stats().triangles;
    far.SetActive(false);
    Render(world);
    const int nearOnly = Renderer().Stats().triangles;
    near.SetActive(false);
    far.SetActive(true);
    Render(world);
    const int farOnly = Renderer().Stats().triangles;
    EXPECT_EQ(both - 2, (nearOnly - 2) + (farOnly - 2));
    EXPECT_GT(nearOnly, 2 * farOnly);
}

TEST_F(SceneRender, TheFrozenFrameIsTheSamePicture)
{
    // The benchmark's floor draws the frame it froze: if it drew something else, it would measure something
    // else.
    AddShape(world, "box", MeshShape::Box, {-1.5f, 0.5f, 1.0f}, {0.9f, 0.15f, 0.15f, 1});
    AddShape(world, "ball", MeshShape::Sphere, {1.5f, 0.5f, 1.0f}, {0.2f, 0.35f, 0.95f, 1});
    AddShape(world, "glass", MeshShape::Sphere, {0.0f, 0.6f, -1.0f}, {0.9f, 0.9f, 0.2f, 0.5f});
    engine::SceneObject& ring = world.CreateObject("ring");
    auto& line = ring.AddComponent<engine::LineRenderer>();
    line.points = {{-2, 0.05f, -2.5f}, {2, 0.05f, -2.5f}, {2, 0.05f, 2.5f}};
    TopDownCamera(world);
    const engine::RgbaImage drawn = Render(world);
    Renderer().FreezeFrame();
    Renderer().RenderFrozen();
    const engine::RgbaImage frozen = Renderer().ReadPixels();
    int differ = 0;
    for (int y = 0; y < drawn.Height(); ++y)
    {
        for (int x = 0; x < drawn.Width(); ++x)
        {
            if (ColourDistance(ToFloat(drawn.At(x, y)), ToFloat(frozen.At(x, y))) > 0.05f)
            {
                ++differ;
            }
        }
    }
    EXPECT_LT(differ, 20); // rounding of positions baked on the CPU may move an edge pixel
    // The ground, the opaque shapes, and the see-through ones with the ribbon: a call each.
    EXPECT_EQ(Renderer().LastFrame().drawCalls, 3);
}

TEST_F(FigureDetail, AWalkingFigureNearASwitchKeepsItsCuts)
{
    // The match camera's angle, zoomed out until a figure is some thirty pixels tall: at this zoom a
    // leg's length swings across the switch between two cuts with every stride.
    assets.Write("animators/Run.json", Controller("Run", true, false));
    camera->Object().GetTransform().SetPosition({0, 14, -10});
    camera->Object().GetTransform().SetRotation(glm::angleAxis(glm::radians(54.46f), glm::vec3(1, 0, 0)));
    camera->orthographicSize = 16.0f;
    Character("Run");
    int changes = 0;
    int previous = -1;
    for (int frame = 0; frame < 150; ++frame)
    {
        world.RunFrames(1);
        Render(world, {540, 960});
        const int triangles = Renderer().Stats().triangles;
        changes += previous >= 0 && triangles != previous;
        previous = triangles;
    }
    EXPECT_LE(changes, 1);
}
