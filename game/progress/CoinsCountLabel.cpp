/*
 * Binds the store's coin value to the label at start; without a store it does nothing.
 */
#include "game/progress/CoinsCountLabel.h"

#include "game/progress/CountLabelBinding.h"
#include "game/progress/GameStateService.h"

namespace game
{

void CoinsCountLabel::OnStart()
{
    if (GameStateService* store = gameStateService.Get())
    {
        Own(BindCountLabel(store->Coins(), textLabel));
    }
}

} // namespace game
