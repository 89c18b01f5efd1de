#pragma once
// What the asset store may ask of the World while it builds a scene or a
// template: objects that are not live yet, and copies of existing trees among
// them. Nothing here makes anything live; the World adopts a finished batch.
#include "engine/scene/LoadContext.h"

#include <memory>
#include <string>
#include <vector>

namespace engine
{

class SceneObject;

class ObjectStaging
{
public:
    // A new object with the World's next serial, owned by the caller until adopted.
    virtual std::unique_ptr<SceneObject> NewStagedObject(std::string name) = 0;
    // Appends a copy of `original` and everything below it to `made` (pre-order)
    // and notes in `map` which original each copy stands for.
    virtual SceneObject& CopyTree(const SceneObject& original, CloneMap& map,
                                  std::vector<std::unique_ptr<SceneObject>>& made) = 0;
    // Re-points the references in made[from...] that name an original in `map` at its copy.
    virtual void RemapCopies(const std::vector<std::unique_ptr<SceneObject>>& made, size_t from,
                             const CloneMap& map) = 0;

protected:
    ~ObjectStaging() = default;
};

} // namespace engine
