/*
 * The co_return makes this a coroutine that ends without waiting for anything.
 */
#include "game/growth/Item.h"

namespace game
{

engine::Task<void> Item::ReceiveItem()
{
    co_return;
}

} // namespace game
