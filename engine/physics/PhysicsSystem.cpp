#include "engine/physics/PhysicsSystem.h"

#include "engine/core/HookGuard.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/scene/AssetStore.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

namespace engine
{

PhysicsSystem::PhysicsSystem(World& world, PhysicsSettings settings) : world_(world), settings_(settings)
{
    assert(!world.GetSystem<PhysicsSystem>() && "a world has one physics system");
    // Colliders and bodies that exist already (a scene loaded before the system was added).
    for (Collider* collider : world.FindAll<Collider>(true))
    {
        Register(*collider);
    }
    for (RigidBody* body : world.FindAll<RigidBody>(true))
    {
        Register(*body);
    }
}

PhysicsSystem::~PhysicsSystem()
{
    // The world destroys its objects before its systems, so nothing should be
    // left; forget ourselves anyway rather than leave a dangling pointer.
    for (auto* list : {&colliders_, &pending_})
    {
        for (Entry& entry : *list)
        {
            if (Collider* c = entry.collider.Get())
            {
                c->system_ = nullptr;
            }
        }
    }
    for (const Ref<RigidBody>& ref : moveQueue_)
    {
        if (RigidBody* body = ref.Get())
        {
            body->system_ = nullptr;
            body->queued_ = false;
        }
    }
}

// ---------------------------------------------------------------- registration

void PhysicsSystem::Register(Collider& collider)
{
    if (collider.system_ == this)
    {
        return;
    }
    collider.system_ = this;
    collider.serial_ = nextSerial_++;
    // Made while a step runs (OnPhysicsStep, a trigger callback): that step has
    // already gathered its colliders, so this one joins at the next.
    const bool inStep = stepping_ || world_.Time().InFixedStep();
    pending_.push_back(Entry{Ref<Collider>(collider), collider.serial_, stepIndex_ + (inStep ? 1 : 0)});
}

void PhysicsSystem::Register(RigidBody& body)
{
    body.system_ = this;
    ++bodiesMade_;
    if (body.HasPendingMove() && !body.queued_)
    {
        body.queued_ = true;
        QueueMove(body);
    }
}

RigidBody* PhysicsSystem::BodyAbove(Collider& collider) const
{
    // The walk up is cached: trees change rarely next to the steps that ask.
    const uint64_t parentChanges = Transform::ParentChanges();
    if (collider.aboveAtParentChange_ != parentChanges || collider.aboveAtBodyCount_ != bodiesMade_ ||
        (collider.aboveFound_ && !collider.bodyAbove_))
    {
        RigidBody* above = collider.FindBodyAbove();
        collider.bodyAbove_ = above ? Ref<RigidBody>(*above) : Ref<RigidBody>();
        collider.aboveFound_ = above != nullptr;
        collider.aboveAtParentChange_ = parentChanges;
        collider.aboveAtBodyCount_ = bodiesMade_;
    }
    return collider.bodyAbove_.Get();
}

void PhysicsSystem::QueueMove(RigidBody& body)
{
    moveQueue_.push_back(Ref<RigidBody>(body));
}

// ---------------------------------------------------------------- the step

void PhysicsSystem::Step()
{
    assert(!stepping_ && "a physics step was started from inside a physics step");
    stepping_ = true;
    ReadMeetMasks();
    const bool joined = AdmitPending();
    ApplyMoves();
    GatherParts(joined);
    FindCandidates();
    ResolveSolids();
    FindTriggerPairs();
    CompareWithLastStep();
    Dispatch();
    ++stepIndex_;
    stepping_ = false;
}

void PhysicsSystem::ReadMeetMasks()
{
    const LayerNames& names = world_.Assets().Layers();
    for (int layer = 0; layer < LayerNames::kLayerCount; ++layer)
    {
        meetMasks_[layer] = names.MeetMask(layer);
    }
}

bool PhysicsSystem::AdmitPending()
{
    // Pending entries are in registration order, which is also join order.
    size_t admitted = 0;
    bool joined = false;
    while (admitted < pending_.size() && pending_[admitted].joinStep <= stepIndex_)
    {
        if (pending_[admitted].collider)
        {
            colliders_.push_back(std::move(pending_[admitted]));
            joined = true;
        }
        ++admitted;
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(admitted));
    return joined;
}

void PhysicsSystem::ApplyMoves()
{
    for (const Ref<RigidBody>& ref : moveQueue_)
    {
        RigidBody* body = ref.Get();
        if (!body)
        {
            continue;
        }
        body->queued_ = false;
        if (body->IsActiveAndEnabled())
        {
            Transform& t = body->GetTransform();
            if (body->pendingPosition_)
            {
                t.SetPosition(*body->pendingPosition_);
            }
            if (body->pendingRotation_)
            {
                t.SetRotation(*body->pendingRotation_);
            }
        }
        body->pendingPosition_.reset();
        body->pendingRotation_.reset();
    }
    moveQueue_.clear();
}

void PhysicsSystem::GatherParts(bool joined)
{
    const PartsKey key{world_.TreeVersion(), colliderStops_, colliderStarts_, bodySwitches_, bodiesMade_};
    if (!joined && partsKept_ && key == partsKey_ && RefreshKeptParts())
    {
        return;
    }
    partsKey_ = key;
    RegatherParts();
}

bool PhysicsSystem::RefreshKeptParts()
{
    // Nothing was made, destroyed, switched or moved in the tree since the
    // list was made, so the same colliders take part, in the same order, with
    // the same bodies and listeners. What plain fields can change between
    // steps is read again; one that changes a part's role or slot makes the
    // list again.
    for (size_t i = 0; i < parts_.size(); ++i)
    {
        Part& part = parts_[i];
        Collider* c = part.collider;
        if (c->isTrigger != (part.role == Role::Trigger) || (part.body && part.body->solid != part.bodySolid) ||
            !c->PlaceForStep())
        {
            return false;
        }
        const int layer = part.object->Layer();
        layers_[i] = LayerBits{1u << layer, meetMasks_[layer]};
        Place(i, c->placed_, c->placedBounds_);
    }
    for (BodyState& state : bodies_)
    {
        state.push = glm::vec3(0.0f);
    }
    return true;
}

void PhysicsSystem::RegatherParts()
{
    partsKept_ = true;
    parts_.clear();
    hot_.clear();
    roles_.clear();
    layers_.clear();
    boxes_.clear();
    bodies_.clear();
    const uint64_t stamp = stepIndex_ + 1;
    // One pass drops destroyed colliders (keeping serial order) and places the rest.
    size_t kept = 0;
    for (size_t r = 0; r < colliders_.size(); ++r)
    {
        Collider* c = colliders_[r].collider.Get();
        if (!c)
        {
            continue;
        }
        if (kept != r)
        {
            colliders_[kept] = std::move(colliders_[r]);
        }
        const size_t entry = kept++;
        if (!c->IsActiveAndEnabled())
        {
            continue;
        }
        if (!c->PlaceForStep())
        {
            partsKept_ = false;
            if (!c->warnedNotFinite_)
            {
                c->warnedNotFinite_ = true;
                Log::Format(
                    "Collider on \"{0}\" has a position, turn or size that is not a number; physics skips it",
                    c->Object().Path());
            }
            continue;
        }
        Part part;
        part.collider = c;
        part.object = &c->Object();
        part.entry = static_cast<uint32_t>(entry);
        part.serial = colliders_[entry].serial;
        part.epoch = c->epoch_;
        const auto& components = part.object->Components();
        part.componentCount = static_cast<uint32_t>(components.size());
        part.listens = false;
        for (const auto& component : components)
        {
            part.listens = part.listens || (component->Hooks() & HookTriggers) != 0;
        }
        // Its own object's body, else the nearest above.
        RigidBody* body = c->body_.Get();
        part.parented = part.object->GetTransform().Parent() != nullptr;
        if (!body && part.parented)
        {
            body = BodyAbove(*c);
        }
        if (body && !body->IsActiveAndEnabled())
        {
            body = nullptr;
        }
        part.body = body;
        part.bodySolid = body && body->solid;
        Hot hot{c->placed_.center, 0.0f, body ? static_cast<const void*>(body) : part.object, -1, -1};
        if (body && body->solid)
        {
            // Its triggers get the slot too, to be carried along by its push.
            if (body->slotStamp_ != stamp)
            {
                body->slotStamp_ = stamp;
                body->slot_ = static_cast<uint32_t>(bodies_.size());
                bodies_.push_back(BodyState{body, glm::vec3(0.0f)});
            }
            hot.bodySlot = static_cast<int32_t>(body->slot_);
        }
        if (c->isTrigger)
        {
            part.role = Role::Trigger;
        }
        else if (body)
        {
            part.role = body->solid ? Role::Body : Role::Ghost;
        }
        else
        {
            part.role = Role::Static;
        }
        parts_.push_back(part);
        hot_.push_back(hot);
        roles_.push_back(part.role);
        const int layer = part.object->Layer();
        layers_.push_back(LayerBits{1u << layer, meetMasks_[layer]});
        Place(parts_.size() - 1, c->placed_, c->placedBounds_);
    }
    colliders_.erase(colliders_.begin() + static_cast<std::ptrdiff_t>(kept), colliders_.end());
}

void PhysicsSystem::Place(size_t index, const WorldShape& shape, const Aabb& bounds)
{
    Hot& hot = hot_[index];
    hot.center = shape.center;
    if (shape.kind == ColliderShape::Sphere)
    {
        hot.radius = shape.radius;
        hot.box = -1;
    }
    else if (hot.box < 0)
    {
        hot.box = static_cast<int32_t>(boxes_.size());
        boxes_.push_back(shape);
    }
    else
    {
        boxes_[static_cast<size_t>(hot.box)] = shape;
    }
    parts_[index].bounds = bounds;
}

namespace
{
bool OverlapY(const Aabb& a, const Aabb& b)
{
    return a.min.y <= b.max.y && b.min.y <= a.max.y;
}
} // namespace

void PhysicsSystem::FindCandidates()
{
    solidPairs_.clear();
    solidFound_.clear();
    triggerCandidates_.clear();
    // Bodies may yet be pushed this step, carrying colliders under them along.
    // Their boxes are grown by the margin, so this one walk also finds every
    // trigger pair they can end up in as long as no push exceeds it.
    grown_ = bodies_.empty() ? 0.0f : margin_;
    const bool sweep = parts_.size() <= settings_.sweepUpTo;
    if (sweep)
    {
        sweep_.Begin();
    }
    else
    {
        grid_.Begin(settings_.cellSize);
    }
    for (size_t i = 0; i < parts_.size(); ++i)
    {
        const Role role = roles_[i];
        Aabb box = parts_[i].bounds;
        if (grown_ > 0.0f && (role == Role::Body || parts_[i].parented || hot_[i].bodySlot >= 0))
        {
            box.min -= glm::vec3(grown_, 0.0f, grown_);
            box.max += glm::vec3(grown_, 0.0f, grown_);
        }
        const uint8_t tags = role == Role::Trigger ? kTriggerTag : (role == Role::Body ? kBodyTag : 0);
        if (sweep)
        {
            sweep_.Add(FlatBox(box), static_cast<uint32_t>(i), tags, SweepGroup(i, tags != 0));
        }
        else
        {
            grid_.Add(FlatBox(box), static_cast<uint32_t>(i), tags);
        }
    }

    // Pairs with a trigger are kept for the exact test once pushes are done;
    // a body with another body or a static is a contact to resolve, the body
    // first. Statics never meet statics, ghosts only meet triggers.
    auto onPair = [this](uint32_t i, uint32_t j)
    {
        if (hot_[i].owner == hot_[j].owner || !LayersMeet(i, j))
        {
            return;
        }
        const Role ri = roles_[i];
        const Role rj = roles_[j];
        if (ri == Role::Trigger || rj == Role::Trigger)
        {
            triggerCandidates_.push_back(IndexPair{i, j});
        }
        else if (ri != Role::Ghost && rj != Role::Ghost)
        {
            solidFound_.push_back(SolidContact{{}, ri == Role::Body ? IndexPair{i, j} : IndexPair{j, i}});
        }
    };
    if (sweep)
    {
        sweep_.Finish();
        sweep_.ForEachPair(kTriggerTag | kBodyTag, GroupsMeet(), onPair);
        PutContactsInWalkOrder();
    }
    else
    {
        // A crowd: the grid's walk costs the same per item at any density and
        // hands the contacts out in its own order already.
        grid_.Finish();
        grid_.ForEachPair(kTriggerTag | kBodyTag, onPair);
    }
    for (const SolidContact& contact : solidFound_)
    {
        solidPairs_.push_back(contact.pair);
    }
}

void PhysicsSystem::PutContactsInWalkOrder()
{
    // Contacts are resolved one after another, each seeing the pushes before
    // it, so their order decides where bodies end up: it stays the order the
    // cell grid walks them in, whatever finds them. Only contacts that share
    // a body see each other's pushes; when none do, any order gives the same.
    contactsOf_.assign(bodies_.size(), 0);
    bool shared = false;
    for (const SolidContact& contact : solidFound_)
    {
        for (const uint32_t part : {contact.pair.a, contact.pair.b})
        {
            const int32_t slot = hot_[part].bodySlot;
            shared = shared || (slot >= 0 && ++contactsOf_[static_cast<size_t>(slot)] > 1);
        }
    }
    if (!shared)
    {
        return;
    }
    grid_.Begin(settings_.cellSize);
    sweep_.ForEachAdded([this](const GridBox& box, uint32_t id, uint8_t tags) { grid_.Add(box, id, tags); });
    grid_.Layout();
    for (SolidContact& contact : solidFound_)
    {
        const uint32_t a = contact.pair.a;
        const uint32_t b = contact.pair.b;
        contact.key = a < b ? grid_.WalkOrder(a, b) : grid_.WalkOrder(b, a);
    }
    std::sort(solidFound_.begin(), solidFound_.end(),
              [](const SolidContact& x, const SolidContact& y) { return x.key < y.key; });
}

void PhysicsSystem::ResolveSolids()
{
    moved_ = 0.0f;
    if (solidPairs_.empty())
    {
        return;
    }

    // Gauss-Seidel: each contact is pushed apart at once, so later contacts see
    // the result. Two bodies split the push; a body against a static takes all.
    auto resolve = [this](const IndexPair& pair)
    {
        const Hot& a = hot_[pair.a];
        const Hot& b = hot_[pair.b];
        BodyState& bodyA = bodies_[static_cast<size_t>(a.bodySlot)];
        BodyState* bodyB = b.bodySlot >= 0 ? &bodies_[static_cast<size_t>(b.bodySlot)] : nullptr;
        const glm::vec3 centerA = a.center + bodyA.push;
        const glm::vec3 centerB = bodyB ? b.center + bodyB->push : b.center;
        Penetration pen;
        if (a.box < 0 && b.box < 0)
        {
            if (!SpherePenetrationXZ(centerA, a.radius, centerB, b.radius, pen))
            {
                return false;
            }
        }
        else
        {
            WorldShape sa = ShapeOf(a);
            sa.center = centerA;
            WorldShape sb = ShapeOf(b);
            sb.center = centerB;
            if (!PenetrationXZ(sa, sb, pen))
            {
                return false;
            }
        }
        const glm::vec3 normal(pen.normal.x, 0.0f, pen.normal.y);
        const float depth = pen.depth + settings_.separation;
        if (bodyB)
        {
            bodyA.push -= normal * (0.5f * depth);
            bodyB->push += normal * (0.5f * depth);
        }
        else
        {
            bodyA.push -= normal * depth;
        }
        return true;
    };
    for (int iteration = 0; iteration < settings_.solverIterations; ++iteration)
    {
        bool pushed = false;
        for (const IndexPair& pair : solidPairs_)
        {
            pushed = resolve(pair) || pushed;
        }
        if (!pushed)
        {
            break;
        }
    }
    // Walls win: whatever the body contacts left, a last pass takes bodies out of statics.
    for (const IndexPair& pair : solidPairs_)
    {
        if (hot_[pair.b].bodySlot < 0)
        {
            resolve(pair);
        }
    }

    pushedTransforms_.clear();
    for (const BodyState& state : bodies_)
    {
        if (state.push != glm::vec3(0.0f))
        {
            moved_ = std::max(moved_, glm::length(state.push));
            Transform& t = state.body->GetTransform();
            t.SetPosition(t.Position() + state.push);
            pushedTransforms_.push_back(&t);
        }
    }
    if (pushedTransforms_.empty())
    {
        return;
    }
    // Colliders under a parent (a hero's child range) move when the parent or
    // anything above it was pushed. A few pushes are looked up on the way up;
    // with many, every such collider is placed again.
    constexpr size_t kPushesLookedUp = 8;
    auto underPush = [this](const Transform& start)
    {
        if (pushedTransforms_.size() > kPushesLookedUp)
        {
            return true;
        }
        for (const Transform* t = &start; t; t = t->Parent())
        {
            if (std::find(pushedTransforms_.begin(), pushedTransforms_.end(), t) != pushedTransforms_.end())
            {
                return true;
            }
        }
        return false;
    };
    // Triggers are found from the final places. A pushed top-level body just
    // slides; colliders under a parent that moved are placed again.
    for (size_t i = 0; i < parts_.size(); ++i)
    {
        Part& part = parts_[i];
        Hot& hot = hot_[i];
        if (part.parented)
        {
            if (!underPush(part.object->GetTransform()))
            {
                continue;
            }
            const glm::vec3 before = hot.center;
            const WorldShape shape = part.collider->ComputeWorldShape();
            Place(i, shape, shape.Bounds());
            moved_ = std::max(moved_, glm::length(hot.center - before));
        }
        else if (hot.bodySlot >= 0)
        {
            const glm::vec3 push = bodies_[static_cast<size_t>(hot.bodySlot)].push;
            hot.center += push;
            part.bounds.min += push;
            part.bounds.max += push;
            if (hot.box >= 0)
            {
                boxes_[static_cast<size_t>(hot.box)].center += push;
            }
        }
    }
}

void PhysicsSystem::FindTriggerPairs()
{
    // The next step's margin follows this step's largest push, within limits:
    // crowds pushing a little keep it small, a spawn into a crowd widens it.
    const float moved = moved_;
    margin_ = std::clamp(1.5f * moved, kMinMargin, kMaxMargin);

    if (moved > 0.99f * grown_)
    {
        // Something was pushed further than the boxes were grown: walk again
        // from the final places (rare: a teleport into a crowd).
        triggerCandidates_.clear();
        auto onPair = [this](uint32_t i, uint32_t j)
        {
            if (hot_[i].owner != hot_[j].owner && LayersMeet(i, j))
            {
                triggerCandidates_.push_back(IndexPair{i, j});
            }
        };
        if (parts_.size() <= settings_.sweepUpTo)
        {
            sweep_.Begin();
            for (size_t i = 0; i < parts_.size(); ++i)
            {
                const bool trigger = roles_[i] == Role::Trigger;
                sweep_.Add(FlatBox(parts_[i].bounds), static_cast<uint32_t>(i), trigger ? kTriggerTag : 0,
                           SweepGroup(i, trigger));
            }
            sweep_.Finish();
            sweep_.ForEachPair(kTriggerTag, GroupsMeet(), onPair);
        }
        else
        {
            grid_.Begin(settings_.cellSize);
            for (size_t i = 0; i < parts_.size(); ++i)
            {
                grid_.Add(FlatBox(parts_[i].bounds), static_cast<uint32_t>(i),
                          roles_[i] == Role::Trigger ? kTriggerTag : 0);
            }
            grid_.Finish();
            grid_.ForEachPair(kTriggerTag, onPair);
        }
    }

    // The exact test from the final places.
    foundPairs_.clear();
    triggerPairs_.clear();
    for (const IndexPair& candidate : triggerCandidates_)
    {
        const uint32_t i = candidate.a;
        const uint32_t j = candidate.b;
        const Hot& a = hot_[i];
        const Hot& b = hot_[j];
        if (a.box < 0 && b.box < 0)
        {
            if (!SpheresOverlap(a.center, a.radius, b.center, b.radius))
            {
                continue;
            }
        }
        else if (!OverlapY(parts_[i].bounds, parts_[j].bounds) || !ShapesOverlap(ShapeOf(a), ShapeOf(b)))
        {
            continue;
        }
        foundPairs_.push_back(i < j ? IndexPair{i, j} : IndexPair{j, i});
    }

    // Counting sort by the first index, then each (short) group by the second:
    // the pairs come out in serial order at linear cost.
    pairStarts_.assign(parts_.size() + 1, 0);
    for (const IndexPair& p : foundPairs_)
    {
        ++pairStarts_[p.a + 1];
    }
    for (size_t i = 1; i < pairStarts_.size(); ++i)
    {
        pairStarts_[i] += pairStarts_[i - 1];
    }
    triggerPairs_.resize(foundPairs_.size());
    for (const IndexPair& p : foundPairs_)
    {
        triggerPairs_[pairStarts_[p.a]++] = p;
    }
    // pairStarts_[a] is now the end of group a.
    uint32_t begin = 0;
    for (size_t a = 0; a < parts_.size(); ++a)
    {
        const uint32_t end = pairStarts_[a];
        if (end - begin > 1)
        {
            std::sort(triggerPairs_.begin() + begin, triggerPairs_.begin() + end,
                      [](const IndexPair& x, const IndexPair& y) { return x.b < y.b; });
        }
        begin = end;
    }
}

int64_t PhysicsSystem::FindPart(uint64_t serial) const
{
    auto it = std::lower_bound(parts_.begin(), parts_.end(), serial,
                               [](const Part& p, uint64_t s) { return p.serial < s; });
    return it != parts_.end() && it->serial == serial ? it - parts_.begin() : -1;
}

void PhysicsSystem::CompareWithLastStep()
{
    events_.clear();
    current_.clear();
    auto before = [](uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2)
    { return a1 < a2 || (a1 == a2 && b1 < b2); };
    size_t i = 0;
    size_t j = 0;
    while (i < previous_.size() || j < triggerPairs_.size())
    {
        const PairRecord* old = i < previous_.size() ? &previous_[i] : nullptr;
        if (j == triggerPairs_.size() ||
            (old && before(old->serialA, old->serialB, parts_[triggerPairs_[j].a].serial,
                           parts_[triggerPairs_[j].b].serial)))
        {
            // Gone from this step. An exit only if both colliders still take
            // part and never stopped in between; otherwise it ends silently.
            const int64_t a = FindPart(old->serialA);
            const int64_t b = FindPart(old->serialB);
            if (a >= 0 && b >= 0 && parts_[static_cast<size_t>(a)].epoch == old->epochA &&
                parts_[static_cast<size_t>(b)].epoch == old->epochB)
            {
                events_.push_back(Event{static_cast<uint32_t>(a), static_cast<uint32_t>(b), old->epochA,
                                        old->epochB, EventKind::Exit});
            }
            ++i;
            continue;
        }
        const IndexPair& pair = triggerPairs_[j];
        const Part& a = parts_[pair.a];
        const Part& b = parts_[pair.b];
        EventKind kind = EventKind::Enter;
        if (old && old->serialA == a.serial && old->serialB == b.serial)
        {
            if (old->epochA == a.epoch && old->epochB == b.epoch)
            {
                kind = EventKind::Stay;
            }
            ++i;
        }
        events_.push_back(Event{pair.a, pair.b, a.epoch, b.epoch, kind});
        current_.push_back(PairRecord{a.serial, b.serial, a.epoch, b.epoch});
        ++j;
    }
    previous_.swap(current_);
}

void PhysicsSystem::Dispatch()
{
    // Callbacks may create, destroy, enable or disable anything: newly made
    // colliders wait in pending_, and every call first makes sure both
    // colliders are still alive, taking part and unchanged since detection
    // (cheaply, while no collider at all has stopped since the dispatch began).
    stopsAtDispatch_ = colliderStops_;
    HookGuard guard(&Component::DescribeForLog);
    for (size_t e = 0; e < events_.size(); ++e)
    {
        Deliver(events_[e], true, guard);
        Deliver(events_[e], false, guard);
    }
}

void PhysicsSystem::Deliver(const Event& event, bool toA, HookGuard& guard)
{
    const Part& self = parts_[toA ? event.a : event.b];
    if (!self.listens)
    {
        return;
    }
    const Part& other = parts_[toA ? event.b : event.a];
    const uint32_t selfEpoch = toA ? event.epochA : event.epochB;
    const uint32_t otherEpoch = toA ? event.epochB : event.epochA;
    auto stillValid = [&]
    {
        if (colliderStops_ == stopsAtDispatch_)
        {
            return true;
        }
        const Collider* s = colliders_[self.entry].collider.Get();
        const Collider* o = colliders_[other.entry].collider.Get();
        return s && o && s->epoch_ == selfEpoch && o->epoch_ == otherEpoch && s->IsActiveAndEnabled() &&
               o->IsActiveAndEnabled();
    };
    if (!stillValid())
    {
        return;
    }
    // Both good: the step's pointers are live.
    Collider& otherCollider = *other.collider;
    const SceneObject& object = *self.object;
    bool checked = true;
    for (size_t k = 0; k < self.componentCount; ++k)
    {
        // Anything may have changed in the previous call.
        if (!checked)
        {
            if (!stillValid())
            {
                return;
            }
            checked = true;
        }
        // Indexing, not iterators: a callback may add components and grow the list.
        // Enabled during this dispatch and not started yet: its start comes first, so it waits.
        Component* c = object.Components()[k].get();
        if (!(c->Hooks() & HookTriggers) || !c->HasStarted() || !c->IsActiveAndEnabled())
        {
            continue;
        }
        checked = false;
        switch (event.kind)
        {
        case EventKind::Enter:
            guard.Run("OnTriggerEnter", c, [c, &otherCollider] { c->OnTriggerEnter(otherCollider); });
            break;
        case EventKind::Stay:
            guard.Run("OnTriggerStay", c, [c, &otherCollider] { c->OnTriggerStay(otherCollider); });
            break;
        case EventKind::Exit:
            guard.Run("OnTriggerExit", c, [c, &otherCollider] { c->OnTriggerExit(otherCollider); });
            break;
        }
    }
}

// ---------------------------------------------------------------- queries

std::vector<Collider*> PhysicsSystem::OverlapSphere(glm::vec3 center, float radius,
                                                    TriggerQuery triggers) const
{
    std::vector<Collider*> found;
    OverlapSphere(center, radius, found, triggers);
    return found;
}

void PhysicsSystem::OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                                  TriggerQuery triggers) const
{
    out.clear();
    const WorldShape probe = WorldShape::Sphere(center, std::max(0.0f, radius));
    // A direct pass over current transforms: exact at any moment of the frame,
    // not just right after a step.
    for (auto* list : {&colliders_, &pending_})
    {
        for (const Entry& entry : *list)
        {
            Collider* c = entry.collider.Get();
            if (!c || !c->IsActiveAndEnabled() || (c->isTrigger && triggers == TriggerQuery::Ignore))
            {
                continue;
            }
            const WorldShape shape = c->ComputeWorldShape();
            if (shape.IsFinite() && ShapesOverlap(probe, shape))
            {
                out.push_back(c);
            }
        }
    }
}

} // namespace engine
