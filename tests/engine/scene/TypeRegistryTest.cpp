// Component types registered as derived from another: a spawner family three
// levels deep and an ability family under an abstract base.
#include "engine/core/Log.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace engine;

class Spawner : public Component
{
public:
    int respawnTime = 0;
    TemplateRef<SceneObject> creature;
    Ref<Transform> spot;

    // Not registered as a field, so a file cannot set it; the tests read it to see that an
    // operation ran.
    int spawns = 0;
    std::string announced;
    void Spawn() { ++spawns; }
    // The prefix tells which class's function ran, since PlayerSpawner writes "player:" into the
    // same string.
    void Announce(const std::string& text) { announced = "spawner:" + text; }
};

class PlayerSpawner : public Spawner
{
public:
    float cameraSize = 5.0f;
    // Has its own C++ name but is registered as "Announce", so the choice between the two
    // functions is made by the registry's names and not by C++ overriding.
    void AnnounceAsPlayer(const std::string& text) { announced = "player:" + text; }
};

class BossSpawner : public PlayerSpawner
{
public:
    int phases = 1;
};

// Apply is pure virtual, so no Ability can be created by itself; it takes part through derived
// types such as SpeedAbility.
class Ability : public Component
{
public:
    float cooldown = 0.0f;
    virtual float Apply() const = 0;
};

class SpeedAbility : public Ability
{
public:
    float bonus = 0.0f;
    float Apply() const override { return bonus; }
};

// Refers to the base type, while the test scene places a BossSpawner, so resolving the reference
// has to accept derived components.
class SpawnWatcher : public Component
{
public:
    Ref<Spawner> spawner;
};

// Derived types first: the links must not depend on registration order.
void RegisterTypes(TypeRegistry& registry)
{
    registry.Component<BossSpawner>("TestBossSpawner").Base<PlayerSpawner>().Field("phases", &BossSpawner::phases);
    registry.Component<PlayerSpawner>("TestPlayerSpawner")
        .Base<Spawner>()
        .Field("cameraSize", &PlayerSpawner::cameraSize)
        .Operation("Announce", &PlayerSpawner::AnnounceAsPlayer);
    registry.Component<Spawner>("TestSpawner")
        .Field("respawnTime", &Spawner::respawnTime)
        .Field("creature", &Spawner::creature)
        .Field("spot", &Spawner::spot)
        .Operation("Spawn", &Spawner::Spawn)
        .Operation("Announce", &Spawner::Announce);
    registry.Component<SpeedAbility>("TestSpeedAbility").Base<Ability>().Field("bonus", &SpeedAbility::bonus);
    // An abstract type may be registered: SpeedAbility inherits "cooldown" from this entry.
    // Placing the type itself in a file is an error, which the AbstractBase case checks.
    registry.Component<Ability>("TestAbility").Field("cooldown", &Ability::cooldown);
    registry.Component<SpawnWatcher>("TestSpawnWatcher").Field("spawner", &SpawnWatcher::spawner);
}

// Keeps the visiting order, so comparing the result checks the order of the fields as well as
// which ones exist.
std::vector<std::string> FieldNames(const ComponentType& type)
{
    std::vector<std::string> names;
    type.ForEachField([&](const FieldInfo& field) { names.push_back(field.name); });
    return names;
}

TEST(TypeRegistryBases, LinkInEitherOrderWithBaseFieldsFirstAndKeepTheLinkWhenTheBaseRegistersAgain)
{
    // A registry of its own, because this test later replaces the entry of Spawner and must not
    // change the global registry that the file tests use.
    TypeRegistry registry;
    RegisterTypes(registry);
    const ComponentType* boss = registry.Find("TestBossSpawner");
    ASSERT_NE(boss, nullptr);
    // The walk starts at the root of the chain: three fields from Spawner, then one from
    // PlayerSpawner, then the type's own "phases".
    EXPECT_EQ(FieldNames(*boss), (std::vector<std::string>{"respawnTime", "creature", "spot", "cameraSize", "phases"}));
    EXPECT_NE(boss->FindField("spot"), nullptr);
    EXPECT_TRUE(boss->IsA("TestSpawner"));
    EXPECT_TRUE(boss->IsA("TestBossSpawner"));
    EXPECT_FALSE(registry.Find("TestSpawner")->IsA("TestPlayerSpawner")) << "a base is not its derived type";

    // A second registration run replaces the base's list; the derived types see the new one.
    registry.Component<Spawner>("TestSpawner").Field("respawnTime", &Spawner::respawnTime);
    // The pointer found before the second registration is still used here. "creature" and "spot"
    // are gone because the new list holds one field, while the two derived types keep theirs.
    EXPECT_EQ(FieldNames(*boss), (std::vector<std::string>{"respawnTime", "cameraSize", "phases"}));
    EXPECT_EQ(boss->FindOperation("Spawn"), nullptr);
}

