#pragma once
// Overlaps, trigger callbacks and solid kinematic bodies for one World.
// Add it with world.AddSystem<PhysicsSystem>(world); colliders and bodies made
// before or after find it on their own. docs/physics.md has the full rules.
//
// One step (FixedStep, after every component's OnPhysicsStep):
//   1. colliders made since the last step join; destroyed ones leave
//   2. requested RigidBody moves and turns are applied
//   3. every collider that takes part is placed from its current world
//      transform (tweens and direct transform writes count like moves)
//   4. solid bodies are pushed out of solid colliders, in XZ only; a body's
//      colliders (its own object's and those below it) move as one
//   5. overlaps with at least one trigger are found from the final places
//   6. compared with the last step's overlaps: enter / stay / exit, then the
//      callbacks run in order of the pair's collider serials
#include "engine/physics/AxisSweep.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SpatialHashGrid.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

#include <glm/glm.hpp>

#include <bit>
#include <cstdint>
#include <vector>

namespace engine
{

class HookGuard;
class RigidBody;
class Transform;
class World;

struct PhysicsSettings
{
    int solverIterations = 4; // push passes over the solid contacts of a step
    float cellSize = 0.0f;    // broadphase cell edge in metres; 0 picks one from the collider sizes each step
    float separation = 1e-4f; // pushed bodies end this far apart so resting contact is not overlap
    // Up to this many colliders a sweep finds the pairs and the grid is only
    // laid out, for the order contacts are resolved in; a larger crowd is
    // walked by the grid, whose cost per item does not grow with density.
    // Either way a step comes out the same.
    size_t sweepUpTo = 640;
};

enum class TriggerQuery
{
    Include,
    Ignore,
};

class PhysicsSystem : public WorldSystem
{
  public:
    explicit PhysicsSystem(World& world, PhysicsSettings settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void FixedStep() override { Step(); }
    // One physics step; the world calls it through FixedStep.
    void Step();

    // Colliders taking part (live, enabled, active object) that overlap the
    // sphere right now, from current transforms, in serial order. The
    // pointers are good until the end of the frame; keep Ref<> beyond.
    std::vector<Collider*> OverlapSphere(glm::vec3 center, float radius,
                                         TriggerQuery triggers = TriggerQuery::Include) const;
    // The same into a caller's list (cleared first), to reuse its storage.
    void OverlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                       TriggerQuery triggers = TriggerQuery::Include) const;

    const PhysicsSettings& Settings() const { return settings_; }
    // Steps run so far.
    uint64_t StepCount() const { return stepIndex_; }
    // Colliders known to the system (including disabled and not yet joined ones).
    size_t ColliderCount() const { return colliders_.size() + pending_.size(); }
    // Overlapping pairs with a trigger found by the last step.
    size_t TriggerPairCount() const { return previous_.size(); }

  private:
    friend class Collider;
    friend class RigidBody;

    enum class Role : uint8_t
    {
        Trigger,
        Body,   // non-trigger collider of an enabled, solid RigidBody (on its object or above)
        Static, // non-trigger collider without a body: pushes, never moves
        Ghost,  // non-trigger collider of a non-solid body: only meets triggers
    };
    enum class EventKind : uint8_t
    {
        Enter,
        Stay,
        Exit,
    };

    struct Entry
    {
        Ref<Collider> collider;
        uint64_t serial = 0;
        uint64_t joinStep = 0; // pending colliders join at the first step with this index
    };
    // A collider taking part in the current step: what the pair tests read,
    // kept to 32 bytes so a crowd's worth stays in cache while the grid hands
    // out pairs in no particular order. Boxes keep their full shape in boxes_.
    struct Hot
    {
        glm::vec3 center;
        float radius;      // spheres
        const void* owner; // the body, else the object: colliders of one owner never meet
        int32_t box;       // index into boxes_, or -1 for a sphere
        int32_t bodySlot;  // index into bodies_ for colliders of a solid body, else -1
    };
    // The rest of what the step knows of a collider taking part.
    struct Part
    {
        Aabb bounds;
        Collider* collider; // checked live this step; memory lasts to the end of the frame
        const SceneObject* object;
        uint32_t entry; // index into colliders_, whose Ref is re-checked before callbacks
        // The object's components when the step gathered it, and whether any of
        // them has trigger hooks: deliveries skip silent objects without
        // touching them, and components added during the step wait for the next.
        uint32_t componentCount;
        bool listens;
        bool parented; // its object has a parent
        uint64_t serial;
        uint32_t epoch;
        Role role;
        RigidBody* body; // the live, enabled body it belongs to, if any
        bool bodySolid;  // that body's `solid` when the list was made
    };
    struct BodyState
    {
        RigidBody* body;
        glm::vec3 push;
    };
    struct IndexPair
    {
        uint32_t a;
        uint32_t b;
    };
    // An overlap as remembered between steps: by serials (part indices change).
    struct PairRecord
    {
        uint64_t serialA;
        uint64_t serialB;
        uint32_t epochA;
        uint32_t epochB;
    };
    struct Event
    {
        uint32_t a;
        uint32_t b;
        uint32_t epochA;
        uint32_t epochB;
        EventKind kind;
    };

    void Register(Collider& collider);
    void Register(RigidBody& body);
    RigidBody* BodyAbove(Collider& collider) const;
    void QueueMove(RigidBody& body);
    void NoteColliderStopped() { ++colliderStops_; }
    void NoteColliderStarted() { ++colliderStarts_; }
    void NoteBodySwitched() { ++bodySwitches_; }

