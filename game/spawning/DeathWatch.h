#pragma once
// What the death droppers share: they hear of every death of their character for as long as they
// live, and what they drop falls half a second later, 1.5 above where the character fell. The
// drop's wait belongs to the scene, not to the character, which is usually removed meanwhile.
#include "engine/scene/Ref.h"

#include <functional>

namespace engine
{
class Component;
}

namespace game
{

class MortalCharacter;

namespace DeathDrop
{
inline constexpr double Delay = 0.5;
inline constexpr float Height = 1.5f;
} // namespace DeathDrop

// Calls `onDeath` each time `character`'s IsDead turns true (at once when it is dead already), until
// `owner` is destroyed. Nothing happens without a character.
void WatchDeaths(engine::Component& owner, const engine::Ref<MortalCharacter>& character,
                 std::function<void()> onDeath);

} // namespace game