TEST(TypeRegistryBases, OperationsComeFromTheNearestTypeThatNamesThem)
{
    TypeRegistry registry;
    RegisterTypes(registry);
    BossSpawner boss;
    // Neither BossSpawner nor PlayerSpawner names "Spawn", so the lookup climbs two levels to
    // Spawner. Spawn takes no argument, so the text passed in the call has no effect.
    const OperationFn* spawn = registry.Find("TestBossSpawner")->FindOperation("Spawn");
    ASSERT_NE(spawn, nullptr);
    (*spawn)(boss, "");
    EXPECT_EQ(boss.spawns, 1);

    (*registry.Find("TestBossSpawner")->FindOperation("Announce"))(boss, "hi");
    // The search from BossSpawner meets PlayerSpawner's "Announce" before Spawner's and stops
    // there.
    EXPECT_EQ(boss.announced, "player:hi") << "the derived type's own operation replaces the base's";
    (*registry.Find("TestSpawner")->FindOperation("Announce"))(boss, "hi");
    // Starting from the base's own entry gives the base's operation, even though the object passed
    // in is a BossSpawner.
    EXPECT_EQ(boss.announced, "spawner:hi");
}

class DerivedComponentsInFiles : public ::testing::Test
{
protected:
    // The members are built before this body runs, so the world exists before its files do. That
    // works because the scene is read when a test calls LoadScene; the types must be registered by
    // then.
    DerivedComponentsInFiles()
    {
        RegisterTypes(TypeRegistry::Global());
        dir.Write("templates/Orb.json", R"({"root": {"name": "Orb"}})");
        // The one TestBossSpawner block sets fields from all three levels of the family side by
        // side, as if they were its own.
        dir.Write("scenes/Arena.json", R"({"objects": [
            {"name": "Spawner", "children": [{"name": "Point"}], "components": [{"type": "TestBossSpawner",
                "respawnTime": 5, "creature": {"template": "Orb"}, "spot": {"object": "Spawner/Point"},
                "cameraSize": 8, "phases": 3}]},
            {"name": "Watcher", "components": [{"type": "TestSpawnWatcher", "spawner": {"object": "Spawner"}}]},
            {"name": "Speed", "components": [{"type": "TestSpeedAbility", "cooldown": 2, "bonus": 0.5}]}
        ]})");
    }

    // Must stay declared before world, whose initializer asks it for the path.
    testsupport::TempDir dir;
    World world{WorldSettings{.assetDir = dir.Path()}};
};

TEST_F(DerivedComponentsInFiles, ReadWithTheirBasesFieldsAndFoundAsTheBase)
{
    ASSERT_TRUE(world.LoadScene("Arena")) << world.LoadScene("Arena").error;
    SceneObject* spawnerObject = world.FindByPath("Spawner");
    ASSERT_NE(spawnerObject, nullptr);
    auto* boss = spawnerObject->GetComponent<BossSpawner>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->respawnTime, 5);
    // Compares addresses: the field leads to the same template object that the asset store hands
    // out.
    EXPECT_EQ(boss->creature.Root(), world.Assets().Template("Orb").Get());
    EXPECT_EQ(boss->spot.Get(), &world.FindByPath("Spawner/Point")->GetTransform());
    EXPECT_FLOAT_EQ(boss->cameraSize, 8.0f);
    EXPECT_EQ(boss->phases, 3);

    EXPECT_EQ(spawnerObject->GetComponent<Spawner>(), boss);
    EXPECT_EQ(world.FindByPath("Watcher")->GetComponent<SpawnWatcher>()->spawner.Get(), boss)
        << "a reference to the base resolves to the derived component";
    EXPECT_EQ(world.FindFirst<Spawner>(), boss);

    // Looked up by the abstract base; the virtual Apply call below then returns the bonus of 0.5
    // from the derived class.
    auto* speed = world.FindByPath("Speed")->GetComponent<Ability>();
    ASSERT_NE(speed, nullptr);
    EXPECT_FLOAT_EQ(speed->cooldown, 2.0f) << "a field of an abstract base";
    EXPECT_FLOAT_EQ(speed->Apply(), 0.5f);

    // Operations by name, as animation events and buttons call them.
    const OperationFn* spawn = boss->Type()->FindOperation("Spawn");
    ASSERT_NE(spawn, nullptr);
    (*spawn)(*boss, "");
    EXPECT_EQ(boss->spawns, 1);
}

