#pragma once
// Turns an arrow carried by the hero by the nearest closed chest: the arrow's forward axis looks
// from the chest toward the arrow, so its graphic is drawn along the back of that axis.
//
// The chests are looked up once, a second after the finder starts: every active scene object
// tagged "Chest" with a MortalCharacter. A chest leaves the list the moment its character dies
// (it was opened); one placed or activated later is never pointed at. With no chest left the
// arrow keeps its last rotation.
#include "engine/core/SubscriptionBag.h"
#include "engine/routine/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine
{
class SceneObject;
}

namespace game
{

class ChestFinder final : public engine::Component
{
  public:
    static constexpr const char* ChestTag = "Chest";
    static constexpr double LookupDelay = 1.0;

    // Fields, set in the hero's template.
    engine::Ref<engine::SceneObject> arrow;
    // Chests still closed, in the order the scene search found them.
    std::vector<engine::Ref<engine::SceneObject>> chests;

    void OnStart() override;
    void OnUpdate() override { RotateToNearest(); }
    void OnDestroyed() override { chestWatch_.Clear(); }

    void RotateToNearest();
    // Fills `chests` from the scene, replacing an earlier lookup.
    void FindAllChests();
    engine::Task<void> WaitAndFindAllChests();

    // The lookup has run (the list may still be empty).
    bool HasFoundChests() const { return found_; }

  private:
    engine::SubscriptionBag chestWatch_;
    bool found_ = false;
};

} // namespace game
