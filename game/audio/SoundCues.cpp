/*
 * Turns changes in the game world into sounds, once a frame from LateUpdate. When the object tree
 * has changed, Watch looks for components it has not met and subscribes to their values and
 * events; Seen remembers them, so none is subscribed to twice. Pick-ups are put in a list instead
 * and polled each frame, and the match clock, the verdict and the scene's name are compared with
 * what was last noticed. Effects go through Cue, which sets the gain by distance from the
 * listener, while music is started directly on the audio system.
 */
#include "game/audio/SoundCues.h"

#include "game/combat/AttackRange.h"
#include "game/combat/EnemyPlayerController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/PlayerController.h"
#include "game/combat/Trap.h"
#include "game/combat/TrapRicochet.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/CharacterExperience.h"
#include "game/growth/Experience.h"
#include "game/match/GameKey.h"
#include "game/match/HealingItem.h"
#include "game/match/StarBadge.h"
#include "game/match/StarBadgeGameMechanic.h"
#include "game/progress/GameStateService.h"

#include "engine/audio/AudioSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/view/Camera.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <memory>

namespace game
{
namespace
{

// A value's rises and falls, skipping the call Subscribe makes at once with the current value.
template <class T, class Rise, class Fall>
engine::Subscription OnChange(const engine::ReadOnlyValue<T>& value, Rise rise, Fall fall)
{
    // Shared, because the callback may be copied and all copies must compare with the same last
    // value. It starts empty, so the first call just records: health 10, then 7, gives one fall.
    // For a bool, false to true is the rise.
    auto last = std::make_shared<std::optional<T>>();
    return value.Subscribe(
        [last, rise, fall](const T& now)
        {
            if (*last && now > **last)
            {
                rise();
            }
            else if (*last && now < **last)
            {
                fall();
            }
            *last = now;
        });
}

} // namespace

SoundCues::SoundCues(engine::World& world, engine::AudioSystem& audio) : world_(world), audio_(audio) {}

float SoundCues::DistanceGain(float distance)
{
    // Written as a negation so that a NaN distance also gives full gain.
    if (!(distance > kNearDistance))
    {
        return 1.0f;
    }
    // At distance 19, t is 11 / 22 = 0.5 and the gain 1 - 0.7 * 0.5 = 0.65. The min holds the gain
    // at kFarGain beyond kFarDistance.
    const float t = std::min(1.0f, (distance - kNearDistance) / (kFarDistance - kNearDistance));
    return 1.0f + (kFarGain - 1.0f) * t;
}

std::optional<glm::vec3> SoundCues::Listener() const
{
    // The camera follows the hero, so the hero stands where the camera looks; without one (the
    // lobby, a hero between lives) the camera's own place on the ground will do.
    if (const PlayerController* hero = world_.FindFirst<PlayerController>())
    {
        return hero->GetTransform().Position();
    }
    if (const engine::Camera* camera = engine::Camera::Main(world_))
    {
        const glm::vec3 at = camera->GetTransform().Position();
        return glm::vec3(at.x, 0.0f, at.z);
    }
    return std::nullopt;
}

void SoundCues::Cue(std::string_view sound, std::optional<glm::vec3> where)
{
    float gain = 1.0f;
    // Without a place, or without a listener, the sound plays at full gain. Height is left out of
    // the distance.
    if (where)
    {
        if (const std::optional<glm::vec3> listener = Listener())
        {
            const glm::vec3 offset = *where - *listener;
            gain = DistanceGain(glm::length(glm::vec2(offset.x, offset.z)));
        }
    }
    audio_.Play(sound, gain);
}

// Asking also records: the first call for a component answers false and enters it, later calls
// answer true. Call it just where the component is then dealt with.
bool SoundCues::Seen(engine::Component& component)
{
    return !seen_.emplace(component.Anchor().get(), engine::Ref<engine::Component>(component)).second;
}

void SoundCues::WatchCharacter(engine::Component& component)
{
    auto& character = static_cast<MortalCharacter&>(component);
    engine::SceneObject& object = character.Object();
    const bool hero = object.GetComponent<PlayerController>() != nullptr;
    const bool enemy = object.GetComponent<EnemyPlayerController>() != nullptr;
    engine::Ref<engine::SceneObject> handle = object.Handle();
    // Goes through a handle, since the object may be gone when a callback asks; the answer is then
    // empty.
    const auto at = [handle]() -> std::optional<glm::vec3>
    {
        if (const engine::SceneObject* o = handle.Get())
        {
            return o->GetTransform().Position();
        }
        return std::nullopt;
    };
    engine::Ref<MortalCharacter> self(character);
    const auto alive = [self] { return self && !self->IsDead.Value(); };
    if (hero)
    {
        // Health also rises by life steal on every blow: only a potion taken sounds like one.
        object.Own(OnChange<int32_t>(
            character.Health, [] {},
            [this, alive]
            {
                // If the hero already counts as dead when its health falls, the hit stays silent
                // and hero_death marks the moment.
                if (alive())
                {
                    Cue("hero_hit");
                }
            }));
        object.Own(OnChange<bool>(character.IsDead, [this] { Cue("hero_death"); }, [] {}));
        if (CharacterExperience* experience = object.GetComponent<CharacterExperience>())
        {
            object.Own(OnChange<int32_t>(experience->Level(), [this] { Cue("level_up"); }, [] {}));
        }
        // Leaves before the subscriptions below, which would give the hero the sounds of an enemy
        // or a chest.
        return;
    }
    object.Own(OnChange<int32_t>(
        character.Health, [] {},
        [this, alive, at]
        {
            // A warrior's blow lands within its reach; what else hurts an enemy (a trap, a projectile)
            // sounds of itself.
            const PlayerController* hero = world_.FindFirst<PlayerController>();
            const std::optional<glm::vec3> where = at();
            if (!alive() || !hero || hero->playerType != PlayerType::Warrior || !where)
            {
                return;
            }
            const AttackRange* range = hero->Object().GetComponentInChildren<AttackRange>();
            // With a radius of 2, a target hurt 2.5 units away is heard, as the reach is 3.
            // Without an AttackRange the slack alone is the reach.
            const float reach = (range ? range->Radius.Value() : 0.0f) + kReachSlack;
            const glm::vec3 offset = *where - hero->GetTransform().Position();
            if (glm::length(glm::vec2(offset.x, offset.z)) <= reach)
            {
                Cue("melee_hit", where);
            }
        }));
    // Whatever is mortal but neither hero nor enemy counts as a chest here.
    object.Own(OnChange<bool>(character.IsDead, [this, enemy, at] { Cue(enemy ? "enemy_death" : "chest_open", at()); },
                              [] {}));
}

void SoundCues::Watch()
{
    // Drops entries whose component is gone, so the map does not grow from match to match.
    std::erase_if(seen_, [](const auto& entry) { return entry.second == nullptr; });
    for (MortalCharacter* character : world_.FindAll<MortalCharacter>(true))
    {
        if (!Seen(*character))
        {
            WatchCharacter(*character);
        }
    }
    for (Trap* trap : world_.FindAll<Trap>(true))
    {
        if (Seen(*trap))
        {
            continue;
        }
        engine::SceneObject& object = trap->Object();
        // Good for the launch sounds below, which play at once. A bounce comes later and asks for
        // the position anew.
        const glm::vec3 where = object.GetTransform().Position();
        if (TrapRicochet* ricochet = object.GetComponent<TrapRicochet>())
        {
            engine::Ref<engine::SceneObject> handle = object.Handle();
            object.Own(ricochet->Bounced.Subscribe(
                [this, handle]
                {
                    if (const engine::SceneObject* o = handle.Get())
                    {
                        Cue("ricochet", o->GetTransform().Position());
                    }
                }));
        }
        // Every projectile is a trap; the traps laid on the map are named otherwise and make no sound
        // until they strike.
        const std::string& name = object.Name();
        // Tested before "Arrow", so a name holding both gives the spell's sound.
        if (name.find("Spell") != std::string::npos)
        {
            Cue("spell_cast", where);
        }
        else if (name.find("Arrow") != std::string::npos)
        {
            Cue("arrow_release", where);
        }
    }
    for (AbilityChoosePanel* panel : world_.FindAll<AbilityChoosePanel>(true))
    {
        if (Seen(*panel))
        {
            continue;
        }
        for (engine::Button* button : {panel->abiltity1Button.Get(), panel->abiltity2Button.Get()})
        {
            // Marks the button as seen, so the loop over all buttons below passes it by and a
            // choice does not also sound ui_button. The panels must therefore come before the
            // buttons.
            if (button && !Seen(*button))
            {
                engine::Ref<AbilityChoosePanel> owner(*panel);
                button->Object().Own(button->OnClick().Subscribe(
                    [this, owner]
                    {
                        if (owner && owner->IsOffering())
                        {
                            Cue("ability_chosen");
                        }
                    }));
            }
        }
    }
    for (engine::Button* button : world_.FindAll<engine::Button>(true))
    {
        if (!Seen(*button))
        {
            button->Object().Own(button->OnClick().Subscribe([this] { Cue("ui_button"); }));
        }
    }
    WatchPickup<Experience>("orb");
    WatchPickup<HealingItem>("potion");
    WatchPickup<GameKey>("key");
    WatchPickup<StarBadge>("badge");
    for (GameStateService* state : world_.FindAll<GameStateService>(true))
    {
        if (!Seen(*state))
        {
            state->Object().Own(OnChange<int32_t>(state->StarRoadRewardReceivedCount(), [this] { Cue("reward"); }, [] {}));
        }
    }
}

// Puts new pick-ups of one type on the common list; the closures hide the type, so one loop can
// poll them all. `sound` is kept as a view and must outlive the entry, which the literals passed
// by Watch do.
template <class T> void SoundCues::WatchPickup(std::string_view sound)
{
    for (T* pickup : world_.FindAll<T>(true))
    {
        // One already collected when first met is marked as seen but makes no sound.
        if (!Seen(*pickup) && !pickup->IsCollected())
        {
            engine::Ref<T> ref(*pickup);
            pickups_.push_back({[ref]() -> std::optional<glm::vec3>
                                {
                                    if (const T* p = ref.Get(); p && p->IsCollected())
                                    {
                                        return p->GetTransform().Position();
                                    }
                                    return std::nullopt;
                                },
                                [ref] { return ref == nullptr; }, sound});
        }
    }
}

void SoundCues::PollPickups()
{
    std::erase_if(pickups_,
                  [this](const Pickup& pickup)
                  {
                      // Being taken is tested before being gone. Either way the entry leaves the
                      // list, so a pick-up sounds at most once.
                      if (const std::optional<glm::vec3> where = pickup.taken())
                      {
                          Cue(pickup.sound, where);
                          return true;
                      }
                      return pickup.gone();
                  });
}

void SoundCues::WatchMatch()
{
    const StarBadgeGameMechanic* match = world_.FindFirst<StarBadgeGameMechanic>();
    if (!match)
    {
        // Forgets the last match, so that the next one can sound its verdict and its clock again.
        verdictHeard_ = false;
        lastClock_.clear();
        return;
    }
    if (const engine::TextLabel* label = match->timerLabel.Get(); label && label->text != lastClock_)
    {
        lastClock_ = label->text;
        // The countdown reads "00:SS"; its last ten seconds tick.
        if (lastClock_.size() == 5 && lastClock_.starts_with("00:") && lastClock_ >= "00:01" && lastClock_ <= "00:10")
        {
            Cue("clock_tick");
        }
    }
    if (match->HasVerdict() && !verdictHeard_)
    {
        // HasVerdict may stay true for many frames; the flag lets the verdict sound once.
        verdictHeard_ = true;
        // Reaching the minimum is enough: with a minimum of 3, three badges win and two lose.
        Cue(match->VerdictBadges() >= match->minimumBadgeCountToWin ? "victory" : "defeat");
    }
}

void SoundCues::FollowScene()
{
    const engine::Scene* scene = world_.ActiveScene();
    const std::string name = scene ? scene->Name() : std::string();
    if (name == scene_)
    {
        return;
    }
    scene_ = name;
    // A scene with another name leaves the music as it is.
    if (name == "Lobby")
    {
        audio_.PlayMusic("music_lobby");
    }
    else if (name == "Game" || name == "Arena")
    {
        audio_.PlayMusic("music_match");
    }
}

void SoundCues::LateUpdate()
{
    FollowScene();
    // treeVersion_ starts with all bits set, so the first frame normally finds a difference and
    // looks at what is already there.
    if (world_.TreeVersion() != treeVersion_)
    {
        Watch();
        treeVersion_ = world_.TreeVersion();
    }
    // After Watch, so a pick-up found in this frame is already polled in it.
    PollPickups();
    WatchMatch();
}

} // namespace game
