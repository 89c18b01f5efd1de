/*
 * Converts between an object's stored local values and its place in the world, and moves it within
 * the object tree. World reads climb the parent chain; world writes turn the given value into the
 * parent's space, store it as a local value and call Moved() to drop cached matrices. Tree edits
 * keep the parent pointer, the child or scene root list holding the object, and the owner's scene
 * and active state in step.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine
{

const std::shared_ptr<LifeAnchor>& Transform::Anchor() const
{
    return owner_.Anchor();
}

// Scale applies first, then rotation, then translation: with no rotation, scale 2 and position (5,
// 0, 0), the local point (1, 0, 0) lands at (7, 0, 0).
glm::mat4 Transform::LocalMatrix() const
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    return glm::scale(m, localScale_);
}

glm::mat4 Transform::LocalToWorld() const
{
    if (!worldKnown_)
    {
        // Asking the parent fills its cache too, which is what lets Moved() stop at a stale
        // transform.
        world_ = parent_ ? parent_->LocalToWorld() * LocalMatrix() : LocalMatrix();
        worldKnown_ = true;
    }
    return world_;
}

glm::vec3 Transform::Position() const
{
    return parent_ ? glm::vec3(parent_->LocalToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(glm::vec3 worldPosition)
{
    localPosition_ =
        parent_ ? glm::vec3(glm::inverse(parent_->LocalToWorld()) * glm::vec4(worldPosition, 1.0f)) : worldPosition;
    Moved();
}

glm::quat Transform::Rotation() const
{
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void Transform::SetRotation(glm::quat worldRotation)
{
    worldRotation = glm::normalize(worldRotation);
    localRotation_ = parent_ ? glm::normalize(glm::inverse(parent_->Rotation()) * worldRotation) : worldRotation;
    Moved();
}

// Multiplies scales axis by axis and ignores rotation between levels, so a rotated child of an
// unevenly scaled parent gets an approximation.
glm::vec3 Transform::LossyScale() const
{
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const
{
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const
{
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

glm::quat Transform::LookRotation(glm::vec3 direction, glm::vec3 up)
{
    if (glm::dot(direction, direction) < 1e-12f)
    {
        return glm::quat(1, 0, 0, 0);
    }
    glm::vec3 forward = glm::normalize(direction);
    // Looking straight along `up` leaves the roll undefined; pick another up.
    if (std::abs(glm::dot(forward, glm::normalize(up))) > 0.9999f)
    {
        // Straight up, (0, 1, 0), has z = 0 and takes +Z; a forward close to the Z axis takes +X.
        up = std::abs(forward.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    }
    return glm::quatLookAtLH(forward, up);
}

void Transform::LookAlong(glm::vec3 direction, glm::vec3 up)
{
    // LookRotation would answer identity here, which would reset the object's rotation.
    if (glm::dot(direction, direction) < 1e-12f)
    {
        return;
    }
    SetRotation(LookRotation(direction, up));
}

// The walk starts at this transform, so an object counts as its own child; SetParent relies on
// that to refuse an object as its own parent.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t; t = t->parent_)
    {
        if (t == &ancestor)
        {
            return true;
        }
    }
    return false;
}

// Finds the list through parent_ and the owner's scene, so it has to run before either changes.
void Transform::DetachFromParentList()
{
    if (parent_)
    {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    else if (Scene* scene = owner_.scene_)
    {
        auto& roots = scene->roots_;
        roots.erase(std::remove(roots.begin(), roots.end(), &owner_), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool keepWorld)
{
    assert((!parent || !parent->IsChildOf(*this)) && "an object cannot become its own descendant");
    if (parent == parent_ || (parent && parent->IsChildOf(*this)))
    {
        return;
    }
    // Taken while the old parent is still linked; afterwards these calls would answer for the new
    // one.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    ++parentChanges_;
    owner_.world_.TreeChanged();
    DetachFromParentList();
    parent_ = parent;
    Moved();
    // With a null parent the object stays in its current scene and joins the end of its roots.
    Scene* newScene = parent ? parent->owner_.scene_ : owner_.scene_;
    if (parent)
    {
        parent->children_.push_back(this);
    }
    else if (newScene)
    {
        newScene->roots_.push_back(&owner_);
    }
    owner_.SetSceneRecursive(newScene);

    if (keepWorld)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under parent scale -4 gives 2 / 4 * -1 = -0.5, and -4 * -0.5 is 2 again.
        // The floor of 1e-6 avoids dividing by zero.
        localScale_ = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-6f)) * glm::sign(parentScale);
        Moved();
    }
    owner_.RefreshActiveInHierarchy(parent ? parent->owner_.ActiveInHierarchy() : true);
}

size_t Transform::SiblingIndex() const
{
    const auto* list = parent_ ? &parent_->children_ : nullptr;
    if (list)
    {
        return static_cast<size_t>(std::find(list->begin(), list->end(), this) - list->begin());
    }
    if (Scene* scene = owner_.scene_)
    {
        const auto& roots = scene->roots_;
        return static_cast<size_t>(std::find(roots.begin(), roots.end(), &owner_) - roots.begin());
    }
    return 0;
}

namespace
{
// The index counts after removal: moving A to 2 in [A, B, C] leaves [B, C], then gives [B, C, A].
// An item not in the list changes nothing.
template <class T> void MoveTo(std::vector<T>& list, T item, size_t index)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
    {
        return;
    }
    list.erase(it);
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), item);
}
} // namespace

void Transform::SetSiblingIndex(size_t index)
{
    owner_.world_.TreeChanged();
    if (parent_)
    {
        MoveTo(parent_->children_, this, index);
    }
    else if (Scene* scene = owner_.scene_)
    {
        MoveTo(scene->roots_, &owner_, index);
    }
}

void Transform::SetAsLastSibling()
{
    // The largest size_t, which MoveTo clamps to the end of the list.
    SetSiblingIndex(static_cast<size_t>(-1));
}

} // namespace engine
