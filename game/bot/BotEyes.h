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
// keys, potions, bars, chests, panels) every rescanPeriod, in one walk of the scene, and follow those
// between times: a thing that turns up is noticed within that period, as a person's glance would.
// What belongs to a thing watched (the hero's bar and ring, a chest's label, a button's path) is
// found with it. The land is taken in once. One BotEyes serves one match.
//
// The eyes only read: they never lay the UI out, press, move or make anything, so a run played
// back without the bot (a replay) goes exactly as it went with it.
#include "game/bot/BotView.h"

#include "engine/scene/Ref.h"

#include <array>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine
{
class Button;
class Camera;
class Component;
class FollowCamera;
class SceneObject;
class TextLabel;
class Transform;
class World;
} // namespace engine

namespace game
{

class AbilityChoosePanel;
class CircleRender;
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
    struct Chest
    {
        engine::Ref<engine::SceneObject> chest;
        engine::Ref<engine::TextLabel> label; // the "held/asked" over it
    };
    struct CloseButton
    {
        engine::Ref<TutorialStep> step;
        engine::Ref<engine::Button> button; // the one its path was taken of
        std::string path;
    };

    void Rescan(const engine::World& world);
    // What kinds of things a component of this concrete type is (bits of Kind), worked out once.
    unsigned KindsOf(const engine::Component& component);
    void LookAtHero(BotView& view, const engine::SceneObject*& heroRoot);
    void LookAtUi(BotView& view);

    bool scanned_ = false;
    double scannedAt_ = 0.0;
    BotView land_;
    std::vector<engine::Ref<StarBadge>> badges_;
    std::vector<engine::Ref<GameKey>> keys_;
    std::vector<engine::Ref<HealingItem>> potions_;
    std::vector<engine::Ref<HealthBar>> bars_;
    std::vector<CloseButton> tutorial_;
    std::vector<Chest> chests_;
    engine::Ref<engine::Camera> camera_;
    engine::Ref<engine::FollowCamera> follow_;
    engine::Ref<KeyCountLabel> keyLabel_;
    engine::Ref<AbilityChoosePanel> offer_;
    std::array<std::string, 2> offerPaths_;
    // The hero the camera follows and what it carries, found again when the camera follows another.
    engine::Ref<engine::Transform> heroFollowed_;
    engine::Ref<HealthBar> heroBar_;
    engine::Ref<CircleRender> heroRing_;
    std::unordered_map<const std::type_info*, unsigned> kinds_;
};

} // namespace game
