/*
 * Turns the configuration text into the read-only model the game uses. LoadGameConfig fetches the
 * text and hands it to ParseGameConfig, which parses the JSON, fills a GameConfig, checks its
 * amounts against that same JSON and only then converts it. These steps share one ReadContext,
 * which tracks the current path and gathers the faults; a single fault makes the result null.
 */
#include "game/progress/GameConfigModel.h"

#include "game/progress/RewardModelFactory.h"

#include "engine/core/TextResources.h"
#include "engine/scene/World.h"
#include "engine/serial/JsonText.h"

namespace game
{

namespace
{

// Checks, against the text they were read from, the amounts whose sign their meaning fixes: the energy
// a refill fills to, stars and rewards added to progress, stars a lost match takes. A negative one
// would store impossible progress (a refill to -5 energy), so it is an error at its place in the text.
// Only amounts the game uses are checked: an unrecognised reward type grants nothing, whatever it says.
class AmountCheck
{
  public:
    explicit AmountCheck(engine::ReadContext& context) : context_(context) {}

    // Must run after ReadJson has succeeded: the checks index the JSON arrays with the positions
    // of the vectors filled from them.
    void Config(const nlohmann::json& json, const GameConfig& config)
    {
        NotNegative(json, "MaxEnergy", config.MaxEnergy);
        At(json, "StarsCollectingBonus",
           [&](const nlohmann::json&)
           {
               for (std::size_t i = 0; i < config.StarsCollectingBonus.size(); ++i)
               {
                   // The scope adds the index to the path until it ends, so a -3 in the second
                   // element is reported at /StarsCollectingBonus/1.
                   auto scope = context_.Enter(i);
                   NotNegative(config.StarsCollectingBonus[i]);
               }
           });
        NotNegative(json, "StarsLoseCount", config.StarsLoseCount);
        At(json, "StarRoadLevels",
           [&](const nlohmann::json& levels)
           {
               for (std::size_t i = 0; i < config.StarRoadLevels.size(); ++i)
               {
                   auto scope = context_.Enter(i);
                   if (const auto& reward = config.StarRoadLevels[i].Reward)
                   {
                       At(levels[i], "Reward", [&](const nlohmann::json& text) { Reward(text, *reward); });
                   }
               }
           });
        At(json, "SupportingRewards",
           [&](const nlohmann::json& items) { Items(items, config.SupportingRewards); });
    }

  private:
    static bool IsAmount(const std::string& type)
    {
        return type == RewardTypes::Coins || type == RewardTypes::Crystals || type == RewardTypes::Tokens;
    }

    // A chest leads on to its items, and Items does not descend further, so the nesting ends
    // there.
    void Reward(const nlohmann::json& json, const RewardConfig& reward)
    {
        if (IsAmount(reward.RewardType))
        {
            NotNegative(json, "Count", reward.Count);
        }
        else if (reward.RewardType == RewardTypes::Chest)
        {
            At(json, "Items", [&](const nlohmann::json& items) { Items(items, reward.Items); });
        }
    }

    void Items(const nlohmann::json& json, const std::vector<RewardItemConfig>& items)
    {
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const RewardItemConfig& item = items[i];
            if (IsAmount(item.RewardType))
            {
                auto scope = context_.Enter(i);
                // An absent amount counts as 0 and passes. Each of the three is checked on its
                // own, so one item can produce several faults.
                NotNegative(json[i], "MinCount", item.MinCount.value_or(0));
                NotNegative(json[i], "MaxCount", item.MaxCount.value_or(0));
                NotNegative(json[i], "Count", item.Count.value_or(0));
            }
        }
    }

    void NotNegative(const nlohmann::json& object, std::string_view key, std::int32_t value)
    {
        // A negative value must have come from the text, since absent numbers are 0, so the lookup
        // is needed only here, to find the place to report.
        if (value < 0)
        {
            At(object, key, [&](const nlohmann::json&) { NotNegative(value); });
        }
    }

    void NotNegative(std::int32_t value)
    {
        if (value < 0)
        {
            context_.Fail("must not be negative, found " + std::to_string(value));
        }
    }

    // Runs `inside` on the value under `key`, as the reader found it, with the path at it.
    template <class Inside> void At(const nlohmann::json& object, std::string_view key, Inside&& inside)
    {
        // Repeats the key search in the reader's own mode, so that the path carries the key that
        // was matched even if its case differs from `key`. If there is no match, `inside` does not
        // run.
        if (const engine::KeyMatch match = engine::FindKeyMatch(object, key, context_.Mode()))
        {
            auto scope = context_.Enter(match.key);
            inside(*match.value);
        }
    }

    // Borrowed from ParseGameConfig, which reads the gathered faults after the check.
    engine::ReadContext& context_;
};

} // namespace

// Keeps the order of levels and rewards, because a level is known by its index. No checks are made
// here; ParseGameConfig has made them by this point.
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
        // A level may have no reward; its model then keeps the default one.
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
    // Each step runs only if the one before it worked. Faults go into the context, which alone
    // decides the outcome below.
    if (engine::ParseJson(text, json, context))
    {
        if (!json.is_object())
        {
            context.Fail("the configuration must be a JSON object");
        }
        else if (engine::ReadJson(json, config, context))
        {
            AmountCheck(context).Config(json, config);
        }
    }
    if (!context.Ok())
    {
        // `error` may be null; the caller then learns of the failure from the null result alone.
        // On success *error is left as it was.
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
    // Serves only to name the text in error messages; the loading above went by the resource name.
    const std::string fileName = "resources/" + std::string(GameConfigModel::ResourceName) + ".json";
    return ParseGameConfig(*text, fileName, error);
}

} // namespace game
