#pragma once
// A target in the training arena shows the damage it takes, as an enemy does, so a person watching the
// arena sees each blow, arrow and spell land. Enemies get their numbers from their hit reaction; a
// training target has no controller to react with, so this watches its health instead.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>

namespace engine
{
class Transform;
}

namespace game
{

class MortalCharacter;

class TrainingTarget final : public engine::Component
{
  public:
    engine::Ref<MortalCharacter> mortalCharacter;
    engine::Ref<engine::Transform> labelAnchor; // where the numbers appear; the target's own object if empty

    void OnStart() override;

  private:
    int32_t health_ = 0;
};

} // namespace game
