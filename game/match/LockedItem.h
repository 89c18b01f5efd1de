#pragma once
// The trigger area around a locked chest. The chest asks for a number of keys drawn when it starts
// and shows "held/asked" on its label, grey while the hero holds too few and green once enough.
// With enough keys, the hero opens it by standing still in the area for timeMultiplier seconds per
// key asked; any step of more than 0.01 starts the wait again, and leaving resets the slider.
//
// Opening is one hit of 10000 on the chest's MortalCharacter. The keys are spent, and the chest
// counts as opened, only when that hit killed it: a chest that dodged or outlasted the hit keeps
// its keys, stays openable, and the hero's wait starts over. A chest that was already dead before
// the hit (opened some other way) is marked opened without spending any keys.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>

namespace engine
{
class Collider;
class Slider;
class TextLabel;
} // namespace engine

namespace game
{

class MortalCharacter;
class StarBadgeGameMechanic;

class LockedItem final : public engine::Component
{
  public:
    static constexpr int32_t OpeningDamage = 10000;
    static constexpr float StillDistance = 0.01f;

    int32_t minKeysCount = 0;
    int32_t maxKeysCount = 0;
    engine::Ref<engine::TextLabel> countLabel;
    engine::Ref<engine::Slider> openProgress;
    float timeMultiplier = 0.1f;
    engine::Ref<MortalCharacter> itemToOpen;

    void OnStart() override;
    void OnUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool canBeOpenned() const;

    int32_t KeysCount() const { return _keysCount; }
    bool Opened() const { return opened; }

  private:
    void ShowCount(int32_t count);
    void SetProgressShown(bool shown);
    void Open();
    double Now() const;

    int32_t _keysCount = 0;
    engine::Ref<StarBadgeGameMechanic> _starBadgeGameMechanic;
    double _openningStartTime = 0.0;
    bool _isPlayerInRange = false;
    glm::vec3 _playerPosition{0.0f};
    bool opened = false;
    bool reportedNoChest = false;
};

} // namespace game
