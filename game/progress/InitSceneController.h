#pragma once
// The only component of the start-up scene. When it is created it switches crash reports on, starts
// the analytics dependency check (whose continuation logs "app_open" from the service's worker thread,
// whatever the outcome) and replaces the start-up scene with the lobby at once, without waiting for
// the check: a service that never answers must not keep the player out of the game.
//
// A lobby that cannot be loaded is a fault the game cannot go on from (reported to the World, so a
// headless run ends non-zero naming the file); the start-up scene stays.
//
// The lobby is loaded from inside this component's created hook, so the start-up scene (this object
// included) is already destroyed when the hook returns; nothing here runs after the load.
#include "engine/scene/Component.h"

#include <string_view>

namespace game
{

class InitSceneController final : public engine::Component
{
  public:
    static constexpr std::string_view LobbySceneName = "Lobby";
    static constexpr std::string_view AppOpenEvent = "app_open";

    void OnCreated() override;
};

} // namespace game
