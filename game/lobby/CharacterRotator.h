#pragma once
// Turns a hero's model when the player drags across its picture: a horizontal drag turns `character`
// about its own up axis by `speed` degrees per pixel (dragging right turns it one way, left the other);
// vertical movement does nothing. Sits on the UI object that shows the picture, which must catch the
// pointer (an Image with raycastTarget), so the drag reaches it before any page view around it.
#include "engine/input/PointerHandlers.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

#include <glm/vec2.hpp>

namespace game
{

class CharacterRotator final : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IPointerUpHandler,
                               public engine::IDragHandler
{
  public:
    engine::Ref<engine::SceneObject> character;
    float speed = 0.5f;

    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

  private:
    glm::vec2 dragStartPosition{0.0f};
};

} // namespace game
