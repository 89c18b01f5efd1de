#include "game/progress/GameConfigModel.h"

#include "game/progress/RewardModelFactory.h"

#include "engine/core/TextResources.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonText.h"

namespace game
{

GameConfigModel GameConfigModel::FromConfig(const GameConfig& config)
{
    GameConfigModel model;
    model.MaxEnergy = config.MaxEnergy;
    model.StarBadgeSessionEnergyCost = config.StarBadgeSessionEnergyCost;
    model.StarsCollectingBonus = config.StarsCollectingBonus;
    model.StarsLoseCount = config.StarsLoseCount;
    model.StarRoadLevels.reserve(config.StarRoadLevels.size());
    for (const StarRoadLevel& level : config.StarRoadLevels)
    {
        StarRoadLevelModel levelModel;
        levelModel.StarCount = level.StarCount;
        if (level.Reward)
        {
            levelModel.Reward = RewardModelFromLevel(*level.Reward);
        }
        model.StarRoadLevels.push_back(std::move(levelModel));
    }
    model.SupportingRewards.reserve(config.SupportingRewards.size());
    for (const RewardItemConfig& item : config.SupportingRewards)
    {
        model.SupportingRewards.push_back(RewardModelFromItem(item));
    }
    return model;
}

std::shared_ptr<const GameConfigModel> ParseGameConfig(std::string_view text, std::string_view fileName,
                                                       std::string* error)
{
    engine::ReadContext context{std::string(fileName), engine::ReadMode::Lenient};
    nlohmann::json json;
    GameConfig config;
    if (engine::ParseJson(text, json, context))
    {
        if (!json.is_object())
        {
            context.Fail("the configuration must be a JSON object");
        }
        else
        {
            engine::ReadJson(json, config, context);
        }
    }
    if (!context.Ok())
    {
        if (error)
        {
            *error = context.ErrorText();
        }
        return nullptr;
    }
    return std::make_shared<const GameConfigModel>(GameConfigModel::FromConfig(config));
}

std::shared_ptr<const GameConfigModel> LoadGameConfig(engine::World& world, std::string* error)
{
    std::string loadError;
    std::optional<std::string> text = world.Resources().Load(GameConfigModel::ResourceName, &loadError);
    if (!text)
    {
        if (error)
        {
            *error = "the game configuration cannot be loaded: " + loadError;
        }
        return nullptr;
    }
    const std::string fileName = "resources/" + std::string(GameConfigModel::ResourceName) + ".json";
    return ParseGameConfig(*text, fileName, error);
}

} // namespace game
