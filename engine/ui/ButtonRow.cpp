/*
 * Turns held left/right input into steps along the child buttons and stores the pick in their
 * defaultButton flags. Each update compares the side held now with the one before, so a held key
 * steps once. The button list is gathered anew from the children at each use, so nothing here
 * keeps button pointers between frames.
 */
#include "engine/ui/ButtonRow.h"

#include "engine/input/UiInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace engine
{

void ButtonRow::OnEnabled()
{
    // The children may not all be there yet (a template still being built): the first update
    // after coming into sight starts the row.
    fresh_ = true;
}

void ButtonRow::OnUpdate()
{
    const std::vector<Button*> buttons = Buttons();
    if (fresh_)
    {
        fresh_ = false;
        // Searched once only: Pick overwrites the flags, so a later search would find the last
        // pick instead of the template's default.
        if (first_ < 0)
        {
            first_ = 0;
            for (size_t i = 0; i < buttons.size(); ++i)
            {
                if (buttons[i]->defaultButton)
                {
                    first_ = static_cast<int>(i);
                    break;
                }
            }
        }
        Pick(first_, false);
        // A key already held as the row shows was meant for what was there before.
        heldSide_ = SideHeld();
        return;
    }
    const int side = SideHeld();
    if (side != 0 && side != heldSide_ && !buttons.empty())
    {
        const int last = static_cast<int>(buttons.size()) - 1;
        const int next = picked_ + side;
        // The ends clamp, not wrap: with three buttons and 2 picked, Right gives 3, which becomes
        // 2.
        Pick(next < 0 ? 0 : (next > last ? last : next), true);
    }
    // Stored even when 0, so letting go readies the next press to step.
    heldSide_ = side;
}

int ButtonRow::SideHeld() const
{
    const UiInput* input = GetWorld().GetSystem<UiInput>();
    if (!input)
    {
        return 0;
    }
    const float stick = input->ControllerStick().x;
    // Left is tested first and wins when both sides are held.
    if (input->Keys().IsDown(Key::Left) || stick < -0.5f)
    {
        return -1;
    }
    if (input->Keys().IsDown(Key::Right) || stick > 0.5f)
    {
        return 1;
    }
    return 0;
}

std::vector<Button*> ButtonRow::Buttons() const
{
    std::vector<Button*> buttons;
    for (const Transform* child : Object().GetTransform().Children())
    {
        if (Button* button = child->Object().GetComponent<Button>())
        {
            buttons.push_back(button);
        }
    }
    return buttons;
}

void ButtonRow::Pick(int index, bool shown)
{
    const std::vector<Button*> buttons = Buttons();
    // With no buttons the pick is -1, so a first step either way lands on 0 once some exist.
    picked_ = buttons.empty() ? -1 : index;
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        const bool isPicked = static_cast<int>(i) == index;
        buttons[i]->defaultButton = isPicked;
        if (Image* image = buttons[i]->Object().GetComponent<Image>())
        {
            const float shade = shown && !isPicked ? dimmedShade : 1.0f;
            image->color = glm::vec4(shade, shade, shade, image->color.a);
        }
    }
}

} // namespace engine
