#pragma once
// The bot's look at the screen of a match: where the drawn things on the screen stand and what the
// bars, labels and panels show; and the lie of the land, all of it. A thing counts only while it is
// on the screen and drawn (a collected badge vanishes at
// once, though its object lingers for its effect), an enemy only while its bar is not empty, a
// chest only while its label is up. The kind of a thing is told from what the object is (a badge,
// a key, a trap plate), the way a player tells it from its look; nothing a component keeps to
// itself (health values, key counts, the keys a chest asks for) is read, only what is on screen.
//
// Looking the whole scene over is dear, so the eyes take stock of what there is to watch (badges,
// keys, potions, bars, chests, panels) every rescanPeriod and follow those between times: a thing
// that turns up is noticed within that period, as a person's glance would. The land is taken in
// once. One BotEyes serves one match.
#include "game/bot/BotView.h"

#include "engine/scene/Ref.h"

#include <vector>

namespace engine
{
class Camera;
class FollowCamera;
class SceneObject;
class World;
} // namespace engine

namespace game
{

class AbilityChoosePanel;
class GameKey;
class HealingItem;
class HealthBar;
class KeyCountLabel;
class StarBadge;
class TutorialStep;

class BotEyes
{
  public:
    double rescanPeriod = 0.5;

    BotView Look(const engine::World& world);

  private:
    void Rescan(const engine::World& world);
    void LookAtUi(BotView& view) const;

    bool scanned_ = false;
    double scannedAt_ = 0.0;
    BotView land_;
    std::vector<engine::Ref<StarBadge>> badges_;
    std::vector<engine::Ref<GameKey>> keys_;
    std::vector<engine::Ref<HealingItem>> potions_;
    std::vector<engine::Ref<HealthBar>> bars_;
    std::vector<engine::Ref<TutorialStep>> tutorial_;
    std::vector<engine::Ref<engine::SceneObject>> chests_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::FollowCamera> follow_;
    engine::Ref<KeyCountLabel> keyLabel_;
    engine::Ref<AbilityChoosePanel> offer_;
};

} // namespace game
