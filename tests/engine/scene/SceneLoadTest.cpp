/*
 * Loads scenes and templates from JSON files in a temporary folder and checks the objects,
 * references and errors that come out. The fixture's tests share two scenes and one template,
 * written anew for each test, while the later tests write small files of their own. A load is
 * followed by lookups by path, and frames are run where a result depends on time, as with routines
 * and asynchronous loads. Failed loads are checked for their error text and, in the table of bad
 * files, for leaving the running scene in place. One test stands apart and needs no files: it
 * waits on an observable value from a routine.
 */
#include "SceneTestTypes.h"

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/SceneWaits.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace engine;
using scenetest::Recorder;
using scenetest::Sample;

namespace
{

// Googletest builds a new fixture for each test, so a test may change the world or the files
// without touching the next one. The order of the two members matters: world takes its asset
// folder from dir in its initializer, so dir must be declared first, and it is then also destroyed
// last, after the world.
class SceneLoadTest : public ::testing::Test
{
protected:
    // Members are built before this body runs, so the world already exists when the files are
    // written. The tests therefore rely on the world looking into its folder when a scene is asked
    // for, not when it is constructed.
    SceneLoadTest()
    {
        scenetest::RegisterTypes();
        // The journal outlives a single test, so an entry such as "point:created" left by an
        // earlier load would satisfy a later search.
        scenetest::Journal().clear();
        // The position in this list is the build index, counted from zero: Start is 0 and Arena is
        // 1.
        dir.Write("scenes/build.json", R"({"scenes": ["Start", "Arena"]})");
        dir.Write("scenes/Start.json", R"({"objects": [{"name": "Keeper", "components": [{"type": "TestRecorder", "label": "keeper"}]}]})");
        // Paths inside a template start at its own root. "Orb/Glow" means the child of whichever
        // copy is made, even when that copy has another name, as Placed Orb does in the Arena
        // scene.
        dir.Write("templates/Orb.json", R"({"root": {"name": "Orb", "components": [
            {"type": "TestSample", "count": 3, "other": {"object": "Orb/Glow"}}],
            "children": [{"name": "Glow", "components": [{"type": "TestRecorder", "label": "glow"}]}]}})");
        // Hero stands before Spawn yet refers to it and to its child, so a reference can only be
        // resolved once the objects further down the file have been made.
        dir.Write("scenes/Arena.json", R"({"objects": [
            {"name": "Hero", "tag": "Player", "position": [1, 0, 2],
             "components": [{"type": "TestSample", "count": 7, "radius": 2.5, "flag": true, "text": "hi",
                             "offset": [0, 1, 0], "kind": "Bow", "numbers": [1, 2, 3],
                             "other": {"object": "Spawn/Point"}, "recorder": {"object": "Spawn/Point"},
                             "point": {"object": "Spawn"}, "points": [{"object": "Spawn"}, {"object": "Spawn/Point"}],
                             "spawn": {"template": "Orb"}}]},
            {"name": "Spawn", "children": [{"name": "Point", "active": false,
                             "components": [{"type": "TestRecorder", "label": "point"}]}]},
            {"template": "Orb", "name": "Placed Orb", "position": [5, 0, 5]}
        ]})");
    }

    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

TEST_F(SceneLoadTest, ReadsEveryFieldKindAndResolvesReferencesBeforeCreated)
{
    // The text after << is evaluated only when the assertion fails, so the second load runs just
    // to fetch the error.
    ASSERT_TRUE(world.LoadScene("Arena")) << world.LoadScene("Arena").error;
    SceneObject* hero = world.FindByPath("Hero");
    ASSERT_NE(hero, nullptr);
    auto* sample = hero->GetComponent<Sample>();
    ASSERT_NE(sample, nullptr);
    EXPECT_EQ(sample->count, 7);
    EXPECT_FLOAT_EQ(sample->radius, 2.5f);
    EXPECT_TRUE(sample->flag);
    EXPECT_EQ(sample->text, "hi");
    EXPECT_EQ(sample->offset, glm::vec3(0, 1, 0));
    EXPECT_EQ(sample->kind, scenetest::Kind::Bow);
    EXPECT_EQ(sample->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(hero->Tag(), "Player");
    EXPECT_EQ(hero->GetTransform().Position(), glm::vec3(1, 0, 2));

    SceneObject* point = world.FindByPath("Spawn/Point");
    ASSERT_NE(point, nullptr);
    // One path serves several field types: "Spawn/Point" gives the object itself for other and its
    // Recorder for recorder, while a Transform field such as point takes the transform of the
    // object named.
    EXPECT_EQ(sample->other.Get(), point);
    EXPECT_EQ(sample->recorder.Get(), point->GetComponent<Recorder>());
    EXPECT_EQ(sample->point.Get(), &world.FindByPath("Spawn")->GetTransform());
    ASSERT_EQ(sample->points.size(), 2u);
    EXPECT_EQ(sample->points[1].Get(), &point->GetTransform());
    EXPECT_TRUE(sample->sawOtherAtCreation) << "references are resolved before any created hook runs";
    ASSERT_TRUE(sample->spawn);
    // The reference leads to the template's own root, still named Orb, and not to the copy in the
    // scene, which is named Placed Orb.
    EXPECT_EQ(sample->spawn.Root()->Name(), "Orb");

    // The inactive point was created but not enabled.
    const auto& journal = scenetest::Journal();
    EXPECT_NE(std::find(journal.begin(), journal.end(), "point:created"), journal.end());
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "point:enabled"), journal.end());

    EXPECT_EQ(world.ActiveScene()->Name(), "Arena");
    EXPECT_EQ(world.ActiveScene()->BuildIndex(), 1);
}

