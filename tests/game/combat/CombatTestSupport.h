#pragma once
// Shared pieces of the combat tests: a World with the game's types and systems, a stage that builds
// objects aside and puts them into the world together (so fields are set before the components are
// created, as when a file is loaded), a controller that writes down every call it gets, and builders
// for the usual characters and targets.
#include "game/GameSetup.h"
#include "game/combat/ICharacterController.h"
#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/view/MeshRenderer.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace combattest
{

inline std::unique_ptr<engine::World> NewWorld()
{
    auto world = std::make_unique<engine::World>();
    game::InstallGame(*world);
    return world;
}

class Stage
{
  public:
    explicit Stage(engine::World& world) : world_(world) {}

    engine::SceneObject& Add(const std::string& name, engine::SceneObject* parent = nullptr,
                             glm::vec3 localPosition = glm::vec3(0.0f))
    {
        staged_.push_back(world_.NewStagedObject(name));
        engine::SceneObject& object = *staged_.back();
        if (parent)
        {
            object.GetTransform().SetParent(&parent->GetTransform(), false);
        }
        object.GetTransform().SetLocalPosition(localPosition);
        return object;
    }

    // Puts everything added so far into the world; their created and enabled hooks run now.
    void Go()
    {
        world_.AdoptStaged(staged_, nullptr, nullptr);
        staged_.clear();
    }

  private:
    engine::World& world_;
    std::vector<std::unique_ptr<engine::SceneObject>> staged_;
};

inline engine::SphereCollider& AddSphere(engine::SceneObject& object, float radius, bool trigger)
{
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = trigger;
    return sphere;
}

inline engine::ParticleEffect& AddEffect(engine::SceneObject& object, float duration)
{
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.duration = duration;
    effect.playOnStart = false;
    return effect;
}

// A character as the game's templates make one: a body collider, a Target of `kind` on the same
// object, a death effect of `deathSeconds` on a child, one renderer and one standing effect.
struct Dummy
{
    engine::SceneObject* root = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::Target* target = nullptr;
    engine::SphereCollider* body = nullptr;
    engine::ParticleEffect* deathEffect = nullptr;
    engine::ParticleEffect* damageEffect = nullptr;
    engine::ParticleEffect* aura = nullptr;
    engine::MeshRenderer* mesh = nullptr;
};

inline Dummy AddDummy(Stage& stage, const std::string& name, glm::vec3 position, int maxHP,
                      game::TargetType kind = game::TargetType::Enemy, float deathSeconds = 1.0f)
{
    Dummy d;
    d.root = &stage.Add(name, nullptr, position);
    d.body = &AddSphere(*d.root, 0.5f, false);
    d.mesh = &d.root->AddComponent<engine::MeshRenderer>();
    d.aura = &AddEffect(*d.root, 5.0f);
    d.mortal = &d.root->AddComponent<game::MortalCharacter>();
    d.target = &d.root->AddComponent<game::Target>();
    engine::SceneObject& death = stage.Add(name + " Death", d.root);
    d.deathEffect = &AddEffect(death, deathSeconds);
    engine::SceneObject& hit = stage.Add(name + " Hit", d.root);
    d.damageEffect = &AddEffect(hit, 0.2f);

    d.mortal->MaxHP = maxHP;
    d.mortal->deathEffect = engine::Ref<engine::ParticleEffect>(*d.deathEffect);
    d.mortal->bodyCollider = engine::Ref<engine::Collider>(*d.body);
    d.mortal->meshRenderers = {engine::Ref<engine::MeshRenderer>(*d.mesh)};
    d.target->mortalCharacter = engine::Ref<game::MortalCharacter>(*d.mortal);
    d.target->damageEffect = engine::Ref<engine::ParticleEffect>(*d.damageEffect);
    d.target->TargetType = kind;
    return d;
}

// Writes down every call a range or an animation relay makes on a controller.
class RecordingController final : public engine::Component, public game::ICharacterController
{
  public:
    std::vector<std::string> calls;

    void StartAttack(game::Target& target) override
    {
        calls.push_back("StartAttack " + target.Object().Name());
    }
    void StopAttack(game::Target& target) override
    {
        calls.push_back("StopAttack " + target.Object().Name());
    }
    void StopAttack() override { calls.push_back("StopAttack"); }
    void ApplyDamage() override { calls.push_back("ApplyDamage"); }
    void Shoot() override { calls.push_back("Shoot"); }
    void Loaded() override { calls.push_back("Loaded"); }
    void StartMovement() override { calls.push_back("StartMovement"); }

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }
};

} // namespace combattest
