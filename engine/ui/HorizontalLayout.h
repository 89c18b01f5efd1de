#pragma once
// Lines the children up left to right (see LayoutGroup.h for the fields).
#include "engine/ui/LayoutGroup.h"

namespace engine
{

class HorizontalLayout : public LayoutGroup
{
  public:
    HorizontalLayout() : LayoutGroup(false) {}
};

} // namespace engine
