#include "engine/render/CharacterFeel.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/view/HitFlash.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace engine
{

void CharacterFeel::Flash(std::vector<FigurePart>& parts, float amount)
{
    if (amount <= 0.0f)
    {
        return;
    }
    const float k = std::min(amount, 1.0f) * 0.8f;
    for (FigurePart& part : parts)
    {
        glm::vec4& c = part.instance.colour;
        c = glm::vec4(glm::mix(glm::vec3(c), glm::vec3(1.0f, 0.97f, 0.9f), k), c.a);
        part.instance.params.x = std::max(part.instance.params.x, k);
    }
}

MeshInstance CharacterFeel::Shadow(const glm::mat4& model)
{
    // Flat on the ground under the figure, whatever way it faces or leans; as wide as it is. No
    // height, so its cut is chosen by its width on screen alone.
    const glm::vec3 at(model[3].x, 0.015f, model[3].z);
    const float scale = std::max(glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[2])));
    const float diameter = 2.0f * kShadowRadius * scale;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::scale(m, glm::vec3(diameter, 0.01f, diameter));
    return MeshInstance{m, glm::vec4(0.0f, 0.0f, 0.0f, kShadowAlpha), glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)};
}

float CharacterFeel::FlashOf(const SceneObject& object, double now)
{
    // The figure is often a child of the character that is hit.
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
    {
        if (const HitFlash* flash = t->Object().GetComponent<HitFlash>())
        {
            return flash->Amount(now);
        }
    }
    return 0.0f;
}

} // namespace engine