TEST_F(SceneLoadTest, TemplateCopiesPointInsideThemselvesAndKeepOutsideReferences)
{
    ASSERT_TRUE(world.LoadScene("Arena"));
    SceneObject* placed = world.FindByPath("Placed Orb");
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetTransform().Position(), glm::vec3(5, 0, 5));
    auto* placedSample = placed->GetComponent<Sample>();
    ASSERT_NE(placedSample, nullptr);
    // The scene entry gives only a name and a position, so the count of 3 comes from the template.
    EXPECT_EQ(placedSample->count, 3);
    EXPECT_EQ(placedSample->other.Get(), placed->FindChild("Glow")) << "a reference inside a template points inside each copy";

    Sample* heroSample = world.FindByPath("Hero")->GetComponent<Sample>();
    // As<Sample> narrows the template reference to the component on its root. Instantiate still
    // copies the whole tree, Glow included, and returns a handle to that component in the copy.
    Ref<Sample> copy = world.Instantiate(heroSample->spawn.As<Sample>(), glm::vec3(0, 0, 9));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->other.Get(), copy->Object().FindChild("Glow"));
    EXPECT_NE(copy->other.Get(), placedSample->other.Get());

    // Copying a scene object keeps references that point outside it.
    SceneObject& heroCopy = world.Instantiate(*world.FindByPath("Hero"), glm::vec3(3, 0, 3));
    auto* heroCopySample = heroCopy.GetComponent<Sample>();
    // Spawn/Point is not below Hero, so the copy shares the original's target instead of getting
    // one of its own.
    EXPECT_EQ(heroCopySample->other.Get(), world.FindByPath("Spawn/Point"));
    EXPECT_TRUE(heroCopySample->spawn == heroSample->spawn) << "two references to one template compare equal";

    // A copy under a parent, of an inactive in-scene object, stays inactive until shown.
    SceneObject& rowCopy = world.Instantiate(*world.FindByPath("Spawn/Point"), std::nullopt,
                                             &world.FindByPath("Hero")->GetTransform());
    // Hero is active, so the inactive state can only come from the copied object itself, which the
    // scene file marks as not active.
    EXPECT_FALSE(rowCopy.ActiveInHierarchy());
    EXPECT_EQ(rowCopy.GetTransform().Parent(), &world.FindByPath("Hero")->GetTransform());
}

TEST_F(SceneLoadTest, SingleModeReplacesTheSceneButKeepsObjectsMarkedToSurvive)
{
    ASSERT_TRUE(world.LoadScene("Start"));
    SceneObject* keeper = world.FindByPath("Keeper");
    ASSERT_NE(keeper, nullptr);
    world.KeepAcrossSceneLoads(*keeper);
    SceneObject& doomed = world.CreateObject("Doomed");
    // The handle must be taken before the load. Afterwards the plain reference doomed names an
    // object that is gone, and only the handle can still be asked.
    Ref<SceneObject> doomedRef = doomed.Handle();
    int ticks = 0;
    auto& recorder = doomed.AddComponent<Recorder>();
    // World and counter are passed as parameters and not captured: the coroutine frame keeps its
    // parameters, whereas captures live in the lambda object, which is gone once this statement
    // ends.
    recorder.StartRoutine([](World& w, int& t) -> Task<void> {
        while (true)
        {
            co_await NextFrame(w.Routines());
            ++t;
        }
    }(world, ticks));
    world.RunFrames(2);

    ASSERT_TRUE(world.LoadScene(1));
    EXPECT_FALSE(doomedRef.IsAlive());
    EXPECT_TRUE(keeper->Handle().IsAlive());
    EXPECT_EQ(world.ActiveScene()->Name(), "Arena");
    // Read after the load, so that the three frames that follow measure only whether the routine
    // still runs.
    const int before = ticks;
    world.RunFrames(3);
    EXPECT_EQ(ticks, before) << "routines of the unloaded scene end with it";
    // Two recorders exist now, the keeper's and the one on the inactive Point. Inactive objects
    // have to be included, or the keeper would be the only match.
    EXPECT_EQ(world.FindFirst<Recorder>(true)->label, "point") << "the new scene comes first in lookups";
}

