// The checks of the files designers write: scenes, templates, data assets and animator controllers.
// Each writes its input into its own copy of the shipped assets, so the file may name the shipped
// heroes, scenes and controllers, and loads it in a fresh World as the game would.
#include "FuzzChecks.h"
#include "FuzzWorkspace.h"

#include "game/GameSetup.h"
#include "game/progress/CharacterData.h"
#include "game/progress/CharacterListData.h"

#include "engine/animation/AnimatorControllerReader.h"
#include "engine/core/Preferences.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonText.h"

#include <memory>
#include <vector>

namespace fuzz
{

namespace
{

// A World on `assets` with the game's types and systems, as the app makes it, and preferences in the
// workspace, never the player's.
std::unique_ptr<engine::World> NewWorld(const std::filesystem::path& assets, std::string_view name)
{
    Prepare();
    auto prefs =
        std::make_shared<engine::Preferences>(FuzzWorkspace::Get().FreshDir(std::string(name) + "-data"));
    auto world =
        std::make_unique<engine::World>(engine::WorldSettings{.assetDir = assets, .preferences = prefs});
    game::InstallGame(*world);
    return world;
}

} // namespace

std::string CheckSceneFile(std::string_view input)
{
    const std::filesystem::path& assets = FuzzWorkspace::Get().Assets("scene");
    const std::filesystem::path file = assets / "scenes" / "Fuzz.json";
    WriteFile(file, input);
    auto world = NewWorld(assets, "scene");
    std::vector<std::unique_ptr<engine::SceneObject>> staged;
    const engine::LoadResult result = world->Assets().BuildFile(file, staged);
    if (!result && result.error.empty())
    {
        return "a scene failed to build without saying why";
    }
    if (!result && !staged.empty())
    {
        return "a scene that failed to build left objects staged";
    }
    return {};
}

std::string CheckTemplateFile(std::string_view input)
{
    const std::filesystem::path& assets = FuzzWorkspace::Get().Assets("template");
    WriteFile(assets / "templates" / "Fuzz.json", input);
    auto world = NewWorld(assets, "template");
    std::string error;
    const engine::Ref<engine::SceneObject> root = world->Assets().Template("Fuzz", &error);
    if (!root)
    {
        return error.empty() ? "a template failed to load without saying why" : std::string();
    }
    // A copy is what the game makes of a template; the copy's references point into the copy.
    engine::SceneObject& copy = world->Instantiate(*root);
    world->Destroy(copy);
    return {};
}

std::string CheckDataAsset(std::string_view input)
{
    const std::filesystem::path& assets = FuzzWorkspace::Get().Assets("data_asset");
    WriteFile(assets / "data" / "Fuzz.json", input);
    auto world = NewWorld(assets, "data_asset");
    std::string error;
    const auto asset = world->Assets().Data("Fuzz", &error);
    if (!asset)
    {
        return error.empty() ? "a data asset failed to load without saying why" : std::string();
    }
    if (const auto* catalogue = dynamic_cast<const game::CharacterListData*>(asset.get()))
    {
        const game::CharacterData* first = catalogue->First();
        if (first && catalogue->Find(first->Id) == nullptr)
        {
            return "the catalogue's first hero cannot be found by its id";
        }
        for (const auto& hero : catalogue->Characters)
        {
            if (hero && catalogue->Find(hero->Id) == nullptr)
            {
                return "a catalogue hero cannot be found by its id";
            }
        }
    }
    return {};
}

std::string CheckAnimatorController(std::string_view input)
{
    auto world = NewWorld(FuzzWorkspace::Get().Assets("animator"), "animator");
    engine::ReadContext read("animators/Fuzz.json", engine::ReadMode::Strict);
    nlohmann::json json;
    if (!engine::ParseJson(input, json, read))
    {
        return read.Ok() ? "a parse failed without an error" : std::string();
    }
    const auto controller = engine::AnimatorControllerReader::Read(json, read, world->Assets());
    if ((controller != nullptr) != read.Ok())
    {
        return controller ? "a controller came with errors: " + read.ErrorText()
                          : "no controller and no error";
    }
    return {};
}

} // namespace fuzz
