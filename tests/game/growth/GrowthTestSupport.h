#pragma once
// A hero as the growth tests need it, built on the combat test stage: a root with its MortalCharacter,
// PlayerController and CharacterExperience (thresholds 0, 10, 25, 45 unless told), and a death
// effect so a killed hero runs its death sequence and stays as a corpse, as heroes do.
#include "../combat/CombatTestSupport.h"

#include "game/combat/PlayerController.h"
#include "game/growth/CharacterExperience.h"

#include <string>
#include <vector>

namespace growthtest
{

struct Hero
{
    engine::SceneObject* root = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::PlayerController* controller = nullptr;
    game::CharacterExperience* experience = nullptr;
};

inline Hero AddHero(combattest::Stage& stage, const std::string& name = "Hero", int32_t maxHP = 100,
                    std::vector<int32_t> thresholds = {0, 10, 25, 45})
{
    Hero hero;
    hero.root = &stage.Add(name);
    hero.mortal = &hero.root->AddComponent<game::MortalCharacter>();
    hero.controller = &hero.root->AddComponent<game::PlayerController>();
    hero.experience = &hero.root->AddComponent<game::CharacterExperience>();
    engine::SceneObject& death = stage.Add(name + " Death", hero.root);
    hero.mortal->MaxHP = maxHP;
    hero.mortal->deathEffect = engine::Ref<engine::ParticleEffect>(combattest::AddEffect(death, 0.2f));
    hero.mortal->dontDestroyOnDeath = true;
    hero.controller->mortalCharacter = engine::Ref<game::MortalCharacter>(*hero.mortal);
    hero.controller->characterExperience = engine::Ref<game::CharacterExperience>(*hero.experience);
    hero.experience->levelExperience = std::move(thresholds);
    return hero;
}

} // namespace growthtest
