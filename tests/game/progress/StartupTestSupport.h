#pragma once
// A "device" that runs the game's real start-up and lobby: the shipped assets (or a copy of them with
// a test configuration), the engine's UI types and systems, and one stored-preferences store shared
// by every World made from it.
#include "game/progress/AnalyticsService.h"

#include "engine/core/Analytics.h"
#include "engine/core/Preferences.h"
#include "engine/core/TextResources.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTypes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace game::test
{

class GameDevice
{
  public:
    // The shipped assets as they are.
    GameDevice()
        : prefs_(std::make_shared<engine::Preferences>(data_.Path())), assetDir_(engine::DefaultAssetDir())
    {
        engine::RegisterUiTypes();
    }

    // A copy of the shipped assets with `configuration` as the configuration text (nothing: no
    // configuration at all).
    static std::unique_ptr<GameDevice> WithConfiguration(const std::optional<std::string>& configuration)
    {
        auto device = std::make_unique<GameDevice>();
        device->copy_.emplace();
        const std::filesystem::path dir = device->copy_->Path() / "assets";
        std::filesystem::copy(engine::DefaultAssetDir(), dir, std::filesystem::copy_options::recursive);
        const std::filesystem::path config = dir / "resources" / "configuration.json";
        std::filesystem::remove(config);
        if (configuration)
        {
            device->copy_->Write("assets/resources/configuration.json", *configuration);
        }
        device->assetDir_ = dir;
        return device;
    }

    // A World with the UI systems and an analytics service with `analytics` (none: the start-up makes
    // its own).
    std::unique_ptr<engine::World>
    NewWorld(std::optional<engine::AnalyticsOptions> analytics = std::nullopt) const
    {
        auto world = std::make_unique<engine::World>(
            engine::WorldSettings{.assetDir = assetDir_, .preferences = prefs_});
        engine::AddUiSystems(*world);
        if (analytics)
        {
            world->AddSystem<AnalyticsService>(*analytics);
        }
        return world;
    }

    // Writes a file into the copy of the assets (a device made by WithConfiguration), e.g. a scene
    // "scenes/Game.json" the shipped game does not have yet.
    void WriteAsset(const std::string& relative, const std::string& text) const
    {
        if (!copy_)
        {
            ADD_FAILURE() << "WriteAsset needs a copy of the assets: make the device with WithConfiguration";
            return;
        }
        copy_->Write("assets/" + relative, text);
    }

    // Removes a file from the copy of the assets, e.g. the shipped match scene.
    void RemoveAsset(const std::string& relative) const
    {
        if (copy_)
        {
            std::filesystem::remove(assetDir_ / relative);
        }
    }

    engine::Preferences& Prefs() const { return *prefs_; }

  private:
    testsupport::TempDir data_;
    std::optional<testsupport::TempDir> copy_;
    std::shared_ptr<engine::Preferences> prefs_;
    std::filesystem::path assetDir_;
};

} // namespace game::test
