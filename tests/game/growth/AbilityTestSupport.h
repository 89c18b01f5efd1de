/*
 * Builds ready-wired scene parts for the ability tests and hands back pointers to the components
 * they set and check. AddHero and AddPanel link components through their reference fields, while
 * AddAbility and TemplateOf produce the entries for a hero's pool and for requirements. Tests
 * usually stage the hero, fill its pool, add the panel if one is wanted, then call Go() and run a
 * frame before awarding experience. The stage's scene objects own everything, so the returned
 * pointers last no longer than the world.
 */
#pragma once
// A hero as the hero templates make one, with its upgrader, the match screen's offer panel over a
// joystick, and ability templates made in place. Nothing of it runs until Go().
#include "../combat/CombatTestSupport.h"

#include "game/combat/AttackRange.h"
#include "game/combat/PlayerController.h"
#include "game/growth/Ability.h"
#include "game/growth/AbilityChoosePanel.h"
#include "game/growth/AbilityUpgrader.h"
#include "game/growth/CharacterExperience.h"

#include "engine/input/Joystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

#include <string>
#include <vector>

namespace abilitytest
{

// Borrowed pointers into one staged hero. They start null so that a fixture can hold a Hero before
// its test stages one.
struct Hero
{
    engine::SceneObject* root = nullptr;
    game::PlayerController* controller = nullptr;
    game::MortalCharacter* mortal = nullptr;
    game::CharacterExperience* experience = nullptr;
    game::AttackRange* range = nullptr;
    engine::SphereCollider* rangeSphere = nullptr;
    engine::Animator* animator = nullptr;
    game::AbilityUpgrader* upgrader = nullptr;
};

// Borrowed pointers to the panel's parts, null until AddPanel fills them; a test that runs without
// a panel must not read them.
struct Panel
{
    game::AbilityChoosePanel* panel = nullptr;
    engine::CanvasGroup* group = nullptr;
    engine::Image* icon1 = nullptr;
    engine::Image* icon2 = nullptr;
    engine::TextLabel* name1 = nullptr;
    engine::TextLabel* name2 = nullptr;
    engine::Joystick* stick = nullptr;
};

// Levels every 10 points of experience.
inline const std::vector<int32_t> kEveryTen = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 1000};

// The name also prefixes the child objects, so two heroes in one world can be told apart.
inline Hero AddHero(combattest::Stage& stage, const std::string& name = "Hero")
{
    Hero h;
    h.root = &stage.Add(name);
    h.root->AddComponent<engine::RigidBody>();
    h.mortal = &h.root->AddComponent<game::MortalCharacter>();
    h.mortal->MaxHP = 100;
    // Keeps the hero's object after death, so tests can still read its health, abilities and
    // offers through these pointers.
    h.mortal->dontDestroyOnDeath = true;
    h.mortal->deathEffect =
        engine::Ref<engine::ParticleEffect>(combattest::AddEffect(stage.Add(name + " Death", h.root), 0.5f));
    h.experience = &h.root->AddComponent<game::CharacterExperience>();
    // Entry n is the experience needed for level n + 1: one award of 10 gives level 2, and 25 at
    // once gives level 3.
    h.experience->levelExperience = kEveryTen;
    h.controller = &h.root->AddComponent<game::PlayerController>();
    h.animator = &stage.Add(name + " Model", h.root).AddComponent<engine::Animator>();
    h.controller->animator = engine::Ref<engine::Animator>(*h.animator);
    h.controller->mortalCharacter = engine::Ref<game::MortalCharacter>(*h.mortal);
    h.controller->characterExperience = engine::Ref<game::CharacterExperience>(*h.experience);

    engine::SceneObject& rangeObject = stage.Add(name + " Range", h.root);
    // Range tests count from this radius: a change of 0.5 gives 2.5.
    h.rangeSphere = &combattest::AddSphere(rangeObject, 2.0f, true);
    h.range = &rangeObject.AddComponent<game::AttackRange>();
    h.range->characterController = h.root->Handle();
    h.range->mortalCharacter = engine::Ref<game::MortalCharacter>(*h.mortal);

    // The pool is left empty here; a test fills availableAbilities itself, normally before Go().
    h.upgrader = &h.root->AddComponent<game::AbilityUpgrader>();
    h.upgrader->characterExperience = engine::Ref<game::CharacterExperience>(*h.experience);
    h.upgrader->playerController = engine::Ref<game::PlayerController>(*h.controller);
    h.upgrader->attackRange = engine::Ref<game::AttackRange>(*h.range);
    return h;
}

