#pragma once
// One floating number over a character: the damage it took, the health or experience it gained. Made
// from a template that owns its looks and motion; this only writes the number and removes the label
// after its life time. A label is a child of its character and goes with it.
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/TextLabel.h"

#include <cstdint>

namespace game
{

class ShowingUpValues final : public engine::Component
{
  public:
    float destroyAfter = 1.0f; // seconds of game time a label lives
    engine::Ref<engine::TextLabel> label;

    // Shows `value` in plain decimal digits and starts the removal.
    void Show(int32_t value);
    // Waits destroyAfter, then removes the label's object; ends early if the label goes first.
    engine::Task<void> WaitAndDestroy();
};

} // namespace game
