#pragma once
// Plays the drop effect where a defeated character's drop appears.
//
// The copy is made at the top level of the scene, at the drop point, never under the character:
// the character is removed soon after its death and would take the effect with it. The copy is
// removed once the longest of its particle runs is over; that wait is not tied to the character
// and ends with the pool's scene, taking the copy with it.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <glm/glm.hpp>

namespace engine
{
class ParticleEffect;
class SceneObject;
class Transform;
} // namespace engine

namespace game
{

class EffectsPool final : public engine::Component
{
  public:
    // Field, set in the scene.
    engine::TemplateRef<engine::ParticleEffect> dropEffect;

    // Starts a copy of dropEffect playing at `dropPoint` (world position; the template's own
    // position is an offset from it, as it would be under a parent there) and removes it when it
    // is over. Returns the copy, or empty when there is no template.
    engine::Ref<engine::ParticleEffect> ShowDropEffect(glm::vec3 dropPoint);
    // The same at the world position `dropPlace` has now; nothing of it is kept.
    engine::Ref<engine::ParticleEffect> ShowDropEffect(const engine::Transform& dropPlace);

    // Seconds an effect object plays: the longest run among its own effect and those below it.
    static double PlayingTime(const engine::SceneObject& effect);
};

} // namespace game
