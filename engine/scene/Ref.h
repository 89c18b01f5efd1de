#pragma once
// Weak handles. Every scene object and component owns a LifeAnchor that it
// shares with the handles made to it; destroying the target flips the anchor
// at once, so every handle reads as empty from that moment on, while the memory
// itself is reclaimed later at end of frame. The anchor outlives the target as
// long as a handle holds it, so a handle never dangles.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine
{

struct LifeAnchor
{
    bool alive = true;
};

template <class T> class Ref
{
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::shared_ptr<LifeAnchor> anchor) : target_(target), anchor_(std::move(anchor))
    {
        if (!target_)
        {
            anchor_.reset();
        }
    }
    // Handle to anything that exposes its anchor (objects, components, transforms).
    template <class U>
        requires std::is_convertible_v<U*, T*> && requires(U& u) { u.Anchor(); }
    Ref(U& target) : target_(&target), anchor_(target.Anchor())
    {
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : target_(other.Raw()), anchor_(other.Anchor())
    {
    }

    T* Get() const { return anchor_ && anchor_->alive ? target_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    void Reset()
    {
        target_ = nullptr;
        anchor_.reset();
    }

    // Cast to a derived type or an interface the target also implements.
    template <class U> Ref<U> As() const
    {
        T* t = Get();
        if (!t)
        {
            return {};
        }
        if constexpr (std::is_base_of_v<T, U> && !std::is_polymorphic_v<T>)
        {
            return Ref<U>(static_cast<U*>(t), anchor_);
        }
        else
        {
            return Ref<U>(dynamic_cast<U*>(t), anchor_);
        }
    }

    // Internals for cloning and equality; a raw pointer read here may be stale.
    T* Raw() const { return target_; }
    const std::shared_ptr<LifeAnchor>& Anchor() const { return anchor_; }

    // Two handles are equal when they name the same target, whether it is
    // alive or destroyed (and its memory long reclaimed): a list of targets
    // that holds several dead ones takes out the one asked for. The anchor is
    // the identity, so a handle through an interface equals one to the class.
    // An empty handle equals another empty one, never a destroyed one.
    // Only related types compare: an object and its transform share an anchor.
    template <class U>
        requires std::is_convertible_v<U*, T*> || std::is_convertible_v<T*, U*> ||
                 (std::is_polymorphic_v<T> && std::is_polymorphic_v<U>)
    bool operator==(const Ref<U>& other) const
    {
        return anchor_ == other.Anchor();
    }
    // Reads as empty: true for empty and for destroyed handles alike.
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    T* target_ = nullptr;
    std::shared_ptr<LifeAnchor> anchor_;
};

} // namespace engine