TEST_F(SceneLoadTest, AsyncLoadCompletesOnALaterFrame)
{
    ASSERT_TRUE(world.LoadScene("Start"));
    bool resumed = false;
    std::string sceneAfter;
    // The results go out through reference parameters, so the locals they name must outlive the
    // routine's last step.
    world.Routines().Start([](World& w, bool& done, std::string& name) -> Task<void> {
        auto load = w.LoadSceneAsync("Arena");
        co_await WaitForLoad(w.Routines(), load);
        done = load->Result().ok;
        name = w.ActiveScene()->Name();
    }(world, resumed, sceneAfter));
    EXPECT_EQ(world.ActiveScene()->Name(), "Start") << "nothing changes before the frame ends";
    world.RunFrames(1);
    EXPECT_EQ(world.ActiveScene()->Name(), "Arena");
    // The scene is swapped in the first frame, but the waiting routine goes on only in the second.
    // Code after the wait can thus count on the new scene being active.
    EXPECT_FALSE(resumed);
    world.RunFrames(1);
    EXPECT_TRUE(resumed);
    EXPECT_EQ(sceneAfter, "Arena");
}

TEST(SceneWaits, WaitForChangeResumesWithTheNewValueOnly)
{
    World world;
    ObservableValue<int> level(1);
    std::vector<int> seen;
    world.Routines().Start([](World& w, const ObservableValue<int>& value, std::vector<int>& out) -> Task<void> {
        // Each wait looks at the value afresh, so the second one starts from 3 and must not report
        // it again.
        out.push_back(co_await WaitForChange<int>(w.Routines(), value));
        out.push_back(co_await WaitForChange<int>(w.Routines(), value));
    }(world, level, seen));
    world.RunFrames(2);
    EXPECT_TRUE(seen.empty()) << "the current value at subscription is not a change";
    level.Set(1);
    world.RunFrames(1);
    EXPECT_TRUE(seen.empty()) << "setting an equal value is not a change";
    level.Set(3);
    // This frame lets the routine take 3 and begin its second wait before 4 is set.
    world.RunFrames(1);
    level.Set(4);
    world.RunFrames(1);
    EXPECT_EQ(seen, (std::vector<int>{3, 4}));
}

// One broken scene and the error it must give. The label becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct BadFile
{
    const char* label;
    const char* scene;
    const char* expected; // the whole first line of the error
};

class BadSceneFiles : public ::testing::TestWithParam<BadFile>
{
};

