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
    ASSERT_TRUE(catalog.LoadText(R"({"pictures": [
        {"id": "button_green", "shape": "roundedRect", "color": [0.2, 0.8, 0.3, 1], "cornerRadius": 0.3},
        {"id": "coin", "shape": "coin"}]})",
                                 "ui/pictures.json", error))
        << error;
    const PictureInfo* button = catalog.Find("button_green");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->shape, PictureShape::RoundedRect);
    EXPECT_EQ(button->color, glm::vec4(0.2f, 0.8f, 0.3f, 1));
    EXPECT_FLOAT_EQ(button->cornerRadius, 0.3f);
    EXPECT_EQ(catalog.Find("coin")->color, glm::vec4(1)) << "colour defaults to white";
    EXPECT_EQ(catalog.Find("nothing"), nullptr);
}

struct BadCatalog
{
    const char* text;
    const char* error;
};

TEST(PictureCatalogTest, BadFilesNameTheFileAndThePlace)
{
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
    };
    for (const BadCatalog& c : cases)
    {
        PictureCatalog catalog;
        std::string error;
        EXPECT_FALSE(catalog.LoadText(c.text, "ui/pictures.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
        EXPECT_TRUE(catalog.Pictures().empty()) << "a bad file loads nothing: " << c.text;
    }
    PictureCatalog catalog;
    std::string error;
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
    EXPECT_EQ(good.Picture().shape, PictureShape::Star);

    SceneObject& first = world.CreateObject("First");
    auto& bad = first.AddComponent<Image>();
    bad.picture = "strar";
    bad.color = {1, 0, 0, 0.5f};
    EXPECT_EQ(bad.Picture().shape, PictureShape::Rect);
    EXPECT_EQ(bad.DrawColor(), glm::vec4(1, 0, 0, 0.5f)) << "a plain rectangle in the tint";
    auto& again = world.CreateObject("Second").AddComponent<Image>();
    again.picture = "strar";
    again.Picture();
    EXPECT_EQ(log.Count("Unknown picture \"strar\""), 1u) << "one line however many images ask";
    EXPECT_TRUE(log.Contains("ui/pictures.json"));
}

TEST(PictureCatalogTest, ShippedCatalogLoads)
{
    World world;
    AddUiSystems(world);
    LogCapture log;
    const PictureCatalog& catalog = world.GetSystem<UiSystem>()->Pictures();
    EXPECT_FALSE(log.Contains("ui/pictures.json")) << log.Lines().front();
    for (const char* id : {"button_green", "panel_dark", "coin", "crystal", "star", "joystick_base"})
    {
        EXPECT_NE(catalog.Find(id), nullptr) << id;
    }
}

} // namespace
