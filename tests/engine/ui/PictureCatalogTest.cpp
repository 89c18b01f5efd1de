/*
 * Loads picture catalogs from JSON text or files and checks the resulting entries, their defaults
 * and the error messages. Parser tests call PictureCatalog directly and read entries back by id.
 * Others write a catalog into a temporary asset directory, build a World on it and ask Image
 * components for their picture, which covers the path from a name on a component to a catalog
 * entry. A log capture shows whether a name was reported as unknown.
 */
#include "engine/ui/UiTestWorld.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/PictureCatalog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

TEST(PictureCatalogTest, ReadsShapesColoursAndDefaults)
{
    PictureCatalog catalog;
    std::string error;
    // LoadText takes the JSON, the file name to use in messages and a string that receives the
    // error; streaming that string makes a failed load explain itself.
    ASSERT_TRUE(catalog.LoadText(R"({"pictures": [
        {"id": "button_green", "shape": "roundedRect", "color": [0.2, 0.8, 0.3, 1], "cornerRadius": 0.3},
        {"id": "coin", "shape": "coin"}]})",
                                 "ui/pictures.json", error))
        << error;
    const PictureInfo* button = catalog.Find("button_green");
    // A fatal check, because the pointer is dereferenced in the lines that follow.
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shape, PictureShape::RoundedRect);
    EXPECT_EQ(button->color, glm::vec4(0.2f, 0.8f, 0.3f, 1));
    EXPECT_FLOAT_EQ(button->cornerRadius, 0.3f);
    EXPECT_EQ(catalog.Find("coin")->color, glm::vec4(1)) << "colour defaults to white";
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
}

TEST(PictureCatalogTest, ARenderTargetIsAPictureWithASizeThatImagesCanShow)
{
    // Declared before the world, so the directory object is destroyed after the world that reads
    // from it.
    testsupport::TempDir dir;
    dir.Write("ui/pictures.json",
              R"({"pictures": [{"id": "hero_model", "shape": "renderTarget", "size": [512, 256]}]})");
    RegisterUiTypes();
    World world{WorldSettings{.assetDir = dir.Path()}};
    AddUiSystems(world);
    LogCapture log;
    auto& image = world.CreateObject("Portrait").AddComponent<Image>();
    image.picture = "hero_model";
    // The component holds just the name; Picture() resolves it against the world's catalog and
    // returns the entry.
    EXPECT_EQ(image.Picture().shape, PictureShape::RenderTarget);
    EXPECT_EQ(image.Picture().PixelSize(), glm::ivec2(512, 256));
    EXPECT_FALSE(log.Contains("Unknown picture")) << "headless, the picture is still a known name and size";
}

TEST(PictureCatalogTest, ALayeredPictureKeepsItsLayersInOrderWithTheirDefaults)
{
    PictureCatalog catalog;
    std::string error;
    // The three layers set progressively less: the first gives all its placement, the arc just
    // rotation and thickness, and the coin nothing but its shape, so the coin shows the defaults.
    ASSERT_TRUE(catalog.LoadText(R"({"pictures": [{"id": "chest", "shape": "layered", "layers": [
        {"shape": "roundedRect", "color": [0.6, 0.4, 0.2, 1], "center": [0.5, 0.6], "size": [0.9, 0.5],
         "cornerRadius": 0.1},
        {"shape": "arc", "rotation": 30, "thickness": 0.05},
        {"shape": "coin"}]}]})",
                                 "ui/pictures.json", error))
        << error;
    const PictureInfo* chest = catalog.Find("chest");
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->shape, PictureShape::Layered);
    // Stops the test on a wrong count, since layers 0 to 2 are indexed below.
    ASSERT_EQ(chest->layers.size(), 3u);
    const PictureLayer& body = chest->layers[0];
    EXPECT_EQ(body.shape, PictureShape::RoundedRect);
    EXPECT_EQ(body.color, glm::vec4(0.6f, 0.4f, 0.2f, 1));
    EXPECT_EQ(body.center, glm::vec2(0.5f, 0.6f));
    EXPECT_EQ(body.size, glm::vec2(0.9f, 0.5f));
    EXPECT_FLOAT_EQ(body.cornerRadius, 0.1f);
    const PictureLayer& arc = chest->layers[1];
    EXPECT_EQ(arc.shape, PictureShape::Arc);
    EXPECT_FLOAT_EQ(arc.rotation, 30.0f);
    EXPECT_FLOAT_EQ(arc.thickness, 0.05f);
    const PictureLayer& coin = chest->layers[2];
    // Centre and size are fractions of the picture: 0.5 plus or minus half of 1 spans 0 to 1 on
    // both axes.
    EXPECT_EQ(coin.center, glm::vec2(0.5f)) << "a layer fills the picture unless placed";
    EXPECT_EQ(coin.size, glm::vec2(1.0f));
    EXPECT_EQ(coin.color, glm::vec4(1.0f));
    EXPECT_FLOAT_EQ(coin.rotation, 0.0f);
}

