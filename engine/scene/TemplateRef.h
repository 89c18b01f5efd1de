#pragma once
// A reference to a template: an object tree kept as a model (from
// assets/templates/ or any scene object). Referenced as an object, or through
// a component type on its root. Two references to one template compare equal.
#include "engine/scene/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine
{

template <class T = SceneObject> class TemplateRef
{
public:
    TemplateRef() = default;
    explicit TemplateRef(Ref<SceneObject> root) : root_(std::move(root)) {}

    SceneObject* Root() const { return root_.Get(); }
    const Ref<SceneObject>& RootRef() const { return root_; }
    explicit operator bool() const { return root_.IsAlive(); }

    // The template's root component of type T (what the template is referenced through).
    T* Get() const
    {
        SceneObject* root = root_.Get();
        if constexpr (std::is_same_v<T, SceneObject>)
        {
            return root;
        }
        else
        {
            return root ? root->GetComponent<T>() : nullptr;
        }
    }

    template <class U> bool operator==(const TemplateRef<U>& other) const { return root_ == other.RootRef(); }

    template <class U> TemplateRef<U> As() const { return TemplateRef<U>(root_); }

private:
    Ref<SceneObject> root_;
};

} // namespace engine