// An ability template: an object carrying one ability of kind T, named and iconed after `name`.
template <class T>
T& AddAbility(combattest::Stage& stage, const std::string& name, int32_t minimumLevel = 1,
              std::vector<engine::TemplateRef<game::Ability>> requirements = {})
{
    engine::SceneObject& model = stage.Add(name + " Template");
    // Only the object made here carries the ability, so pools and requirements can refer to it
    // through that object. The caller may go on setting amounts through the returned reference.
    T& ability = model.AddComponent<T>();
    ability.name = name;
    // The picture name is derived from the ability's name so that tests can predict it: ability
    // "C" shows "icon_C".
    ability.sprite = "icon_" + name;
    ability.minimumLevel = minimumLevel;
    ability.requirements = std::move(requirements);
    return ability;
}

// Goes through the object's handle, so two calls for the same ability refer to the same template
// and can be matched against each other.
inline engine::TemplateRef<game::Ability> TemplateOf(const game::Ability& ability)
{
    return engine::TemplateRef<game::Ability>(ability.Object().Handle());
}

// Keeps the order of the list, so comparing the result checks order as well as content.
inline std::vector<std::string> Names(const std::vector<engine::TemplateRef<game::Ability>>& list)
{
    std::vector<std::string> names;
    for (const auto& entry : list)
    {
        // An entry without an ability gets a placeholder instead of a null dereference, so it
        // shows up in the failed comparison.
        names.push_back(entry.Get() ? entry.Get()->name : "(empty)");
    }
    return names;
}

// The panel in the upper half of a portrait screen, faded out, over a joystick that covers the
// whole screen: Canvas/Panel/Button1 and Canvas/Panel/Button2.
inline Panel AddPanel(combattest::Stage& stage)
{
    Panel p;
    engine::SceneObject& canvas = stage.Add("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<engine::RectTransform>();

    // The joystick is staged before the panel, its sibling under the canvas, and the panel lies
    // over it.
    engine::SceneObject& stickObject = stage.Add("Stick", &canvas);
    stickObject.AddComponent<engine::RectTransform>().Stretch();
    p.stick = &stickObject.AddComponent<engine::Joystick>();

    engine::SceneObject& panelObject = stage.Add("Panel", &canvas);
    panelObject.AddComponent<engine::RectTransform>().Stretch(40, 200, 40, 900);
    p.group = &panelObject.AddComponent<engine::CanvasGroup>();
    // Starts as it is between offers, so a test can tell a fade-in from a panel that was visible
    // all along.
    p.group->alpha = 0.0f;
    panelObject.AddComponent<engine::Image>().picture = "panel_dark";
    p.panel = &panelObject.AddComponent<game::AbilityChoosePanel>();
    p.panel->canvasGroup = engine::Ref<engine::CanvasGroup>(*p.group);

    // Builds one choice and gives results two ways: the button is returned, while icon and label
    // are written through references to the caller's pointers. The number k goes only into the
    // object's name, which tests use in the click path, as in Canvas/Panel/Button1.
    const auto addChoice = [&](int k, float x, engine::Image*& icon, engine::TextLabel*& label)
    {
        engine::SceneObject& button = stage.Add("Button" + std::to_string(k), &panelObject);
        button.AddComponent<engine::RectTransform>().PinTo({x, 0.5f}, {360.0f, 500.0f});
        button.AddComponent<engine::Image>().picture = "button_blue";
        engine::Button& pressed = button.AddComponent<engine::Button>();
        engine::SceneObject& iconObject = stage.Add("Icon", &button);
        iconObject.AddComponent<engine::RectTransform>().PinTo({0.5f, 0.35f}, {200.0f, 200.0f});
        icon = &iconObject.AddComponent<engine::Image>();
        // The icon and the label lie on top of the button, so they are taken out of hit testing;
        // otherwise a touch on them would find them instead of the button.
        icon->raycastTarget = false;
        engine::SceneObject& nameObject = stage.Add("Name", &button);
        nameObject.AddComponent<engine::RectTransform>().PinTo({0.5f, 0.8f}, {340.0f, 80.0f});
        label = &nameObject.AddComponent<engine::TextLabel>();
        label->raycastTarget = false;
        return engine::Ref<engine::Button>(pressed);
    };
    // Both calls must come before the references below, which dereference icon and name pointers
    // that are null until addChoice sets them. The centres 0.27 and 0.73 lie evenly on either side
    // of the middle.
    p.panel->abiltity1Button = addChoice(1, 0.27f, p.icon1, p.name1);
    p.panel->abiltity2Button = addChoice(2, 0.73f, p.icon2, p.name2);
    p.panel->ability1Icon = engine::Ref<engine::Image>(*p.icon1);
    p.panel->ability2Icon = engine::Ref<engine::Image>(*p.icon2);
    p.panel->ability1Name = engine::Ref<engine::TextLabel>(*p.name1);
    p.panel->ability2Name = engine::Ref<engine::TextLabel>(*p.name2);
    return p;
}

} // namespace abilitytest
