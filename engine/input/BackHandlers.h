#pragma once
// Who the back key (Escape, a controller's B or Back, Android back) speaks to.
//
// A component registers a handler for as long as it lives: a popup that closes itself, a tab that
// returns to the home page, a match that opens its pause popup. A press asks the live handlers
// (owner not destroyed, active and enabled) from the top down and stops at the first that takes
// it (returns true); when none does, the fallback runs (UiInput's back action).
//
// "Top" is what the player sees on top: the handler whose owner is drawn latest (its own object or
// the nearest ancestor in the UI's draw list, so a popup opened over another comes first), then
// handlers whose owners draw nothing, the one registered last first. The order is worked out at
// the press from the world as it is, so a replay of the press reaches the same handler.
#include "engine/scene/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine
{

class Component;
class World;

class BackHandlers
{
  public:
    using Handler = std::function<bool()>;

    // Ends with `owner`: once it is destroyed the handler is never called again.
    void Add(Component& owner, Handler handler);

    // Asks the handlers top-down; true when one took the press.
    bool Dispatch(World& world);

    // Live registrations (owner not destroyed), whether active or not.
    size_t Count() const;

  private:
    struct Entry
    {
        Ref<Component> owner;
        Handler handler;
        uint64_t order = 0;
    };
    void DropEnded();

    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 0;
};

} // namespace engine
