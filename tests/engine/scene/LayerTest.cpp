// Layers of objects: their names, how files set them and how children and
// copies come by theirs.
#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace
{

TEST(LayerNamesTest, NamesMapToNumbersBothWays)
{
    LayerNames names;
    std::string error;
    ASSERT_TRUE(
        names.LoadText(R"({"layers": {"Default": 0, "UIModel": 8, "Top": 31}})", "layers.json", error))
        << error;
    EXPECT_EQ(names.Find("UIModel"), 8);
    EXPECT_EQ(names.Find("Top"), 31);
    EXPECT_EQ(names.Find("uimodel"), std::nullopt) << "names are exact";
    EXPECT_EQ(names.NameOf(8), "UIModel");
    // An unnamed layer gives an empty string. This cannot be confused with a real name, because
    // the loader refuses empty names.
    EXPECT_EQ(names.NameOf(3), "");
    // The list is ordered by name and not by number: Top (31) comes before UIModel (8).
    EXPECT_EQ(names.Describe(), "layers.json names Default, Top, UIModel");
}

// The numbers 32 and -1 sit just outside the accepted range of 0 to 31. Each expected text is
// searched for within the message, so it may be just the beginning of what the loader says.
TEST(LayerNamesTest, BadFilesNameTheFileAndThePlace)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {R"({"layers": {"Far": 32}})", "layers.json: /layers/Far: expected a layer number from 0 to 31"},
        {R"({"layers": {"Below": -1}})", "layers.json: /layers/Below: expected a layer number from 0 to 31"},
        {R"({"layers": {"Half": 1.5}})", "layers.json: /layers/Half: expected a layer number"},
        {R"({"layers": {"Named": "UI"}})", "layers.json: /layers/Named: expected a layer number"},
        {R"({"layers": {"A": 4, "B": 4}})", "layers.json: /layers/B: layer 4 is already named \"A\""},
        {R"({"layers": {"": 4}})", "layers.json: /layers/: a layer name cannot be empty"},
        {R"({"layers": [0, 8]})", "layers.json: /layers: expected an object of layer names and numbers"},
        {R"({"layers": {}, "tags": []})", "layers.json: /tags: unknown field \"tags\""},
        {R"({"layer": {}})", "layers.json: /: expected {\"layers\""},
    };
    for (const Case& c : cases)
    {
        // New for each case, so a name found afterwards could only come from the bad file itself.
        LayerNames names;
        std::string error;
        EXPECT_FALSE(names.LoadText(c.text, "layers.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
        // This matters for the file that gives both A and B the number 4: A is valid when it is
        // read, yet it must not remain once B fails.
        EXPECT_EQ(names.Find("A"), std::nullopt) << "a bad file names nothing: " << c.text;
    }
}

TEST(LayerNamesTest, MeetsListsWorkBothWaysAndLeaveUnlistedLayersMeetingAll)
{
    LayerNames names;
    std::string error;
    // Sense lists Hero by name, while Loot lists Hero by its number 10 and also lists itself. Hero
    // and Default have no list of their own.
    ASSERT_TRUE(names.LoadText(R"({"layers": {"Default": 0, "Sense": 9, "Hero": 10, "Loot": 11},
                                   "meets": {"Sense": ["Hero"], "Loot": [10, "Loot"]}})",
                               "layers.json", error))
        << error;
    struct Case
    {
        int a;
        int b;
        bool meet;
    };
    // A list binds both sides. Default (0) has no list but still does not meet Sense (9), because
    // Sense leaves it out. Sense does not meet itself, as it does not list itself, while Loot (11)
    // does. Pairs without any list, such as 10 with 0, or 0 with the unnamed 31, meet.
    const Case cases[] = {
        {9, 10, true},  {10, 9, true},  {9, 9, false},  {9, 0, false}, {0, 9, false}, {9, 11, false},
        {11, 10, true}, {11, 11, true}, {11, 0, false}, {0, 0, true},  {10, 0, true}, {0, 31, true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(names.Meet(c.a, c.b), c.meet) << c.a << " with " << c.b;
    }

    // A file without the field, and a failed load, leave every layer meeting every other.
    ASSERT_TRUE(names.LoadText(R"({"layers": {"Sense": 9}})", "layers.json", error)) << error;
    // All 32 bits set, one for each layer from 0 to 31. The load before it also shows that a new
    // file replaces the old lists instead of adding to them.
    EXPECT_EQ(names.MeetMask(9), ~0u);
    // An empty list is not the same as no list: the first gives mask 0, the second gives all bits.
    // It also sets up the next check, which starts from a mask of 0.
    ASSERT_TRUE(names.LoadText(R"({"layers": {"Sense": 9}, "meets": {"Sense": []}})", "layers.json", error));
    EXPECT_EQ(names.MeetMask(9), 0u) << "an empty list meets nothing";
    EXPECT_FALSE(
        names.LoadText(R"({"layers": {"Sense": 9}, "meets": {"Sense": ["Nope"]}})", "layers.json", error));
    // The failed load does not keep the previous mask of 0 but goes back to the default, so a
    // layer is never left restricted by a file that is no longer in force.
    EXPECT_EQ(names.MeetMask(9), ~0u);
}

