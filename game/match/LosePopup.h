#pragma once
// The defeat banner. It behaves as every verdict banner does; only its template's looks differ.
#include "game/match/EndGamePopup.h"

namespace game
{

class LosePopup final : public EndGamePopup
{
};

} // namespace game
