#pragma once
// How a hit reads on screen: the character struck flashes for a moment (engine::HitFlash), and
// when it is the hero the camera's picture shakes a little (engine::CameraShake), unless the
// player turned the shake off in the settings. Death bursts, level-up and pick-up bursts are the
// particle effects the characters' and pick-ups' templates already play.
//
// Like the sound cues it only listens: the flash and the shake are components the front end
// reads, added to objects that exist, so no object is made, nothing simulated moves and no random
// number is drawn.
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <string>
#include <unordered_map>

namespace engine
{
class Component;
class World;
} // namespace engine

namespace game
{

class HitFeel final : public engine::WorldSystem
{
  public:
    explicit HitFeel(engine::World& world) : world_(world) {}

    void LateUpdate() override;

  private:
    void Watch();
    void ShakeCamera();

    engine::World& world_;
    uint64_t treeVersion_ = ~uint64_t{0};
    std::unordered_map<const void*, engine::Ref<engine::Component>> seen_;
    std::string scene_;
    bool shake_ = true;
};

} // namespace game
