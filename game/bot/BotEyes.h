#pragma once
// The bot's look at the screen of a match: where the drawn things on the screen stand and what the
// bars, labels and panels show; and the lie of the land, all of it. A thing counts only while it is
// on the screen and drawn (a collected badge vanishes at
// once, though its object lingers for its effect), an enemy only while its bar is not empty, a
// chest only while its label is up. The kind of a thing is told from what the object is (a badge,
// a key, a trap plate), the way a player tells it from its look; nothing a component keeps to
// itself (health values, key counts, the keys a chest asks for) is read, only what is on screen.
#include "game/bot/BotView.h"

namespace engine
{
class World;
}

namespace game
{

class BotEyes
{
  public:
    static BotView Look(const engine::World& world);
};

} // namespace game
