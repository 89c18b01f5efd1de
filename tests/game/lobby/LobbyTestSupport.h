#pragma once
// A small catalogue for the lobby's hero screens, on a test device (see ProgressTestSupport.h).
//
// "knight": base attack 10 and health 100 (from its template); steps of 10, 20 and 0 tokens, so the
// thresholds are 10, 30 and 30 and its third step can never be bought; the steps cost 50, 100 and 999
// coins and add 4/20, 3/30 and 5/5 attack/health. "rogue": one step of 5 tokens and 20 coins.
// Both templates carry a ground ring and a part on a layer of its own (3); the knight also carries a
// head-up display on a world-space canvas and a chest pointer, as the match's heroes do.
#include "game/progress/CharacterListData.h"
#include "game/progress/GameStateService.h"

#include "../progress/ProgressTestSupport.h"

#include "engine/scene/AssetStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace game::test
{

inline void WriteLobbyCatalogue(const TestDevice& device)
{
    device.WriteAsset("templates/KnightModel.json", R"({"root": {"name": "Knight",
        "components": [{"type": "PlayerController", "AttackPower": 10}, {"type": "MortalCharacter", "MaxHP": 100}],
        "children": [{"name": "Ring", "components": [{"type": "LineRenderer"}, {"type": "CircleRender"}]},
                     {"name": "Marker", "layer": 3}, {"name": "Body"},
                     {"name": "Hud", "components": [{"type": "Canvas", "renderMode": "WorldSpace"}]},
                     {"name": "Arrow", "components": [{"type": "ChestFinder"}]}]}})");
    device.WriteAsset("templates/RogueModel.json", R"({"root": {"name": "Rogue",
        "components": [{"type": "PlayerController", "AttackPower": 7}, {"type": "MortalCharacter", "MaxHP": 60}],
        "children": [{"name": "Ring", "components": [{"type": "LineRenderer"}, {"type": "CircleRender"}]}]}})");
    device.WriteAsset("data/Knight.json", R"({"type": "CharacterData", "Id": "knight", "Name": "Knight",
        "Icon": "hero_warrior", "Template": {"template": "KnightModel"}, "Levels": [
        {"TokensCount": 10, "MoneyCount": 50, "HealthUpgradePoints": 20, "AttackUpgradePoints": 4},
        {"TokensCount": 20, "MoneyCount": 100, "HealthUpgradePoints": 30, "AttackUpgradePoints": 3},
        {"TokensCount": 0, "MoneyCount": 999, "HealthUpgradePoints": 5, "AttackUpgradePoints": 5}]})");
    device.WriteAsset("data/Rogue.json", R"({"type": "CharacterData", "Id": "rogue", "Name": "Rogue",
        "Icon": "hero_archer", "Template": {"template": "RogueModel"}, "Levels": [
        {"TokensCount": 5, "MoneyCount": 20, "HealthUpgradePoints": 6, "AttackUpgradePoints": 1}]})");
    device.WriteAsset(
        "data/CharacterList.json",
        R"({"type": "CharacterListData", "Characters": [{"asset": "Knight"}, {"asset": "Rogue"}]})");
    device.WriteAsset("data/NoHeroes.json", R"({"type": "CharacterListData", "Characters": []})");
}

inline engine::AssetRef<CharacterListData> LoadList(engine::World& world, const std::string& name)
{
    std::string error;
    engine::AssetRef<CharacterListData> list = world.Assets().DataOf<CharacterListData>(name, &error);
    EXPECT_TRUE(list) << error;
    return list;
}

// The stored document, parsed; an empty object when nothing was saved.
inline nlohmann::json SavedProgress(const TestDevice& device)
{
    if (!device.Prefs().HasText(GameStateService::ProgressKey))
    {
        return nlohmann::json::object();
    }
    return nlohmann::json::parse(device.Prefs().GetString(GameStateService::ProgressKey));
}

} // namespace game::test
