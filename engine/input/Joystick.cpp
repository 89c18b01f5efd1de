/*
 * Turns pointer events, axes set by code, the keyboard or a controller into one movement vector of
 * length at most 1. The pointer handlers only store the press point and the latest finger
 * position; the vector is worked out from them when Axes is called, so no per-frame update is
 * needed. Screen y runs down while the axes run up, so y is negated on the way in (TouchAxes) and
 * again on the way out (KnobPosition).
 */
#include "engine/input/Joystick.h"

#include "engine/core/StateHash.h"
#include "engine/input/UiInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <glm/geometric.hpp>

namespace engine
{

namespace
{
glm::vec2 ClampLength(glm::vec2 v)
{
    const float length = glm::length(v);
    // Shorter vectors pass unchanged, which keeps a partial tilt: (3, 4) becomes (0.6, 0.8), (0.3,
    // 0) stays.
    return length > 1.0f ? v / length : v;
}
} // namespace

float Joystick::RadiusPixels() const
{
    const Canvas* canvas = Canvas::Of(Object());
    return radius * (canvas ? canvas->ScaleFactor() : 1.0f);
}

glm::vec2 Joystick::TouchAxes() const
{
    const float r = RadiusPixels();
    if (r <= 0.0f)
    {
        return glm::vec2(0.0f);
    }
    // With radius 120 and a canvas scale of 2, r is 240, so a finger 120 pixels right of the
    // centre gives (0.5, 0).
    const glm::vec2 offset = (finger_ - center_) / r;
    return ClampLength(glm::vec2(offset.x, -offset.y));
}

glm::vec2 Joystick::Axes() const
{
    if (held_)
    {
        return TouchAxes();
    }
    if (manual_)
    {
        return manualAxes_;
    }
    const UiInput* input = GetWorld().GetSystem<UiInput>();
    if (!input)
    {
        return glm::vec2(0.0f);
    }
    if (useKeyboard)
    {
        const glm::vec2 keys = input->Keys().MoveAxes();
        if (keys != glm::vec2(0.0f))
        {
            return keys;
        }
    }
    if (useController)
    {
        const glm::vec2 stick = ClampLength(input->ControllerStick());
        if (glm::length(stick) > controllerDeadZone)
        {
            return stick;
        }
    }
    return glm::vec2(0.0f);
}

void Joystick::SetAxes(float horizontal, float vertical)
{
    const glm::vec2 axes = ClampLength(glm::vec2(horizontal, vertical));
    // Set from outside (a bot, a script): input like a finger's, so it goes on the record.
    if (UiInput* input = GetWorld().GetSystem<UiInput>(); input && input->IsObserved())
    {
        input->Publish({.kind = InputEvent::Kind::JoystickAxes, .position = glm::vec2(horizontal, vertical),
                        .path = Object().Path()});
    }
    manualAxes_ = axes;
    // Zero axes let go, so the keyboard and controller count again.
    manual_ = manualAxes_ != glm::vec2(0.0f);
}

void Joystick::ClearAxes()
{
    if (manual_)
    {
        SetAxes(0.0f, 0.0f);
    }
}

glm::vec2 Joystick::StickCenter() const
{
    if (held_)
    {
        return center_;
    }
    const RectTransform* rect = Object().GetComponent<RectTransform>();
    return rect ? rect->ScreenRect().Center() : glm::vec2(0.0f);
}

glm::vec2 Joystick::KnobPosition() const
{
    const glm::vec2 axes = Axes();
    return StickCenter() + glm::vec2(axes.x, -axes.y) * RadiusPixels();
}

void Joystick::OnPointerDown(const PointerEvent& event)
{
    if (held_)
    {
        return; // a second finger on the stick is ignored
    }
    held_ = true;
    pointerId_ = event.pointerId;
    // Finger and centre start equal, so a press alone gives zero axes until the first drag.
    center_ = finger_ = event.position;
}

void Joystick::OnDrag(const PointerEvent& event)
{
    if (held_ && event.pointerId == pointerId_)
    {
        finger_ = event.position;
    }
}

void Joystick::OnPointerUp(const PointerEvent& event)
{
    if (held_ && event.pointerId == pointerId_)
    {
        held_ = false;
    }
}

void Joystick::AddToChecksum(StateHash& hash) const
{
    hash.Add(held_);
    hash.Add(center_);
    hash.Add(finger_);
    hash.Add(manual_);
    hash.Add(manualAxes_);
}

void Joystick::OnDisabled()
{
    // UiInput skips disabled components, so the release of a finger still down may never arrive
    // here; without this the stick would stay held.
    held_ = false;
    manual_ = false;
}

} // namespace engine
