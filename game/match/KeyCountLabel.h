#pragma once
// The number of keys the hero holds, on the match screen. The label follows the match's
// CollectedKeys for as long as the label lives; without _starBadgeGameMechanic set (a copy of the
// label template) it follows the first match in the scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine
{
class TextLabel;
}

namespace game
{

class StarBadgeGameMechanic;

class KeyCountLabel final : public engine::Component
{
  public:
    engine::Ref<StarBadgeGameMechanic> _starBadgeGameMechanic;
    engine::Ref<engine::TextLabel> textLabel;

    void OnStart() override;
};

} // namespace game