TEST(LayerNamesTest, BadMeetsNameTheFileAndThePlace)
{
    struct Case
    {
        const char* text;
        const char* error;
    };
    // List positions count from zero, so /meets/A/1 is the second entry, "C". The valid "A" before
    // it does not rescue the file.
    const Case cases[] = {
        {R"({"layers": {"A": 1}, "meets": ["A"]})", "layers.json: /meets: expected an object"},
        {R"({"layers": {"A": 1}, "meets": {"B": []}})", "layers.json: /meets/B: unknown layer \"B\""},
        {R"({"layers": {"A": 1}, "meets": {"A": "A"}})", "layers.json: /meets/A: expected a list"},
        {R"({"layers": {"A": 1}, "meets": {"A": ["A", "C"]}})",
         "layers.json: /meets/A/1: unknown layer \"C\""},
        {R"({"layers": {"A": 1}, "meets": {"A": [40]}})", "layers.json: /meets/A/0: expected a layer number"},
    };
    for (const Case& c : cases)
    {
        LayerNames names;
        std::string error;
        EXPECT_FALSE(names.LoadText(c.text, "layers.json", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

// Scene and template files in a folder of their own, with the layer names given.
class LayerFileTest : public ::testing::Test
{
  protected:
    // The template's root is on layer 3 and Body and Hand name none, so they take 3 from it. Badge
    // has its own number 5, which has no name in layers.json.
    LayerFileTest()
    {
        dir.Write("layers.json", R"({"layers": {"Default": 0, "Props": 3, "UIModel": 8}})");
        dir.Write("templates/Hero.json", R"({"root": {"name": "Hero", "layer": "Props", "children": [
            {"name": "Body", "children": [{"name": "Hand"}]},
            {"name": "Badge", "layer": 5}]}})");
    }

    // Takes the inside of the objects array, so several objects are separated by commas. Each call
    // overwrites the same scene file and loads it again.
    LoadResult Load(const std::string& objects)
    {
        dir.Write("scenes/Test.json", R"({"objects": [)" + objects + "]}");
        return world.LoadScene("Test");
    }

    int LayerAt(std::string_view path) const
    {
        const SceneObject* o = world.FindByPath(path);
        // A non-fatal check, because the fatal kind can be used only in functions that return
        // void. The -1 below is no valid layer, so the caller's comparison fails too instead of
        // following a null pointer.
        EXPECT_NE(o, nullptr) << path;
        return o ? o->Layer() : -1;
    }

    // Must stay above the world, which reads the directory's path while it is being built.
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

TEST_F(LayerFileTest, ALayerCarriesDownToChildrenThatNameNone)
{
    // The message after the assertion is evaluated only on failure, so the second load happens
    // just to fetch the error text.
    ASSERT_TRUE(Load(R"(
        {"name": "Plain"},
        {"name": "Numbered", "layer": 12},
        {"name": "Popup", "layer": "UIModel", "children": [
            {"name": "Model", "children": [{"name": "Arm"}]},
            {"name": "Floor", "layer": "Default", "children": [{"name": "Tile"}]}]}
    )")) << world.LoadScene("Test").error;
    // Arm gets 8 from two levels up. Floor names Default explicitly, which ends the inheritance
    // from Popup, so Tile gets 0 from Floor. The number 12 works without a name in the file.
    const std::pair<const char*, int> expected[] = {
        {"Plain", 0},       {"Numbered", 12},        {"Popup", 8}, {"Popup/Model", 8}, {"Popup/Model/Arm", 8},
        {"Popup/Floor", 0}, {"Popup/Floor/Tile", 0},
    };
    for (const auto& [path, layer] : expected)
    {
        EXPECT_EQ(LayerAt(path), layer) << path;
    }
}

TEST_F(LayerFileTest, ACopyKeepsItsTemplatesLayersUnlessTheFileMovesIt)
{
    // Both copies come from the same template, whose root is on layer 3. Kept names no layer
    // itself, though its parent is on 8; Moved names 8 directly.
    ASSERT_TRUE(Load(R"(
        {"name": "Shelf", "layer": "UIModel", "children": [{"template": "Hero", "name": "Kept"}]},
        {"template": "Hero", "name": "Moved", "layer": "UIModel"}
    )")) << world.LoadScene("Test").error;
    // Under a parent on another layer, a copy is still what its template says.
    EXPECT_EQ(LayerAt("Shelf/Kept"), 3);
    EXPECT_EQ(LayerAt("Shelf/Kept/Body/Hand"), 3);
    EXPECT_EQ(LayerAt("Shelf/Kept/Badge"), 5);
    // Moved: every part that shared the root's layer goes along; a part with its own stays.
    EXPECT_EQ(LayerAt("Moved"), 8);
    EXPECT_EQ(LayerAt("Moved/Body"), 8);
    EXPECT_EQ(LayerAt("Moved/Body/Hand"), 8);
    EXPECT_EQ(LayerAt("Moved/Badge"), 5);
    // The template itself is untouched by what its copies did.
    const Ref<SceneObject> hero = world.Assets().Template("Hero");
    // Fatal, since the next line reads through the reference.
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->FindChild("Body/Hand")->Layer(), 3);
}

TEST_F(LayerFileTest, BadLayersFailTheLoadNamingFileAndPath)
{
    struct Case
    {
        const char* objects;
        const char* error;
    };
    // Paths lead to the layer field itself, also for a nested child. The first case quotes the
    // known names in the message, and the last shows that a template's name is not taken for a
    // layer's.
    const Case cases[] = {
        {R"({"name": "A", "layer": "Nowhere"})", "scenes/Test.json: /objects/0/layer: unknown layer "
                                                 "\"Nowhere\" (layers.json names Default, Props, UIModel)"},
        {R"({"name": "A", "layer": 32})", "scenes/Test.json: /objects/0/layer: expected a layer"},
        {R"({"name": "A", "layer": true})", "scenes/Test.json: /objects/0/layer: expected a layer"},
        {R"({"name": "A", "children": [{"name": "B", "layer": -2}]})",
         "scenes/Test.json: /objects/0/children/0/layer: expected a layer"},
        {R"({"template": "Hero", "layer": "Hero"})",
         "scenes/Test.json: /objects/0/layer: unknown layer \"Hero\""},
    };
    for (const Case& c : cases)
    {
        const LoadResult result = Load(c.objects);
        EXPECT_FALSE(result.ok) << c.objects;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.objects << "\n  gave: " << result.error;
    }
}

// Object 0 uses the number 4 and gets through; the error points to object 1, the first that needs
// a name looked up.
TEST(LayerFiles, NamesNeedTheNamesFileButNumbersDoNot)
{
    testsupport::TempDir dir;
    dir.Write("scenes/Test.json",
              R"({"objects": [{"name": "A", "layer": 4}, {"name": "B", "layer": "UIModel"}]})");
    World world{WorldSettings{.assetDir = dir.Path()}};
    const LoadResult result = world.LoadScene("Test");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error,
              "scenes/Test.json: /objects/1/layer: unknown layer \"UIModel\" (layers.json does not exist)");

    // The same world is used again after the failed load, so this also shows that the scene file
    // is read afresh each time.
    dir.Write("scenes/Test.json", R"({"objects": [{"name": "A", "layer": 4}]})");
    ASSERT_TRUE(world.LoadScene("Test"));
    EXPECT_EQ(world.FindByPath("A")->Layer(), 4);
}

TEST(LayerFiles, ABrokenNamesFileIsLoggedAndNamedWhereANameIsUsed)
{
    testsupport::TempDir dir;
    // The number 99 is out of range, so the file as a whole gives no names and UIModel stays
    // unknown.
    dir.Write("layers.json", R"({"layers": {"UIModel": 99}})");
    dir.Write("scenes/Test.json", R"({"objects": [{"name": "B", "layer": "UIModel"}]})");
    World world{WorldSettings{.assetDir = dir.Path()}};
    // The capture starts after the world is built and still sees the file's error, so the names
    // file is read during a load and not in the constructor.
    LogCapture log;
    const LoadResult result = world.LoadScene("Test");
    EXPECT_FALSE(result.ok);
    EXPECT_NE(
        result.error.find("unknown layer \"UIModel\" (layers.json: /layers/UIModel: expected a layer number"),
        std::string::npos)
        << result.error;
    // A second load looks the name up again; without it the count of one below would prove nothing
    // about repeats.
    EXPECT_FALSE(world.LoadScene("Test").ok);
    const std::vector<std::string> lines = log.Lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line)
                            { return line.starts_with("layers.json: /layers/UIModel"); }),
              1)
        << "the file's own fault is written once, however often a name is looked up";
}

TEST(LayerCopies, CodeCopiesKeepLayersAndNewChildrenStartOnTheirParents)
{
    World world;
    SceneObject& model = world.CreateObject("Model");
    model.SetLayer(8);
    SceneObject& arm = world.CreateObject("Arm", &model.GetTransform());
    EXPECT_EQ(arm.Layer(), 8) << "a new child starts on its parent's layer";
    // Moved off its parent's layer, so that the copy's child can be told apart from one that
    // simply took the root's 8.
    arm.SetLayer(2);

    SceneObject& shelf = world.CreateObject("Shelf");
    shelf.SetLayer(4);
    // The shelf is on layer 4. CreateObject would start a child there, but Instantiate takes the
    // layers from the original even with a parent given.
    SceneObject& copy = world.Instantiate(model, std::nullopt, &shelf.GetTransform());
    EXPECT_EQ(copy.Layer(), 8) << "a copy keeps its original's layers wherever it is put";
    EXPECT_EQ(copy.FindChild("Arm")->Layer(), 2);
}

} // namespace
