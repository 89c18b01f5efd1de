#pragma once
// What the game sounds like: listens to events the game already publishes and starts the sound of
// each on the world's AudioSystem. Nothing in combat or the match knows it is heard.
//
//   hero's health falls        hero_hit        potion taken          potion
//   hero dies                  hero_death      enemy's health falls  melee_hit (within a warrior's reach)
//   enemy dies                 enemy_death     chest's health ends   chest_open
//   arrow leaves a bow         arrow_release   spell leaves a staff  spell_cast
//   spell bounces on           ricochet        orb taken             orb
//   key taken                  key             badge taken           badge
//   hero levels up             level_up        ability picked        ability_chosen
//   any other button           ui_button       clock's last ten s    clock_tick (once a second)
//   verdict                    victory/defeat  star-road reward      reward
//   the lobby / the match      music_lobby / music_match
//
// Each new object is looked at once, when the tree has changed, and its subscriptions are owned
// by the object, so they end with it; pick-ups are asked each frame whether they were taken. A
// sound far from the hero the camera follows plays quieter (DistanceGain), never silent. Reading
// only: no object is made, nothing simulated is written and no random number is drawn, so a match
// plays the same with sound or without.
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <glm/vec3.hpp>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine
{
class AudioSystem;
class Component;
class World;
} // namespace engine

namespace game
{

class SoundCues final : public engine::WorldSystem
{
  public:
    // Within this many units of the camera's focus a sound plays at full gain; it falls to
    // kFarGain at kFarDistance and stays there.
    static constexpr float kNearDistance = 8.0f;
    static constexpr float kFarDistance = 30.0f;
    static constexpr float kFarGain = 0.3f;
    // How far beyond the warrior's attack range a hurt enemy still counts as struck by its blow.
    static constexpr float kReachSlack = 1.0f;

    SoundCues(engine::World& world, engine::AudioSystem& audio);

    static float DistanceGain(float distance);

    void LateUpdate() override;

  private:
    void Watch();
    void WatchCharacter(engine::Component& character);
    void WatchMatch();
    template <class T> void WatchPickup(std::string_view sound);
    void PollPickups();
    void FollowScene();
    void Cue(std::string_view sound, std::optional<glm::vec3> where = std::nullopt);
    // Where the player listens from: the hero the camera follows, else the camera.
    std::optional<glm::vec3> Listener() const;
    bool Seen(engine::Component& component);

    engine::World& world_;
    engine::AudioSystem& audio_;
    uint64_t treeVersion_ = ~uint64_t{0};
    std::unordered_map<const void*, engine::Ref<engine::Component>> seen_;
    // Pick-ups not taken yet: where one was taken, or nothing; and whether it went untaken.
    struct Pickup
    {
        std::function<std::optional<glm::vec3>()> taken;
        std::function<bool()> gone;
        std::string_view sound;
    };
    std::vector<Pickup> pickups_;
    std::string scene_;
    std::string lastClock_;
    bool verdictHeard_ = false;
};

} // namespace game
