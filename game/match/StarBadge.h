#pragma once
// A star badge, the goal of the match. The hero's items range starts ReceiveItem on it: the badge
// vanishes at once, the match counts it, and it leaves the scene when its effect is over. It is
// counted once, however many ranges or colliders touch it in the same step.
#include "game/growth/Item.h"

#include "engine/scene/Ref.h"

namespace engine
{
class Collider;
class MeshRenderer;
class ParticleEffect;
} // namespace engine

namespace game
{

class StarBadge final : public Item
{
  public:
    engine::Ref<engine::ParticleEffect> particles; // pick-up effect; may be empty

    void OnStart() override;
    engine::Task<void> ReceiveItem() override;

    bool IsCollected() const { return collected_; }

  private:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Collider> collider;
    bool collected_ = false;
};

} // namespace game
