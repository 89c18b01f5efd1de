#pragma once
// A character that may leave a key: at each of its deaths one draw from 0 to 1 against `dropChance`
// (a draw equal to it drops); half a second later the key appears at the top level, 1.5 above
// where the character fell and one unit to the world's left, worth from minKeysCount to
// maxKeysCount keys, both included.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <cstdint>

namespace game
{

class GameKey;
class MortalCharacter;

class KeySpawner final : public engine::Component
{
  public:
    // Fields, set on the character.
    engine::Ref<MortalCharacter> mortalCharacter;
    engine::TemplateRef<GameKey> keyTemplate;
    int32_t minKeysCount = 0;
    int32_t maxKeysCount = 0;
    float dropChance = 0.0f;

    void OnStart() override;

  private:
    void Drop();
};

} // namespace game
