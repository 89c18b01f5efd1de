#pragma once
// What makes a scene object able to be hurt and to die: the hero, every enemy, every locked chest.
//
// Health is never clamped here: damage may drive it below zero and a dead character that is hit
// again loses more. IsDead follows Health (< 1) and a fall from alive to dead starts the death
// sequence (log, "Death_b", collider off, death effect, renderers hidden, effects removed, then the
// object is destroyed after a delay unless dontDestroyOnDeath). Raising Health of a dead character
// makes it alive again for every watcher of IsDead and a later fall runs the sequence again, so
// healing goes through Heal, which leaves the dead alone.
#include "engine/animation/Animator.h"
#include "engine/core/Cancellation.h"
#include "engine/core/DerivedValue.h"
#include "engine/core/EventStream.h"
#include "engine/core/ObservableValue.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"
#include "engine/view/MeshRenderer.h"

#include <cstdint>
#include <vector>

namespace game
{

class MortalCharacter final : public engine::Component
{
  public:
    // Designer fields.
    int32_t Armor = 0;             // flat reduction of every hit
    float DodgeProbability = 0.0f; // chance, 0 to 1, that a hit is ignored entirely
    engine::Ref<engine::ParticleEffect>
        deathEffect; // played at death; sets the removal delay without an animator
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;          // hidden at death
    std::vector<engine::Ref<engine::ParticleEffect>> effectsToStopOnDeath; // removed at death
    engine::Ref<engine::Animator> animator;     // may be empty; gets "Death_b"; anchors the damage labels
    int32_t MaxHP = 0;                          // starting health and starting maximum health
    engine::Ref<engine::Collider> bodyCollider; // may be empty; switched off at death

    // Current health; set from MaxHP when the component is created.
    engine::ObservableValue<int32_t> Health;
    // True while Health is below 1.
    engine::DerivedValue<bool> IsDead{[this] { return Health.Value() < 1; }, Health};
    // Healing never raises Health above this; set from MaxHP when the component is created.
    engine::ObservableValue<int32_t> MaximumHP;

    bool dontDestroyOnDeath = false; // the object stays (hidden, without collider) after its death

    // What each hit did, at the end of ApplyDamage: the damage taken (after armour; 0 when dodged),
    // whether it was dodged, and who struck, when the blow says (projectiles and hazards do not). A
    // hit that lowered Health is published after every watcher of Health and IsDead has run. The
    // hit reactions (the label, an enemy's chase) are subscribers of their own components.
    engine::EventStream<int32_t, bool, engine::Ref<engine::SceneObject>> Hit;

    void OnCreated() override;
    void OnStart() override;
    void AddToChecksum(engine::StateHash& hash) const override;

    // The editor value, whatever has happened to MaximumHP since.
    int32_t StartMaximumHP() const { return MaxHP; }

    // One hit of `damage` points before dodge and armour, by `attacker` when known.
    void ApplyDamage(int32_t damage, engine::Ref<engine::SceneObject> attacker = {});

    // Raises Health by `amount`, never above MaximumHP. A dead character is not healed (a corpse
    // that came back would be invisible, without a collider, and drop its loot a second time).
    // Returns the health actually gained.
    int32_t Heal(int32_t amount);

    // The death sequence; started by the component itself on every fall from alive to dead.
    engine::Task<void> PlayDeath(engine::CancellationToken cancellation);

  private:
    // Seconds between the death and the removal of the object.
    double RemovalDelay() const;
};

} // namespace game
