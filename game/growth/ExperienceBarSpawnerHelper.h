#pragma once
// Hands the match screen's experience bar to every hero the player spawner makes, so a respawned
// hero takes the bar over. The subscription to the spawner ends with this component.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game
{

class ExperienceBar;
class PlayerSpawner;

class ExperienceBarSpawnerHelper final : public engine::Component
{
  public:
    // Fields, set in the scene.
    engine::Ref<ExperienceBar> experienceBar;
    engine::Ref<PlayerSpawner> spawner;

    void OnStart() override;
};

} // namespace game
