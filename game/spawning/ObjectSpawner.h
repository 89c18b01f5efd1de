#pragma once
// Scatters one map object when the scene starts: with chance `probability` (a draw equal to it
// places), at a place drawn over the spawn points and areas as the enemy spawners draw theirs, one
// of `templates` with equal chance, as a child of that place keeping the template's own local
// position.
//
// On an area the object sits under the point made for this spawner alone, so it stays on the map
// when another spawner asks the same area for a point later.
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/TemplateRef.h"

#include <vector>

namespace engine
{
class Transform;
}

namespace game
{

class SpawnArea;

class ObjectSpawner final : public engine::Component
{
  public:
    // Fields, set in the scene.
    std::vector<engine::TemplateRef<>> templates;
    float probability = 0.0f;
    std::vector<engine::Ref<engine::Transform>> SpawnPoints;
    std::vector<engine::Ref<SpawnArea>> SpawnAreas;

    void OnStart() override;
};

} // namespace game
