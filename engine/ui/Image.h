#pragma once
// A flat picture filling its object's rectangle: one of the shapes in the picture
// catalog (assets/ui/pictures.json), tinted by `color`. An empty picture id is a
// plain rectangle in `color`; an unknown one is logged once and drawn as a plain
// rectangle too.
#include "engine/scene/Component.h"
#include "engine/ui/PictureCatalog.h"
#include "engine/ui/UiInterfaces.h"

#include <glm/vec4.hpp>

#include <string>

namespace engine
{

class Image : public Component, public IRaycastTarget
{
  public:
    std::string picture;
    glm::vec4 color{1.0f};
    // Whether the image catches the pointer (and so blocks what is behind it).
    bool raycastTarget = true;

    // The catalog entry this image shows (a plain rectangle when unknown or without a UiSystem).
    const PictureInfo& Picture() const;
    // Picture colour times tint, with the alpha of every CanvasGroup above applied.
    glm::vec4 DrawColor() const;

    bool IsRaycastTarget() const override { return raycastTarget; }
    // Looks the picture up once so a bad id shows in the log as soon as the image appears.
    void OnEnabled() override { Picture(); }
};

} // namespace engine
