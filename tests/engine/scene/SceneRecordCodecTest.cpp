// Records inside component fields: a drop table whose entries name templates
// and objects, and a schedule that nests waves of templates.
#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/SceneRecordCodec.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace recordtest
{

// The innermost record, which holds references inside a list entry. Keys are matched by case:
// "Probability" is right here but is rejected in a TestDrop.
struct Wave
{
    std::vector<engine::TemplateRef<engine::SceneObject>> Creatures;
    float Probability = 0.0f;
};

struct Drop
{
    // Named templ because template is a C++ keyword; in the files the key is still "template".
    engine::TemplateRef<engine::SceneObject> templ;
    float probability = 0.0f;
    // The defaults stand for keys left out of a file. The second entry of the enemy's table gives
    // no times and so reads as 0 and 0.
    int startTime = 0;
    int endTime = 0;
    engine::Ref<engine::Transform> marker;
};

struct Schedule
{
    std::string label = "none";
    engine::Ref<engine::SceneObject> spot;
    std::vector<Wave> waves;
};

class Dropper : public engine::Component
{
public:
    std::vector<Drop> templates;
    Schedule schedule;
};

} // namespace recordtest

// Ties the record type to its codec at compile time, so it must be declared before any code that
// would instantiate the general template for Wave.
template <> struct engine::SceneRecordFields<recordtest::Wave>
{
    static const SceneRecordCodec<recordtest::Wave>& Get()
    {
        static const auto codec = SceneRecordCodec<recordtest::Wave>("TestWave")
                                      .Field("Creatures", &recordtest::Wave::Creatures)
                                      .Field("Probability", &recordtest::Wave::Probability);
        return codec;
    }
};

template <> struct engine::SceneRecordFields<recordtest::Drop>
{
    static const SceneRecordCodec<recordtest::Drop>& Get()
    {
        // Built once, on first use. TestDrop is the name that load errors show for this record,
        // and the keys in the expected dump come in the order of these Field calls.
        static const auto codec = SceneRecordCodec<recordtest::Drop>("TestDrop")
                                      .Field("template", &recordtest::Drop::templ)
                                      .Field("probability", &recordtest::Drop::probability)
                                      .Field("startTime", &recordtest::Drop::startTime)
                                      .Field("endTime", &recordtest::Drop::endTime)
                                      .Field("marker", &recordtest::Drop::marker);
        return codec;
    }
};

template <> struct engine::SceneRecordFields<recordtest::Schedule>
{
    static const SceneRecordCodec<recordtest::Schedule>& Get()
    {
        static const auto codec = SceneRecordCodec<recordtest::Schedule>("TestSchedule")
                                      .Field("label", &recordtest::Schedule::label)
                                      .Field("spot", &recordtest::Schedule::spot)
                                      .Field("waves", &recordtest::Schedule::waves);
        return codec;
    }
};

namespace
{

using namespace engine;
using recordtest::Dropper;

// The registry is shared by the whole process and this runs again for each test, so registering
// the same type name once more has to be accepted.
void RegisterTypes()
{
    TypeRegistry::Global()
        .Component<Dropper>("TestDropper")
        .Field("templates", &Dropper::templates)
        .Field("schedule", &Dropper::schedule);
}

// An enemy template whose drop table and schedule point at template files,
// at a part of the enemy kept as a model, and at parts of the enemy itself.
const char* const kEnemyTemplate = R"({"root": {"name": "Enemy", "components": [{"type": "TestDropper",
    "templates": [
        {"template": {"template": "Orb"}, "probability": 0.2, "startTime": 0, "endTime": 60,
         "marker": {"object": "Enemy/Hand"}},
        {"template": {"template": {"object": "Enemy/Spare"}}, "probability": 0.3}
    ],
    "schedule": {"label": "late", "spot": {"object": "Enemy/Hand"},
                 "waves": [{"Creatures": [{"template": "Orb"}, {"template": {"object": "Enemy/Spare"}}],
                            "Probability": 1}]}}],
    "children": [{"name": "Hand"}, {"name": "Spare", "active": false}]}})";

class SceneRecords : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the World already exists when the files are
    // written. They only have to be there before the first load.
    SceneRecords()
    {
        RegisterTypes();
        dir.Write("templates/Orb.json", R"({"root": {"name": "Orb"}})");
        dir.Write("templates/Enemy.json", kEnemyTemplate);
        // Placed is a copy of Enemy under another name. Boss names Post, which comes later in the
        // same list, so that reference can only be settled once the objects after it are known.
        dir.Write("scenes/Arena.json", R"({"objects": [
            {"template": "Enemy", "name": "Placed", "position": [4, 0, 4]},
            {"name": "Boss", "components": [{"type": "TestDropper",
                "templates": [{"template": {"template": "Orb"}, "marker": {"object": "Post"}}]}]},
            {"name": "Post"}
        ]})");
    }

    // Must be declared before world, whose initializer reads dir.Path(). Members are destroyed in
    // reverse order, so the directory also outlives the World.
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

