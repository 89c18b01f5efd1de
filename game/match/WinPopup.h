#pragma once
// The victory banner. It behaves as every verdict banner does; only its template's looks differ.
#include "game/match/EndGamePopup.h"

namespace game
{

class WinPopup final : public EndGamePopup
{
};

} // namespace game
