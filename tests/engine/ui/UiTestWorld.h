#pragma once
// A world with the UI systems and one screen-space canvas (1080x1920 reference,
// 1080x1920 screen, so canvas units are screen pixels unless a test changes the
// screen), plus a shorthand for placing boxes by their top-left corner.
#include "engine/input/UiInput.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTypes.h"

#include <string>

namespace uitest
{

class UiTestWorld
{
  public:
    UiTestWorld()
    {
        engine::RegisterUiTypes();
        engine::AddUiSystems(world);
        ui = world.GetSystem<engine::UiSystem>();
        input = world.GetSystem<engine::UiInput>();
        canvasObject = &world.CreateObject("Canvas");
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::RectTransform>();
    }

    // A child of `parent` (the canvas when null) pinned at its parent's top-left:
    // its rectangle is (x, y, w, h) in the parent's space.
    engine::SceneObject& Box(const std::string& name, float x, float y, float w, float h,
                             engine::SceneObject* parent = nullptr)
    {
        engine::SceneObject& o = world.CreateObject(name, &(parent ? parent : canvasObject)->GetTransform());
        auto& rect = o.AddComponent<engine::RectTransform>();
        rect.PinTo(glm::vec2(0.0f), glm::vec2(w, h), glm::vec2(x, y));
        return o;
    }

    engine::World world;
    engine::UiSystem* ui = nullptr;
    engine::UiInput* input = nullptr;
    engine::SceneObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

} // namespace uitest
