#pragma once
// A character's drop table: half a second after each of its deaths, one draw from 0 to 1 walks the
// entries open at that match second (on the in-match clock), in order, adding up their chances;
// the first entry whose running sum passes the draw drops, 1.5 above where the character fell, at
// the top level of the scene. No entry reached, no drop.
//
// The drop effect plays at the spot too, at the top level: the character is gone or going by then
// and would take it along. Without an in-match clock nothing drops (one line in the log); without
// an effects pool the drop comes without its effect (one line in the log).
#include "game/spawning/TemplateSpawnProbability.h"

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace game
{

class MortalCharacter;

class OnDeathSpawner final : public engine::Component
{
  public:
    // Fields, set on the character.
    engine::Ref<MortalCharacter> mortalCharacter;
    std::vector<TemplateSpawnProbability> templates;

    void OnStart() override;
};

} // namespace game
