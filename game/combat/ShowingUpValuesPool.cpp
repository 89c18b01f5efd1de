/*
 * Turns a number from combat into a floating label hung on a character. A taken hit can enter
 * through the static call, which finds the scene's pool and picks the damage template by side. All
 * four kinds of label meet in ShowUp, which checks the template and the parent, makes the label
 * and starts its countdown through Show.
 */
#include "game/combat/ShowingUpValuesPool.h"

#include "game/combat/MortalCharacter.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game
{

void ShowingUpValuesPool::ShowTakenDamage(const MortalCharacter& character, int32_t damage, bool enemy)
{
    if (ShowingUpValuesPool* pool = character.GetWorld().FindFirst<ShowingUpValuesPool>())
    {
        engine::Animator* anim = character.animator.Get();
        engine::Transform& anchor = anim ? anim->GetTransform() : character.GetTransform();
        if (enemy)
        {
            pool->ShowUpEnemyDamage(damage, anchor);
        }
        else
        {
            pool->ShowUpReceivingDamage(damage, anchor);
        }
    }
    else
    {
        engine::Log::Write(character.Object().Path() +
                           ": no ShowingUpValuesPool in the scene; the hit shows no label");
    }
}

ShowingUpValues* ShowingUpValuesPool::ShowUpEnemyDamage(int32_t damage, engine::Transform& parent)
{
    return ShowUp(showingUpEnemyDamageTemplate, "showingUpEnemyDamageTemplate", damage, parent);
}

ShowingUpValues* ShowingUpValuesPool::ShowUpReceivingDamage(int32_t damage, engine::Transform& parent)
{
    return ShowUp(showingUpReceivingDamageTemplate, "showingUpReceivingDamageTemplate", damage, parent);
}

ShowingUpValues* ShowingUpValuesPool::ShowUpExperience(int32_t value, engine::Transform& parent)
{
    return ShowUp(showingUpReceivingExperienceTemplate, "showingUpReceivingExperienceTemplate", value,
                  parent);
}

ShowingUpValues* ShowingUpValuesPool::ShowUpHealing(int32_t value, engine::Transform& parent)
{
    return ShowUp(showingUpHealingTemplate, "showingUpHealingTemplate", value, parent);
}

// `field` serves only the log line, to name the template that is unset. Null is an ordinary result
// here, so a caller must check before using the label.
ShowingUpValues* ShowingUpValuesPool::ShowUp(const engine::TemplateRef<ShowingUpValues>& model,
                                             const char* field, int32_t value, engine::Transform& parent)
{
    if (!model)
    {
        engine::Log::Write(Object().Path() + ": ShowingUpValuesPool has no " + field);
        return nullptr;
    }
    // Tested before instantiating, so no label is made under a destroyed object; unlike an unset
    // template, this is not logged.
    if (parent.Object().IsDestroyed())
    {
        return nullptr;
    }
    engine::Ref<ShowingUpValues> label = GetWorld().Instantiate(model, std::nullopt, &parent);
    // Show both writes the number and starts the timed removal, so a label returned without it
    // would stay until its parent goes.
    if (ShowingUpValues* shown = label.Get())
    {
        shown->Show(value);
        return shown;
    }
    return nullptr;
}

} // namespace game
