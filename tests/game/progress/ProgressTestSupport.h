#pragma once
// A "device" for progress tests: an asset folder with the files a test needs and one stored-preferences
// store that every World made from it shares, so a new World is the next scene (or the next launch).
#include "game/progress/GameStateService.h"

#include "engine/core/Preferences.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game::test
{

// Three star-road levels at 0, 10 and 25 stars.
inline const std::string kTestConfig = R"({
  "MaxEnergy": 25,
  "StarBadgeSessionEnergyCost": 5,
  "StarsCollectingBonus": [1, 2, 3],
  "StarsLoseCount": 3,
  "StarRoadLevels": [
    {"StarCount": 0, "Reward": {"RewardType": "coins", "Count": 100}},
    {"StarCount": 10, "Reward": {"RewardType": "crystals", "Count": 3}},
    {"StarCount": 25, "Reward": {"RewardType": "character", "CharacterId": "archer"}}
  ],
  "SupportingRewards": [{"RewardType": "coins", "MinCount": 5, "MaxCount": 10}]
})";

class TestDevice
{
  public:
    explicit TestDevice(const std::string& config = kTestConfig)
        : prefs_(std::make_shared<engine::Preferences>(data_.Path()))
    {
        assets_.Write("resources/configuration.json", config);
    }

    // Writes an asset file, e.g. "data/Hero.json".
    void WriteAsset(const std::string& relative, const std::string& text) const
    {
        assets_.Write(relative, text);
    }

    std::unique_ptr<engine::World> NewWorld() const
    {
        return std::make_unique<engine::World>(
            engine::WorldSettings{.assetDir = assets_.Path(), .preferences = prefs_});
    }

    engine::Preferences& Prefs() const { return *prefs_; }
    const std::filesystem::path& AssetDir() const { return assets_.Path(); }

  private:
    testsupport::TempDir assets_;
    testsupport::TempDir data_;
    std::shared_ptr<engine::Preferences> prefs_;
};

inline GameStateService& CreateStore(engine::World& world)
{
    return world.CreateObject("Progress").AddComponent<GameStateService>();
}


// Runs a test in a given local time zone (a POSIX TZ text such as "CET-1CEST,M3.5.0,M10.5.0/3", which
// needs no zone database), putting the old one back afterwards.
class ScopedTimeZone
{
  public:
    explicit ScopedTimeZone(const std::string& zone)
    {
        if (const char* old = std::getenv("TZ"))
        {
            old_ = old;
        }
        ::setenv("TZ", zone.c_str(), 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (old_)
        {
            ::setenv("TZ", old_->c_str(), 1);
        }
        else
        {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    std::optional<std::string> old_;
};


inline std::vector<std::int32_t> DueLevels(const GameStateService& store)
{
    std::vector<std::int32_t> due;
    for (std::int32_t level : store.GetStarRoadNotRewardedLevels())
    {
        due.push_back(level);
    }
    return due;
}

} // namespace game::test