// Every reference in a copy's records: those inside the copied tree must name the copy's parts.
void ExpectPointsInside(const SceneObject& root, const Dropper& dropper, const SceneObject* orb)
{
    const SceneObject* hand = root.FindChild("Hand");
    const SceneObject* spare = root.FindChild("Spare");
    // A failed ASSERT leaves only this helper, not the test that called it. The null and size
    // checks stand before the lines that rely on them.
    ASSERT_NE(hand, nullptr);
    ASSERT_NE(spare, nullptr);
    ASSERT_EQ(dropper.templates.size(), 2u);
    EXPECT_EQ(dropper.templates[0].templ.Root(), orb) << "a template file stays the template file";
    EXPECT_EQ(dropper.templates[0].marker.Get(), &hand->GetTransform());
    EXPECT_EQ(dropper.templates[1].templ.Root(), spare) << "a model part of the tree is the copy's own";
    EXPECT_FALSE(dropper.templates[1].marker) << "an empty reference stays empty";
    EXPECT_EQ(dropper.schedule.spot.Get(), hand);
    ASSERT_EQ(dropper.schedule.waves.size(), 1u);
    ASSERT_EQ(dropper.schedule.waves[0].Creatures.size(), 2u);
    EXPECT_EQ(dropper.schedule.waves[0].Creatures[0].Root(), orb);
    EXPECT_EQ(dropper.schedule.waves[0].Creatures[1].Root(), spare) << "references two records deep";
}

TEST_F(SceneRecords, ReadValuesAndReferencesAndEveryCopyPointsAtItsOwnParts)
{
    // The second LoadScene is evaluated only when the first one fails, to fetch its message; on
    // success the scene is loaded once.
    ASSERT_TRUE(world.LoadScene("Arena")) << world.LoadScene("Arena").error;
    const SceneObject* orb = world.Assets().Template("Orb").Get();
    ASSERT_NE(orb, nullptr);

    SceneObject* placed = world.FindByPath("Placed");
    ASSERT_NE(placed, nullptr);
    auto* dropper = placed->GetComponent<Dropper>();
    ASSERT_NE(dropper, nullptr);
    EXPECT_FLOAT_EQ(dropper->templates[0].probability, 0.2f);
    EXPECT_EQ(dropper->templates[0].endTime, 60);
    EXPECT_FLOAT_EQ(dropper->templates[1].probability, 0.3f);
    EXPECT_EQ(dropper->templates[1].endTime, 0) << "a key left out keeps the default";
    EXPECT_EQ(dropper->schedule.label, "late");
    EXPECT_FLOAT_EQ(dropper->schedule.waves[0].Probability, 1.0f);
    // The template file writes the marker as Enemy/Hand, yet here it must be the Hand below
    // Placed.
    ExpectPointsInside(*placed, *dropper, orb);

    // A copy made while playing points at its own parts, not at the first copy's or the template's.
    SceneObject* model = world.Assets().Template("Enemy").Get();
    ASSERT_NE(model, nullptr);
    SceneObject& second = world.Instantiate(*model, glm::vec3(8, 0, 0));
    ExpectPointsInside(second, *second.GetComponent<Dropper>(), orb);
    // The model is checked after copies have been made from it, to show that redirecting their
    // references left its own alone.
    ExpectPointsInside(*model, *model->GetComponent<Dropper>(), orb);

    // Copying a scene object keeps a record's reference to something outside the copy.
    SceneObject& bossCopy = world.Instantiate(*world.FindByPath("Boss"));
    EXPECT_EQ(bossCopy.GetComponent<Dropper>()->templates[0].marker.Get(), &world.FindByPath("Post")->GetTransform());
}

TEST_F(SceneRecords, DumpShowsRecordsWithTheirReferences)
{
    ASSERT_TRUE(world.LoadScene("Arena"));
    const std::string dump = world.DumpScenes();
    // The pieces join into one string that must appear without gaps, so field order and number
    // format count too. A template file is shown by its name, a part of the scene by its path and
    // an empty reference as null. Defaults are written out as well, and the wave's Probability,
    // given as 1, comes back as 1.0.
    EXPECT_NE(dump.find(R"(+ TestDropper {"templates":[)"
                        R"({"template":{"template":"Orb"},"probability":0.2,"startTime":0,"endTime":60,)"
                        R"("marker":{"object":"Placed/Hand"}},)"
                        R"({"template":{"template":"Placed/Spare"},"probability":0.3,"startTime":0,"endTime":0,)"
                        R"("marker":null}],)"
                        R"("schedule":{"label":"late","spot":{"object":"Placed/Hand"},)"
                        R"("waves":[{"Creatures":[{"template":"Orb"},{"template":"Placed/Spare"}],"Probability":1.0}]}})"),
              std::string::npos)
        << dump;
}