    void ReadMeetMasks();
    bool LayersMeet(uint32_t i, uint32_t j) const { return (layers_[i].meets & layers_[j].own) != 0; }
    // A part's broadphase group: its layer, and whether it can start a pair
    // (walls meet walls never). Two groups meet when their layers do and at
    // least one of them starts pairs.
    uint8_t SweepGroup(size_t part, bool startsPairs) const
    {
        return static_cast<uint8_t>(2 * std::countr_zero(layers_[part].own) + (startsPairs ? 1 : 0));
    }
    auto GroupsMeet() const
    {
        return [this](uint8_t g, uint8_t h)
        { return ((g | h) & 1) != 0 && ((meetMasks_[g >> 1] >> (h >> 1)) & 1u) != 0; };
    }
    // True when a collider joined.
    bool AdmitPending();
    void ApplyMoves();
    // Keeps the last step's part list when nothing that decides it changed,
    // else makes it again.
    void GatherParts(bool joined);
    bool RefreshKeptParts();
    void RegatherParts();
    void FindCandidates();
    // Sorts the sweep's solid contacts into the grid's walk order where the order matters.
    void PutContactsInWalkOrder();
    void ResolveSolids();
    void FindTriggerPairs();
    void CompareWithLastStep();
    void Dispatch();
    void Deliver(const Event& event, bool toA, HookGuard& guard);
    int64_t FindPart(uint64_t serial) const;
    void Place(size_t index, const WorldShape& shape, const Aabb& bounds);
    WorldShape ShapeOf(const Hot& hot) const
    {
        return hot.box < 0 ? WorldShape::Sphere(hot.center, hot.radius)
                           : boxes_[static_cast<size_t>(hot.box)];
    }
    static GridBox FlatBox(const Aabb& bounds)
    {
        return {bounds.min.x, bounds.min.z, bounds.max.x, bounds.max.z};
    }

    World& world_;
    PhysicsSettings settings_;
    uint64_t nextSerial_ = 1;
    uint64_t stepIndex_ = 0;
    bool stepping_ = false;
    // Counts colliders that stopped taking part (disabled, deactivated,
    // destroyed). While it holds still during a dispatch, every collider of the
    // step is known good and the per-call checks can be skipped.
    uint64_t colliderStops_ = 0;
    uint64_t stopsAtDispatch_ = 0;
    // Bodies made so far: a new one may be nearer to a collider than the body
    // it was found to belong to.
    uint64_t bodiesMade_ = 0;
    uint64_t colliderStarts_ = 0; // colliders enabled (OnEnabled)
    uint64_t bodySwitches_ = 0;   // bodies enabled or disabled

    // What the part list depends on besides the colliders' own fields: the
    // tree (objects made, destroyed, reparented, (de)activated, components
    // added or removed), colliders and bodies switched on or off, bodies made.
    // While all of it reads the same, the list is kept from step to step and
    // only its places, layers and per-step flags are read again.
    struct PartsKey
    {
        uint64_t tree = 0;
        uint64_t stops = 0;
        uint64_t starts = 0;
        uint64_t bodySwitches = 0;
        uint64_t bodiesMade = 0;
        friend bool operator==(const PartsKey&, const PartsKey&) = default;
    };
    PartsKey partsKey_;
    // False after a step that skipped a collider whose place was not a number:
    // it may become one, so the list is made again every step until then.
    bool partsKept_ = false;

    // How far bodies' boxes are grown for the one grid walk of a step, and
    // what this step grew and moved; see FindCandidates.
    static constexpr float kMinMargin = 0.05f;
    static constexpr float kMaxMargin = 0.5f;
    static constexpr uint8_t kTriggerTag = 1;
    static constexpr uint8_t kBodyTag = 2;
    float margin_ = 0.2f;
    float grown_ = 0.0f;
    float moved_ = 0.0f;

    std::vector<Entry> colliders_; // in serial order
    std::vector<Entry> pending_;
    std::vector<Ref<RigidBody>> moveQueue_;

    // Per-step working storage, kept to reuse its capacity.
    std::vector<Part> parts_; // in serial order
    std::vector<Hot> hot_;    // one per part
    std::vector<WorldShape> boxes_;
    std::vector<BodyState> bodies_;
    std::vector<const Transform*> pushedTransforms_;
    std::vector<Role> roles_; // one per part, apart so pair filtering reads a byte
    // One per part: its object's layer as a bit, and the layers it meets.
    struct LayerBits
    {
        uint32_t own;
        uint32_t meets;
    };
    std::vector<LayerBits> layers_;
    uint32_t meetMasks_[32] = {};
    struct SolidContact
    {
        SpatialHashGrid::WalkKey key;
        IndexPair pair;
    };
    AxisSweep sweep_;
    SpatialHashGrid grid_;
    std::vector<SolidContact> solidFound_;
    std::vector<uint8_t> contactsOf_; // per body slot, up to two
    std::vector<IndexPair> solidPairs_;        // contacts, the body first
    std::vector<IndexPair> triggerCandidates_; // grid pairs with a trigger, before the exact test
    std::vector<IndexPair> foundPairs_;
    std::vector<IndexPair> triggerPairs_; // sorted by (a, b), a < b
    std::vector<uint32_t> pairStarts_;
    std::vector<PairRecord> previous_;
    std::vector<PairRecord> current_;
    std::vector<Event> events_;
};

} // namespace engine
