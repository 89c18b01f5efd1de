#pragma once
// A character's body built from primitives so it reads well from a high
// camera: legs, a torso in the character's colour, a round head with a
// helmet of a darker shade and two eyes that show where it faces, arms
// reaching for the pose's hands, and its weapon (sword, bow with string and
// arrow, or staff with a glowing tip). Built in the pose's frame (that of a
// capsule of height 2) and carried into the world by the object's matrix,
// so the figure fills exactly the capsule it replaces.
#include "engine/render/CharacterPose.h"
#include "engine/render/MeshLibrary.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine
{

struct FigurePart
{
    MeshKind kind;
    MeshInstance instance;
};

class CharacterFigure
{
  public:
    static void Build(const CharacterPose& pose, const glm::mat4& toWorld, glm::vec4 colour,
                      std::vector<FigurePart>& out);

    // A capsule of `thickness` from `a` to `b` (both in the frame of `frame`).
    static glm::mat4 Limb(const glm::mat4& frame, glm::vec3 a, glm::vec3 b, float thickness);
};

} // namespace engine