// The components text is pasted behind the type key of the component entry, so it has to be a run
// of JSON members with no comma at the end.
struct BadRecord
{
    const char* label;
    const char* components; // the Dropper entry of object "A" (children "Hand")
    const char* expected;   // the whole first line of the error
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// BadRecord. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const BadRecord& c, std::ostream* out) { *out << c.label; }

class BadRecords : public ::testing::TestWithParam<BadRecord>
{
};

TEST_P(BadRecords, FailTheLoadNamingFileAndPath)
{
    RegisterTypes();
    testsupport::TempDir dir;
    dir.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "A", "children": [{"name": "Hand"}],
        "components": [{"type": "TestDropper", )") + GetParam().components + "}]}]}");
    // Written for each case, though only one refers to it. The others must still report their own
    // error, so a faulty template file does not matter until something names it.
    dir.Write("templates/Broken.json", R"({"root": {"name": "Broken", "components": [{"type": "TestDropper",
        "templates": [{"marker": {"object": "Broken/Gone"}}]}]}})");
    World world{WorldSettings{.assetDir = dir.Path()}};
    LogCapture log;
    LoadResult result = world.LoadScene("Bad");
    EXPECT_FALSE(result.ok);
    // Only the first line is compared. If there is no line break, find gives npos and substr
    // returns the whole text.
    EXPECT_EQ(result.error.substr(0, result.error.find('\n')), GetParam().expected);
    // A failed load must leave nothing behind, not even the object whose component was at fault.
    EXPECT_EQ(world.FindByPath("A"), nullptr);
}

// Paths count list entries from 0: in [{}, {"Probability": 1}] the fault lies in the second entry
// and is named templates/1. When a reference leads into a template file, the message gives the
// place in the scene, then the template's name, then the file and place of the fault, as in the
// Broken case. The labels become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadRecords,
    ::testing::Values(
        BadRecord{"UnknownKeyWithHint", R"("templates": [{}, {"Probability": 1}])",
                  "scenes/Bad.json: /objects/0/components/0/templates/1/Probability: unknown field \"Probability\" of "
                  "TestDrop (did you mean \"probability\"?)"},
        BadRecord{"WrongValueType", R"("templates": [{"startTime": 1.5}])",
                  "scenes/Bad.json: /objects/0/components/0/templates/0/startTime: expected a 32-bit integer"},
        BadRecord{"NullValue", R"("schedule": {"waves": [{"Probability": null}]})",
                  "scenes/Bad.json: /objects/0/components/0/schedule/waves/0/Probability: expected a number"},
        BadRecord{"NotAnObject", R"("templates": [{"probability": 1}, 3])",
                  "scenes/Bad.json: /objects/0/components/0/templates/1: expected an object (a TestDrop)"},
        BadRecord{"NotAList", R"("templates": {"probability": 1})",
                  "scenes/Bad.json: /objects/0/components/0/templates: expected an array"},
        BadRecord{"UnresolvedObject", R"("schedule": {"spot": {"object": "A/Foot"}})",
                  "scenes/Bad.json: /objects/0/components/0/schedule/spot: no object at path \"A/Foot\" in this file"},
        BadRecord{"UnresolvedObjectTemplate", R"("templates": [{"template": {"template": {"object": "A/Foot"}}}])",
                  "scenes/Bad.json: /objects/0/components/0/templates/0/template/template: no object at path \"A/Foot\" in this file"},
        BadRecord{"MissingTemplateTwoRecordsDeep", R"("schedule": {"waves": [{"Creatures": [{"template": "Nowhere"}]}]})",
                  "scenes/Bad.json: /objects/0/components/0/schedule/waves/0/Creatures/0: template \"Nowhere\": "
                  "templates/Nowhere.json: /: file not found"},
        BadRecord{"FaultInsideATemplateFile", R"("templates": [{"template": {"template": "Broken"}}])",
                  "scenes/Bad.json: /objects/0/components/0/templates/0/template: template \"Broken\": "
                  "templates/Broken.json: /root/components/0/templates/0/marker: no object at path \"Broken/Gone\" in this file"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
