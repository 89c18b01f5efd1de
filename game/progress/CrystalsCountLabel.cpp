/*
 * Binds the store's crystal value to the label at start; without a store it does nothing.
 */
#include "game/progress/CrystalsCountLabel.h"

#include "game/progress/CountLabelBinding.h"
#include "game/progress/GameStateService.h"

namespace game
{

void CrystalsCountLabel::OnStart()
{
    if (GameStateService* store = gameStateService.Get())
    {
        Own(BindCountLabel(store->Crystals(), textLabel));
    }
}

} // namespace game
