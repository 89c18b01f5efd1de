#pragma once
// A solid primitive drawn at its object's transform. The component's own
// enabled flag ("enabled" in files) shows or hides it.
#include "engine/scene/Component.h"
#include "engine/serial/EnumNames.h"

#include <glm/glm.hpp>

#include <array>
#include <string_view>
#include <utility>

namespace engine
{

enum class MeshShape
{
    Box,
    Sphere,
    Capsule,
    Cylinder,
    Disc,
    Star,
    Plane,
};

class MeshRenderer : public Component
{
  public:
    MeshShape shape = MeshShape::Box;
    glm::vec4 color{1.0f};

    // What the renderer draws: enabled, on an active object, not destroyed.
    bool Visible() const { return IsActiveAndEnabled(); }
};

} // namespace engine

template <> struct engine::EnumNames<engine::MeshShape>
{
    static constexpr std::array<std::pair<engine::MeshShape, std::string_view>, 7> values{{
        {engine::MeshShape::Box, "Box"},
        {engine::MeshShape::Sphere, "Sphere"},
        {engine::MeshShape::Capsule, "Capsule"},
        {engine::MeshShape::Cylinder, "Cylinder"},
        {engine::MeshShape::Disc, "Disc"},
        {engine::MeshShape::Star, "Star"},
        {engine::MeshShape::Plane, "Plane"},
    }};
};
