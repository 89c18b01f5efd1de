#pragma once
// The base of everything the hero collects by walking over it (star badges, keys, healing): the
// hero's items range starts ReceiveItem, of the item's actual kind, on the item itself, so the routine
// ends with the item. A plain Item collects to nothing.
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"

namespace game
{

class Item : public engine::Component
{
  public:
    virtual engine::Task<void> ReceiveItem();
};

} // namespace game
