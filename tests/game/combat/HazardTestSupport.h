#pragma once
// Characters for the hazard tests: a root with a MortalCharacter and a body
// child that carries the collider and the Target, as the game's templates do.
#include "game/combat/MortalCharacter.h"
#include "game/combat/Target.h"

#include "engine/effects/ParticleEffect.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "support/StagedObjects.h"

#include <string>

namespace hazardtest
{

struct Character
{
    engine::SceneObject* root = nullptr;
    engine::SceneObject* body = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::Target* target = nullptr;
};

// Staged, so the MortalCharacter starts from `health`; adopt the stage afterwards.
inline Character StageCharacter(testsupport::Staging& stage, const std::string& name, glm::vec3 position,
                                int32_t health, game::TargetType kind = game::TargetType::Enemy,
                                float bodyRadius = 0.5f)
{
    Character c;
    c.root = &stage.Object(name, nullptr, position);
    c.mortal = &c.root->AddComponent<game::MortalCharacter>();
    c.mortal->MaxHP = health;
    auto& death = c.root->AddComponent<engine::ParticleEffect>();
    death.playOnStart = false;
    death.duration = 0.2f;
    c.mortal->deathEffect = engine::Ref<engine::ParticleEffect>(death);
    c.body = &stage.Object("Body", c.root);
    auto& collider = c.body->AddComponent<engine::SphereCollider>();
    collider.radius = bodyRadius;
    c.mortal->bodyCollider = engine::Ref<engine::Collider>(collider);
    c.target = &c.body->AddComponent<game::Target>();
    c.target->TargetType = kind;
    c.target->mortalCharacter = engine::Ref<game::MortalCharacter>(*c.mortal);
    return c;
}

// A second body collider with its own Target for the same character.
inline game::Target& StageSecondBody(testsupport::Staging& stage, const Character& c, const std::string& name)
{
    engine::SceneObject& body = stage.Object(name, c.root);
    body.AddComponent<engine::SphereCollider>().radius = 0.5f;
    auto& target = body.AddComponent<game::Target>();
    target.TargetType = c.target->TargetType;
    target.mortalCharacter = engine::Ref<game::MortalCharacter>(*c.mortal);
    return target;
}

} // namespace hazardtest
