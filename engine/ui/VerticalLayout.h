#pragma once
// Stacks the children top to bottom (see LayoutGroup.h for the fields).
#include "engine/ui/LayoutGroup.h"

namespace engine
{

class VerticalLayout : public LayoutGroup
{
  public:
    VerticalLayout() : LayoutGroup(true) {}
};

} // namespace engine
