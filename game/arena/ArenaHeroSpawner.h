#pragma once
// The training arena's hero: a copy of a catalogue hero's template, placed here and steered by the
// scene's joystick (stick, keyboard or controller), with the camera following it and the screen's
// experience bar showing its progress. Which hero is the scene's `heroId`, unless the command line
// picked another before the first frame.
#include "game/progress/CharacterListData.h"

#include "engine/scene/Component.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine
{
class FollowCamera;
class Joystick;
class World;
} // namespace engine

namespace game
{

class ExperienceBar;
class PlayerController;

class ArenaHeroSpawner final : public engine::Component
{
  public:
    engine::AssetRef<CharacterListData> heroes;
    std::string heroId;
    engine::Ref<engine::Joystick> joystick;
    engine::Ref<engine::FollowCamera> followCamera;
    engine::Ref<ExperienceBar> experienceBar; // may be empty

    void OnStart() override;

    // The hero placed, once the spawner has started.
    PlayerController* Hero() const { return hero_.Get(); }

    // Picks the hero of the loaded scene's arena before it starts. False, with the reason, when the
    // scene has no arena or the catalogue has no hero `id`.
    static bool Pick(engine::World& world, const std::string& id, std::string& error);

  private:
    engine::Ref<PlayerController> hero_;
};

} // namespace game