struct BadCatalog
{
    const char* text;
    // Part of the expected message, matched as a substring, so a case may give just its beginning.
    const char* error;
};

// Messages have the form file, then the path of the offending JSON value, then the reason. Array
// positions count from zero, so /pictures/1 is the second picture and /pictures/0/layers/1/shape
// is the shape of the first picture's second layer. Faults of the document as a whole are reported
// at the root, "/".
TEST(PictureCatalogTest, BadFilesNameTheFileAndThePlace)
{
    // A repeated id is reported at the later entry and names the earlier one. The size of a
    // renderTarget is in whole pixels from 1 to 4096, so 0, 64.5 and 5000 all fail, while a
    // layer's size is a fraction of the picture, where 0 and 9 fail. Fields that belong to one
    // shape, such as "size" or "layers", are rejected on the others instead of being ignored, and
    // layers cannot nest or be render targets.
    const BadCatalog cases[] = {
        {R"({"pictures": [{"id": "a", "shape": "blob"}]})",
         "ui/pictures.json: /pictures/0/shape: expected one of"},
        {R"({"pictures": [{"id": "a", "shape": "rect"}, {"shape": "rect"}]})",
         "ui/pictures.json: /pictures/1: missing \"id\""},
        {R"({"pictures": [{"id": "a"}]})", "ui/pictures.json: /pictures/0: missing \"shape\""},
        {R"({"pictures": [{"id": "a", "shape": "rect"}, {"id": "a", "shape": "star"}]})",
         "ui/pictures.json: /pictures/1/id: picture \"a\" is already listed at /pictures/0"},
        {R"({"pictures": [{"id": "a", "shape": "rect", "colour": [1, 0, 0, 1]}]})",
         "ui/pictures.json: /pictures/0: unknown field \"colour\""},
        {R"({"pictures": [{"id": "a", "shape": "rect", "color": [1, 0]}]})",
         "ui/pictures.json: /pictures/0/color:"},
        {R"({"images": []})", "ui/pictures.json: /: expected {\"pictures\": [...]}"},
        {R"({"pictures": [)", "ui/pictures.json: /: invalid JSON"},
        {R"({"pictures": [{"id": "a", "shape": "renderTarget"}]})",
         "ui/pictures.json: /pictures/0: a renderTarget picture needs a \"size\""},
        {R"({"pictures": [{"id": "a", "shape": "circle", "size": [8, 8]}]})",
         "ui/pictures.json: /pictures/0/size: only a renderTarget picture has a size"},
        {R"({"pictures": [{"id": "a", "shape": "renderTarget", "size": [0, 64]}]})",
         "ui/pictures.json: /pictures/0/size: expected two whole numbers of pixels from 1 to 4096"},
        {R"({"pictures": [{"id": "a", "shape": "renderTarget", "size": [64.5, 64]}]})",
         "ui/pictures.json: /pictures/0/size: expected two whole numbers"},
        {R"({"pictures": [{"id": "a", "shape": "renderTarget", "size": [64, 5000]}]})",
         "ui/pictures.json: /pictures/0/size: expected two whole numbers"},
        {R"({"pictures": [{"id": "a", "shape": "layered"}]})",
         "ui/pictures.json: /pictures/0: a layered picture needs \"layers\""},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": []}]})",
         "ui/pictures.json: /pictures/0/layers: expected at least one layer"},
        {R"({"pictures": [{"id": "a", "shape": "star", "layers": [{"shape": "rect"}]}]})",
         "ui/pictures.json: /pictures/0/layers: only a layered picture has layers"},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "rect"}, {"shape": "layered"}]}]})",
         "ui/pictures.json: /pictures/0/layers/1/shape: a layer is a flat shape"},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "renderTarget"}]}]})",
         "ui/pictures.json: /pictures/0/layers/0/shape: a layer is a flat shape"},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "rect", "size": [0, 0.5]}]}]})",
         "ui/pictures.json: /pictures/0/layers/0/size: expected two fractions of the picture above 0"},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "rect", "size": [0.5, 9]}]}]})",
         "ui/pictures.json: /pictures/0/layers/0/size: expected two fractions"},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "rect", "colour": [1, 1, 1, 1]}]}]})",
         "ui/pictures.json: /pictures/0/layers/0: unknown field \"colour\""},
        {R"({"pictures": [{"id": "a", "shape": "layered", "layers": [{"shape": "blob"}]}]})",
         "ui/pictures.json: /pictures/0/layers/0/shape: expected one of"},
    };
    for (const BadCatalog& c : cases)
    {
        // A new catalog for each case, so the emptiness check below speaks of this text alone. In
        // the duplicate id case the first entry is valid by itself, and it must not remain either.
        PictureCatalog catalog;
        std::string error;
        EXPECT_FALSE(catalog.LoadText(c.text, "ui/pictures.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
        EXPECT_TRUE(catalog.Pictures().empty()) << "a bad file loads nothing: " << c.text;
    }
    PictureCatalog catalog;
    std::string error;
    // The first argument is the path to open and the second is the name shown to the user; the
    // message must carry the second.
    EXPECT_FALSE(catalog.LoadFile("/nonexistent/ui/pictures.json", "ui/pictures.json", error));
    EXPECT_EQ(error, "ui/pictures.json: /: file not found");
}

TEST(PictureCatalogTest, UnknownPictureIsLoggedOnceAndDrawsAsAPlainRect)
{
    testsupport::TempDir dir;
    dir.Write("ui/pictures.json",
              R"({"pictures": [{"id": "star", "shape": "star", "color": [1, 1, 0, 1]}]})");
    RegisterUiTypes();
    World world{WorldSettings{.assetDir = dir.Path()}};
    AddUiSystems(world);
    LogCapture log;
    auto& good = world.CreateObject("Good").AddComponent<Image>();
    good.picture = "star";
    // Resolving a good name first proves that the temporary catalog was loaded, so the fallback
    // below is due to the name and not to an absent file.
    EXPECT_EQ(good.Picture().shape, PictureShape::Star);

    SceneObject& first = world.CreateObject("First");
    auto& bad = first.AddComponent<Image>();
    // Not an id in the catalog, which holds just "star".
    bad.picture = "strar";
    bad.color = {1, 0, 0, 0.5f};
    EXPECT_EQ(bad.Picture().shape, PictureShape::Rect);
    // The fallback adds no colour of its own: the component's red at half alpha comes out
    // unchanged.
    EXPECT_EQ(bad.DrawColor(), glm::vec4(1, 0, 0, 0.5f)) << "a plain rectangle in the tint";
    auto& again = world.CreateObject("Second").AddComponent<Image>();
    again.picture = "strar";
    // Called for its effect on the log; the returned picture is not needed. A second component
    // asks for the same unknown name, and the count must stay at 1.
    again.Picture();
    EXPECT_EQ(log.Count("Unknown picture \"strar\""), 1u) << "one line however many images ask";
    EXPECT_TRUE(log.Contains("ui/pictures.json"));
}

// Uses a World with default settings instead of a temporary directory, so it reads the project's
// own catalog and checks that ids expected there still exist. Renaming one of them in the catalog
// breaks this test.
TEST(PictureCatalogTest, ShippedCatalogLoads)
{
    World world;
    AddUiSystems(world);
    LogCapture log;
    const PictureCatalog& catalog = world.GetSystem<UiSystem>()->Pictures();
    // The message operand is evaluated when the check fails, and then at least one line was
    // captured, so front() has an element to return.
    EXPECT_FALSE(log.Contains("ui/pictures.json")) << log.Lines().front();
    for (const char* id :
         {"button_green", "panel_dark", "coin", "crystal", "star", "joystick_base", "hero_model"})
    {
        EXPECT_NE(catalog.Find(id), nullptr) << id;
    }
}

} // namespace
