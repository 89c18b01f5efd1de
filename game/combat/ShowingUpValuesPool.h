#pragma once
// The one scene component that holds the four floating label templates; callers find it by a
// scene-wide search at each use. It keeps no pool: every call makes a new label, as a child of
// `parent`, placed by the template's own local position relative to it.
#include "game/combat/ShowingUpValues.h"

#include "engine/scene/Component.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Transform.h"

#include <cstdint>

namespace game
{

class MortalCharacter;

class ShowingUpValuesPool final : public engine::Component
{
  public:
    engine::TemplateRef<ShowingUpValues> showingUpEnemyDamageTemplate;
    engine::TemplateRef<ShowingUpValues> showingUpReceivingDamageTemplate;
    engine::TemplateRef<ShowingUpValues> showingUpReceivingExperienceTemplate;
    engine::TemplateRef<ShowingUpValues> showingUpHealingTemplate;

    // Each returns the label made, or null when the template is missing or `parent` is gone.
    ShowingUpValues* ShowUpEnemyDamage(int32_t damage, engine::Transform& parent);
    ShowingUpValues* ShowUpReceivingDamage(int32_t damage, engine::Transform& parent);
    ShowingUpValues* ShowUpExperience(int32_t value, engine::Transform& parent);
    ShowingUpValues* ShowUpHealing(int32_t value, engine::Transform& parent);

    // The label of a hit `character` took, an enemy's or the hero's, on its animator's object (its
    // own without one), from the scene's pool: searched at each hit, as labels come and go with the
    // scene. A scene without a pool logs that the hit shows no label.
    static void ShowTakenDamage(const MortalCharacter& character, int32_t damage, bool enemy);

  private:
    ShowingUpValues* ShowUp(const engine::TemplateRef<ShowingUpValues>& model, const char* field,
                            int32_t value, engine::Transform& parent);
};

} // namespace game
