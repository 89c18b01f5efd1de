#pragma once
// Entry points for the UI: the component types scene files may name, and the
// systems a world needs to lay out, draw and route input to them.
namespace engine
{

class World;

// Registers Canvas, RectTransform, Image, TextLabel, Button, Slider, CanvasGroup,
// VerticalLayout, HorizontalLayout, ScrollView, Joystick and PageView with their
// serialised fields. Safe to call more than once.
void RegisterUiTypes();

// Adds UiSystem (layout, draw order, hit testing, pictures) and UiInput (pointer,
// keys, controller) to `world`, unless it has them already.
void AddUiSystems(World& world);

} // namespace engine