TEST_F(DerivedComponentsInFiles, CopiesAndDumpsCarryTheBasesFields)
{
    ASSERT_TRUE(world.LoadScene("Arena"));
    SceneObject& copy = world.Instantiate(*world.FindByPath("Spawner"), glm::vec3(3, 0, 0));
    auto* boss = copy.GetComponent<BossSpawner>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->respawnTime, 5);
    // The template reference still leads to the shared asset, unlike "spot" below, which moves to
    // the copy's own child.
    EXPECT_EQ(boss->creature.Root(), world.Assets().Template("Orb").Get());
    EXPECT_EQ(boss->spot.Get(), &copy.FindChild("Point")->GetTransform()) << "a base's reference points into the copy";
    EXPECT_FLOAT_EQ(boss->cameraSize, 8.0f);
    EXPECT_EQ(boss->phases, 3);

    const std::string dump = world.DumpScenes();
    // Matched as one piece of text, so a missing, extra or reordered field fails the test. The
    // camera size was read from 8 and is written as 8.0.
    EXPECT_NE(dump.find(R"(+ TestBossSpawner {"respawnTime":5,"creature":{"template":"Orb"},)"
                        R"("spot":{"object":"Spawner/Point"},"cameraSize":8.0,"phases":3})"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"(+ TestSpeedAbility {"cooldown":2.0,"bonus":0.5})"), std::string::npos) << dump;
}

// One faulty component and the error line it must give.
struct BadDerived
{
    // Also becomes the test's name, so it has to be unique and made of letters and digits.
    const char* label;
    // The text of one JSON object, placed as the single component of object "A"; hence each
    // expected path starts with /objects/0/components/0.
    const char* component;
    const char* expected;
};

// GoogleTest finds this by argument lookup and prints the label; without it a failing case would
// be shown as raw bytes.
void PrintTo(const BadDerived& c, std::ostream* out) { *out << c.label; }

class BadDerivedComponents : public ::testing::TestWithParam<BadDerived>
{
};

TEST_P(BadDerivedComponents, FailTheLoadNamingFileAndPath)
{
    RegisterTypes(TypeRegistry::Global());
    testsupport::TempDir dir;
    dir.Write("scenes/Bad.json", std::string(R"({"objects": [{"name": "A", "components": [)") +
                                     GetParam().component + "]}]}");
    World world{WorldSettings{.assetDir = dir.Path()}};
    LogCapture log;
    LoadResult result = world.LoadScene("Bad");
    EXPECT_FALSE(result.ok);
    // Compares the first line of the error. Without a line break find returns npos, and substr
    // then yields the whole text.
    EXPECT_EQ(result.error.substr(0, result.error.find('\n')), GetParam().expected);
}

// An unknown field is reported with the type the file names, not with a base. "respawnTime" given
// as text shows that inherited fields are type-checked too, and "cameraSize" on TestSpawner shows
// that fields pass from base to derived and not back.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadDerivedComponents,
    ::testing::Values(
        BadDerived{"AbstractBase", R"({"type": "TestAbility", "cooldown": 1})",
                   "scenes/Bad.json: /objects/0/components/0/type: component type \"TestAbility\" is abstract: place a "
                   "type derived from it"},
        BadDerived{"UnknownFieldNamesTheDerivedType", R"({"type": "TestBossSpawner", "respawn": 1})",
                   "scenes/Bad.json: /objects/0/components/0/respawn: unknown field \"respawn\" of TestBossSpawner"},
        BadDerived{"BaseFieldTypeChecked", R"({"type": "TestPlayerSpawner", "respawnTime": "soon"})",
                   "scenes/Bad.json: /objects/0/components/0/respawnTime: expected an integer"},
        BadDerived{"DerivedFieldIsNotTheBases", R"({"type": "TestSpawner", "cameraSize": 3})",
                   "scenes/Bad.json: /objects/0/components/0/cameraSize: unknown field \"cameraSize\" of TestSpawner"}),
    [](const auto& info) { return std::string(info.param.label); });

} // namespace
