#pragma once
// The row of badge icons on the match screen: with c badges collected, the first c icons are lit
// (active) and the rest are dark. More badges than icons light them all. Without gameMechanic set
// (a copy of the counter template) it follows the first match in the scene.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine
{
class SceneObject;
}

namespace game
{

class StarBadgeGameMechanic;

class StarBadgesCounter final : public engine::Component
{
  public:
    engine::Ref<StarBadgeGameMechanic> gameMechanic;
    std::vector<engine::Ref<engine::SceneObject>> badges; // one icon per badge, in display order

    void OnStart() override;

  private:
    void Show(int32_t count);
};

} // namespace game
