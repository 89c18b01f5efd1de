#pragma once
// Position, rotation and scale of a scene object relative to its parent, and
// the ordered child list. World values are computed on demand by walking up
// the parents. The world matrix is kept once worked out: physics and the game
// ask for the places of the same few hundred objects many times a step, while
// most of them stand still. Every write marks the transform and what is below
// it stale; one that is stale has nothing worked out below it, so the marking
// stops there. Every write also gives the transform a new change stamp from
// one rising count, so the largest stamp on the way up tells a reader that
// kept it, without comparing values or working out a matrix, whether this
// transform or anything above it was written since.
// Axes: +Y is up, the ground is the XZ plane, +Z is an object's forward.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class SceneObject;
struct LifeAnchor;

class Transform
{
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return owner_; }
    const std::shared_ptr<LifeAnchor>& Anchor() const;

    glm::vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p)
    {
        localPosition_ = p;
        Moved();
    }
    glm::quat LocalRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat r)
    {
        localRotation_ = glm::normalize(r);
        Moved();
    }
    glm::vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s)
    {
        localScale_ = s;
        Moved();
    }

    glm::vec3 Position() const;
    void SetPosition(glm::vec3 worldPosition);
    glm::quat Rotation() const;
    void SetRotation(glm::quat worldRotation);
    glm::vec3 LossyScale() const;

    glm::mat4 LocalMatrix() const;
    glm::mat4 LocalToWorld() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    // Larger than any earlier answer whenever this transform, its parent
    // link or anything above it was written since. Equal answers mean the
    // world place is bit for bit what it was.
    uint64_t ChangeStamp() const
    {
        uint64_t stamp = stamp_;
        for (const Transform* t = parent_; t; t = t->parent_)
        {
            stamp = t->stamp_ > stamp ? t->stamp_ : stamp;
        }
        return stamp;
    }
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    // Turns the object so its forward points along `direction`. A zero direction leaves it as is.
    void LookAlong(glm::vec3 direction, glm::vec3 up = glm::vec3(0, 1, 0));
    static glm::quat LookRotation(glm::vec3 direction, glm::vec3 up = glm::vec3(0, 1, 0));

    Transform* Parent() const { return parent_; }
    // Reparents; keeps the world position and rotation unless `keepWorld` is false.
    // A null parent moves the object to the top level of its scene.
    void SetParent(Transform* parent, bool keepWorld = true);
    bool IsChildOf(const Transform& ancestor) const;

    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t index) const { return *children_.at(index); }
    const std::vector<Transform*>& Children() const { return children_; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Reparentings so far, in every world. Caches of what lies above an object
    // (the body a collider belongs to) look again when it changes. Objects
    // put under a parent as they are made are new and have no such cache.
    static uint64_t ParentChanges() { return parentChanges_; }

private:
    friend class SceneObject;
    friend class World;
    friend class AssetStore;

    void DetachFromParentList();
    // Called after every change of the local values or the parent.
    void Moved()
    {
        stamp_ = ++stampsIssued_;
        Forget();
    }
    void Forget()
    {
        if (worldKnown_)
        {
            worldKnown_ = false;
            for (Transform* child : children_)
            {
                child->Forget();
            }
        }
    }

    SceneObject& owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f}; // LocalToWorld, while worldKnown_
    mutable bool worldKnown_ = false;
    uint64_t stamp_ = 0; // of the last write, see ChangeStamp

    static inline uint64_t parentChanges_ = 0;
    static inline uint64_t stampsIssued_ = 0;
};

} // namespace engine