TEST_P(BadSceneFiles, FailCleanlyNamingFileAndPathWhileTheCurrentSceneRuns)
{
    scenetest::RegisterTypes();
    testsupport::TempDir dir;
    dir.Write("scenes/Good.json", R"({"objects": [{"name": "Survivor"}]})");
    dir.Write("scenes/Bad.json", GetParam().scene);
    // Written for every case, but only the CyclicTemplate scene refers to it.
    dir.Write("templates/Loop.json", R"({"root": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    World world{WorldSettings{.assetDir = dir.Path()}};
    // A good scene has to be running first, otherwise the checks that it survives the failed load
    // would have nothing to look at.
    ASSERT_TRUE(world.LoadScene("Good"));

    LogCapture log;
    LoadResult result = world.LoadScene("Bad");
    EXPECT_FALSE(result.ok);
    // If the error has no line break, find returns npos and substr yields the whole text, so
    // one-line errors are compared too.
    EXPECT_EQ(result.error.substr(0, result.error.find('\n')), GetParam().expected);
    EXPECT_TRUE(log.Contains(GetParam().expected));
    EXPECT_EQ(world.ActiveScene()->Name(), "Good");
    EXPECT_NE(world.FindByPath("Survivor"), nullptr);
    world.RunFrames(1);
}

// Each error names the file, then the place in it as a path with indices from zero: object B is
// the second entry, hence /objects/1. The broken JSON text is 13 bytes long, so its end is
// reported at byte 14. A fault in a template is nested, with the place in the scene first and the
// place in the template file after it.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneFiles,
    ::testing::Values(
        BadFile{"InvalidJson", R"({"objects": [)", "scenes/Bad.json: /: invalid JSON at byte 14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BadFile{"UnknownType", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Nope"}]}]})",
                "scenes/Bad.json: /objects/1/components/0/type: unknown component type \"Nope\""},
        BadFile{"UnknownField", R"({"objects": [{"components": [{"type": "TestSample", "radious": 1}]}]})",
                "scenes/Bad.json: /objects/0/components/0/radious: unknown field \"radious\" of TestSample"},
        BadFile{"WrongType", R"({"objects": [{"components": [{"type": "TestSample", "radius": "big"}]}]})",
                "scenes/Bad.json: /objects/0/components/0/radius: expected a number"},
        BadFile{"BadEnum", R"({"objects": [{"components": [{"type": "TestSample", "kind": "Axe"}]}]})",
                "scenes/Bad.json: /objects/0/components/0/kind: expected one of Melee, Bow, Staff"},
        BadFile{"Unresolved", R"({"objects": [{"components": [{"type": "TestSample", "other": {"object": "Ghost/Arm"}}]}]})",
                "scenes/Bad.json: /objects/0/components/0/other: no object at path \"Ghost/Arm\" in this file"},
        BadFile{"MissingComponent", R"({"objects": [{"name": "A", "components": [{"type": "TestSample", "recorder": {"object": "A"}}]}]})",
                "scenes/Bad.json: /objects/0/components/0/recorder: object \"A\" has no TestRecorder"},
        BadFile{"MissingTemplate", R"({"objects": [{"template": "Nowhere"}]})",
                "scenes/Bad.json: /objects/0/template: template \"Nowhere\": templates/Nowhere.json: /: file not found"},
        BadFile{"CyclicTemplate", R"({"objects": [{"template": "Loop"}]})",
                "scenes/Bad.json: /objects/0/template: template \"Loop\": templates/Loop.json: /root/children/0/template: template \"Loop\" contains a copy of itself"},
        BadFile{"EscapingName", R"({"objects": [{"components": [{"type": "TestSample", "spawn": {"template": "../secret"}}]}]})",
                "scenes/Bad.json: /objects/0/components/0/spawn: invalid template name \"../secret\""}),
    [](const auto& info) { return std::string(info.param.label); });

// Files are parsed once per process, but what a load builds must always be
// what the file on disk says now: edits between loads, and two asset folders
// with files of the same names, each read as they are.
TEST(SceneFiles, EveryLoadBuildsWhatTheFileSaysNow)
{
    testsupport::TempDir dir;
    testsupport::TempDir copy;
    World world{WorldSettings{.assetDir = dir.Path()}};
    World other{WorldSettings{.assetDir = copy.Path()}};
    // Tells whether an object is found at that path; others may exist beside it. That is why the
    // old names are checked for absence separately.
    auto only = [](World& w, const char* name) { return w.FindByPath(name) != nullptr; };

    dir.Write("scenes/Room.json", R"({"objects": [{"name": "First"}]})");
    copy.Write("scenes/Room.json", R"({"objects": [{"name": "Copied"}]})");
    ASSERT_TRUE(world.LoadScene("Room").ok);
    ASSERT_TRUE(other.LoadScene("Room").ok);
    EXPECT_TRUE(only(world, "First"));
    EXPECT_TRUE(only(other, "Copied"));
    EXPECT_FALSE(only(other, "First"));

    // Same path, new content: a parse kept from the first load must not be used again.
    dir.Write("scenes/Room.json", R"({"objects": [{"name": "Edited"}]})");
    ASSERT_TRUE(world.LoadScene("Room").ok);
    EXPECT_TRUE(only(world, "Edited"));
    EXPECT_FALSE(only(world, "First"));

    dir.Write("scenes/Room.json", R"({"objects": [)");
    // The second attempt shows that a failed parse is reported again and does not fall back on the
    // last good content.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        const LoadResult broken = world.LoadScene("Room");
        EXPECT_FALSE(broken.ok) << "attempt " << attempt;
        EXPECT_NE(broken.error.find("scenes/Room.json: /: invalid JSON"), std::string::npos) << broken.error;
    }

    // The text is the same as in the first version, so the load must recover from the broken file
    // and also return to content seen before.
    dir.Write("scenes/Room.json", R"({"objects": [{"name": "First"}]})");
    ASSERT_TRUE(world.LoadScene("Room").ok);
    EXPECT_TRUE(only(world, "First"));
}

TEST(SceneFiles, MissingSceneFileIsAnErrorNotACrash)
{
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
    LoadResult result = world.LoadScene("Absent");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "scenes/Absent.json: /: file not found");
    EXPECT_FALSE(world.LoadScene(4).ok) << "no build list: no scene at any index";
}

} // namespace
