// The per-frame digest of a world's state (World::StateChecksum). It walks the flat object list in
// creation order rather than the scene trees: that order is as repeatable as the run, and a flat walk
// costs a few words per object. Local values are enough, with each object's parent: a world position
// differs only if some local one or the tree does. Components add only what they override
// AddToChecksum for, found by their hook mask without a virtual call for the rest.
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/scene/World.h"

namespace engine
{

uint64_t World::StateChecksum() const
{
    StateHash hash;
    hash.Add(static_cast<int64_t>(time_.frameCount_));
    hash.Add(time_.now_);
    hash.Add(time_.fixedNow_);
    hash.Add(random_->WordsDrawn());
    for (const auto& object : objects_)
    {
        const SceneObject& o = *object;
        if (o.destroyed_)
        {
            continue;
        }
        const Transform& t = o.transform_;
        // Serials stay far below 2^62, so the active flag rides in the top bit of the word.
        hash.Add(o.serial_ | (o.activeSelf_ ? uint64_t{1} << 63 : 0));
        hash.Add(t.Parent() ? t.Parent()->Object().serial_ : uint64_t{0});
        hash.Add(t.LocalPosition());
        hash.Add(t.LocalRotation());
        hash.Add(t.LocalScale());
        for (const auto& component : o.components_)
        {
            if ((component->hooks_ & HookChecksum) && !component->destroyed_)
            {
                component->AddToChecksum(hash);
            }
        }
    }
    return hash.Value();
}

} // namespace engine
