// Copies of objects and templates. A copy is built staged, field by field
// through the type registry; then references inside the copy that point into
// the original are re-pointed at their copies (RemapCopies); then it is
// adopted like any new object. The asset store copies nested templates the
// same two steps at a time, through ObjectStaging.
#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/scene/TypeRegistry.h"

#include <algorithm>

namespace engine
{

SceneObject& World::CopyTree(const SceneObject& original, CloneMap& map,
                             std::vector<std::unique_ptr<SceneObject>>& made)
{
    made.push_back(NewObject(original.name_));
    SceneObject& copy = *made.back();
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ = original.activeSelf_;
    copy.transform_.localPosition_ = original.transform_.localPosition_;
    copy.transform_.localRotation_ = original.transform_.localRotation_;
    copy.transform_.localScale_ = original.transform_.localScale_;
    map.objects[original.anchor_.get()] = &copy;

    TypeRegistry& registry = TypeRegistry::Global();
    for (const auto& source : original.components_)
    {
        if (source->destroyed_)
        {
            continue;
        }
        const ComponentType* type = source->type_ ? source->type_ : registry.Find(std::type_index(typeid(*source)));
        if (!type)
        {
            Log::Format("Cannot copy a component of unregistered type {0} on \"{1}\"",
                        TypeNameForMessages(typeid(*source)), original.Path());
            continue;
        }
        std::unique_ptr<Component> component = registry.CreateComponent(*type);
        component->enabled_ = source->enabled_;
        type->ForEachField([&](const FieldInfo& field) { field.copy(*component, *source); });
        map.components[source->anchor_.get()] = component.get();
        component->object_ = &copy;
        copy.components_.push_back(std::move(component));
    }
    for (Transform* child : original.transform_.Children())
    {
        if (child->Object().destroyed_)
        {
            continue;
        }
        SceneObject& childCopy = CopyTree(child->Object(), map, made);
        childCopy.transform_.parent_ = &copy.transform_;
        copy.transform_.children_.push_back(&childCopy.transform_);
        childCopy.transform_.Moved();
    }
    return copy;
}

void World::RemapCopies(const std::vector<std::unique_ptr<SceneObject>>& made, size_t from, const CloneMap& map)
{
    for (size_t i = from; i < made.size(); ++i)
    {
        for (auto& c : made[i]->components_)
        {
            if (const ComponentType* type = c->type_)
            {
                type->ForEachField([&](const FieldInfo& field) { field.remap(*c, map); });
            }
        }
    }
}

SceneObject& World::Instantiate(const SceneObject& original, std::optional<glm::vec3> position, Transform* parent)
{
    std::vector<std::unique_ptr<SceneObject>> made;
    CloneMap map;
    SceneObject& copy = CopyTree(original, map, made);
    RemapCopies(made, 0, map);
    if (position)
    {
        // Position is a world position: place it once the parent is known.
        if (parent && !parent->Object().IsDestroyed())
        {
            copy.transform_.localPosition_ =
                glm::vec3(glm::inverse(parent->LocalToWorld()) * glm::vec4(*position, 1.0f));
        }
        else
        {
            copy.transform_.localPosition_ = *position;
        }
        copy.transform_.Moved();
    }
    AdoptStaged(made, parent, nullptr);
    return copy;
}

} // namespace engine
