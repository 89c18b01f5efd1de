// One physics step of a crowd on the ground plane, ours against Bullet's
// collision world on the same workload, at 100, 1,000 and 10,000 colliders;
// and ours alone on a field laid out like a match's (PhysicsStepMatchField).
//
// Workload: 10% large trigger spheres (radius 3, attack and pick-up ranges),
// 90% small solid bodies (radius 0.5, heroes and enemies), spread at one
// collider per 12 m^2 whatever the count, every collider walking a seeded
// random step of up to 0.1 m per axis each physics step (reflected at the edges) (bodies through
// RigidBody::MoveTo, ranges by transform writes, as tweens and parenting do).
//
// Ours: world.StepWith(0.02) — a whole frame with one physics step: moves,
// solid push-out, trigger overlaps and callbacks (each range counts its
// enters and exits). Bullet: the same moves written into btCollisionObjects,
// then btCollisionWorld::performDiscreteCollisionDetection over a
// btDbvtBroadphase (AABB update, pair cache, narrowphase manifolds).
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/World.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr float kAreaPerCollider = 12.0f;
constexpr float kSmallRadius = 0.5f;
constexpr float kLargeRadius = 3.0f;
constexpr float kWalkStep = 0.1f;

// The scene's square at one collider per kAreaPerCollider, where each collider starts,
// and the random walk both contenders replay draw for draw.
struct Crowd
{
    float side = 0.0f;
    std::vector<glm::vec3> start;
    std::vector<bool> trigger;

    explicit Crowd(int count)
    {
        side = std::sqrt(kAreaPerCollider * static_cast<float>(count));
        std::mt19937 random(20240611u + static_cast<unsigned>(count));
        std::uniform_real_distribution<float> place(0.0f, side);
        for (int i = 0; i < count; ++i)
        {
            start.emplace_back(place(random), 0.0f, place(random));
            trigger.push_back(i % 10 == 0);
        }
    }
};

// A cheap seeded generator so drawing the walk costs next to nothing in the timed loop.
class Walk
{
  public:
    explicit Walk(float side) : side_(side) {}

    // One step of up to kWalkStep per axis, reflected at the edges so the
    // density stays even however long the benchmark runs.
    glm::vec3 Next(glm::vec3 p) { return {Reflect(p.x + Draw()), p.y, Reflect(p.z + Draw())}; }

  private:
    float Draw()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return (static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f) * 2.0f - 1.0f) * kWalkStep;
    }
    float Reflect(float v) const
    {
        if (v < 0.0f)
        {
            v = -v;
        }
        if (v > side_)
        {
            v = 2.0f * side_ - v;
        }
        return std::clamp(v, 0.0f, side_);
    }

    float side_;
    uint32_t state_ = 2463534242u;
};

struct RangeCounter : engine::Component
{
    int64_t* inside = nullptr;
    void OnTriggerEnter(engine::Collider&) override { ++*inside; }
    void OnTriggerExit(engine::Collider&) override { --*inside; }
};

void PhysicsStepOurs(benchmark::State& state)
{
    engine::RegisterPhysicsTypes();
    const int count = static_cast<int>(state.range(0));
    const Crowd crowd(count);
    engine::World world;
    world.AddSystem<engine::PhysicsSystem>(world);
    int64_t inside = 0;
    std::vector<engine::Transform*> transforms;
    std::vector<engine::RigidBody*> bodies;
    for (int i = 0; i < count; ++i)
    {
        engine::SceneObject& o = world.CreateObject("C");
        o.GetTransform().SetPosition(crowd.start[static_cast<size_t>(i)]);
        auto& sphere = o.AddComponent<engine::SphereCollider>();
        if (crowd.trigger[static_cast<size_t>(i)])
        {
            sphere.radius = kLargeRadius;
            sphere.isTrigger = true;
            o.AddComponent<RangeCounter>().inside = &inside;
            bodies.push_back(nullptr);
        }
        else
        {
            sphere.radius = kSmallRadius;
            bodies.push_back(&o.AddComponent<engine::RigidBody>());
        }
        transforms.push_back(&o.GetTransform());
    }
    Walk walk(crowd.side);
    auto step = [&]
    {
        for (size_t i = 0; i < transforms.size(); ++i)
        {
            const glm::vec3 next = walk.Next(transforms[i]->LocalPosition());
            if (bodies[i])
            {
                bodies[i]->MoveTo(next);
            }
            else
            {
                transforms[i]->SetLocalPosition(next);
            }
        }
        world.StepWith(0.02);
    };
    for (int warm = 0; warm < 10; ++warm)
    {
        step();
    }
    for (auto _ : state)
    {
        step();
        benchmark::DoNotOptimize(inside);
    }
    state.counters["insideRanges"] = static_cast<double>(inside);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(PhysicsStepOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void PhysicsStepBullet(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const Crowd crowd(count);
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher(&configuration);
    btDbvtBroadphase broadphase;
    btCollisionWorld world(&dispatcher, &broadphase, &configuration);
    btSphereShape small(kSmallRadius);
    btSphereShape large(kLargeRadius);
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<glm::vec3> positions = crowd.start;
    for (int i = 0; i < count; ++i)
    {
        auto object = std::make_unique<btCollisionObject>();
        const bool trigger = crowd.trigger[static_cast<size_t>(i)];
        object->setCollisionShape(trigger ? &large : &small);
        if (trigger)
        {
            object->setCollisionFlags(object->getCollisionFlags() |
                                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        const glm::vec3 p = positions[static_cast<size_t>(i)];
        object->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        world.addCollisionObject(object.get());
        objects.push_back(std::move(object));
    }
    Walk walk(crowd.side);
    int64_t touching = 0;
    auto step = [&]
    {
        for (size_t i = 0; i < objects.size(); ++i)
        {
            positions[i] = walk.Next(positions[i]);
            objects[i]->getWorldTransform().setOrigin(
                btVector3(positions[i].x, positions[i].y, positions[i].z));
        }
        world.performDiscreteCollisionDetection();
        touching = 0;
        for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
        {
            touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
        }
    };
    for (int warm = 0; warm < 10; ++warm)
    {
        step();
    }
    for (auto _ : state)
    {
        step();
        benchmark::DoNotOptimize(touching);
    }
    state.counters["touchingPairs"] = static_cast<double>(touching);
    state.SetItemsProcessed(state.iterations() * count);
    for (auto& object : objects)
    {
        world.removeCollisionObject(object.get());
    }
}
BENCHMARK(PhysicsStepBullet)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A field like a match's, the arg giving how many characters walk it: a wall
// ring and inner walls (static boxes), pickups (static triggers, one per
// character), and characters built as the game builds them: a body on the
// root, a solid body collider and an attack range on children, and a sense
// range on a layer that meets only the hero's body. One hero, the rest
// enemies; every character walks, most of them slowly, some stand still.
void PhysicsStepMatchField(benchmark::State& state)
{
    engine::RegisterPhysicsTypes();
    constexpr int kSense = 9;
    constexpr int kHeroBody = 10;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("starbadge-physics-bench-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "layers.json") << R"({"layers": {"Default": 0, "EnemySense": 9, "HeroBody": 10},
                                             "meets": {"EnemySense": ["HeroBody"]}})";
    const int characters = static_cast<int>(state.range(0));
    {
        engine::World world(engine::WorldSettings{.assetDir = dir});
        world.AddSystem<engine::PhysicsSystem>(world);
        const float side = 8.0f * std::sqrt(static_cast<float>(characters)) + 20.0f;
        auto wall = [&](glm::vec3 center, glm::vec3 size)
        {
            engine::SceneObject& o = world.CreateObject("Wall");
            o.GetTransform().SetPosition(center);
            o.AddComponent<engine::BoxCollider>().size = size;
        };
        wall({side / 2, 1, 0}, {side, 2, 1});
        wall({side / 2, 1, side}, {side, 2, 1});
        wall({0, 1, side / 2}, {1, 2, side});
        wall({side, 1, side / 2}, {1, 2, side});
        std::mt19937 random(99u + static_cast<unsigned>(characters));
        std::uniform_real_distribution<float> place(2.0f, side - 2.0f);
        for (int i = 0; i < characters / 2 + 4; ++i)
        {
            wall({place(random), 1, place(random)}, {4, 2, 0.5f});
        }
        int64_t inside = 0;
        for (int i = 0; i < characters; ++i)
        {
            engine::SceneObject& pickup = world.CreateObject("Pickup");
            pickup.GetTransform().SetPosition({place(random), 0.5f, place(random)});
            auto& zone = pickup.AddComponent<engine::SphereCollider>();
            zone.radius = 0.75f;
            zone.isTrigger = true;
            pickup.AddComponent<RangeCounter>().inside = &inside;
        }
        std::vector<engine::RigidBody*> bodies;
        std::vector<glm::vec3> heading;
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        for (int i = 0; i < characters; ++i)
        {
            const bool hero = i == 0;
            engine::SceneObject& root = world.CreateObject(hero ? "Hero" : "Enemy");
            root.GetTransform().SetPosition({place(random), 0, place(random)});
            bodies.push_back(&root.AddComponent<engine::RigidBody>());
            engine::SceneObject& body = world.CreateObject("Body", &root.GetTransform());
            body.GetTransform().SetLocalPosition({0, 0.5f, 0});
            body.AddComponent<engine::SphereCollider>().radius = 0.5f;
            if (hero)
            {
                body.SetLayer(kHeroBody);
            }
            engine::SceneObject& range = world.CreateObject("Range", &root.GetTransform());
            auto& reach = range.AddComponent<engine::SphereCollider>();
            reach.radius = hero ? 2.5f : 1.5f;
            reach.isTrigger = true;
            range.AddComponent<RangeCounter>().inside = &inside;
            if (!hero)
            {
                engine::SceneObject& sense = world.CreateObject("Sense", &root.GetTransform());
                sense.SetLayer(kSense);
                auto& view = sense.AddComponent<engine::SphereCollider>();
                view.radius = 8.0f;
                view.isTrigger = true;
                sense.AddComponent<RangeCounter>().inside = &inside;
            }
            // A third stand still, the rest walk at up to 0.06 m a step.
            const float speed = i % 3 == 2 ? 0.0f : 0.06f;
            heading.push_back(glm::normalize(glm::vec3(unit(random), 0, unit(random)) + glm::vec3(1e-3f)) * speed);
        }
        auto step = [&]
        {
            for (size_t i = 0; i < bodies.size(); ++i)
            {
                if (heading[i] == glm::vec3(0.0f))
                {
                    continue;
                }
                engine::Transform& t = bodies[i]->GetTransform();
                glm::vec3 next = t.Position() + heading[i];
                if (next.x < 1.5f || next.x > side - 1.5f || next.z < 1.5f || next.z > side - 1.5f)
                {
                    heading[i] = -heading[i];
                    next = t.Position() + heading[i];
                }
                bodies[i]->MoveTo(next);
            }
            world.StepWith(0.02);
        };
        for (int warm = 0; warm < 10; ++warm)
        {
            step();
        }
        for (auto _ : state)
        {
            step();
            benchmark::DoNotOptimize(inside);
        }
        state.counters["insideRanges"] = static_cast<double>(inside);
        state.counters["colliders"] =
            static_cast<double>(world.GetSystem<engine::PhysicsSystem>()->ColliderCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(PhysicsStepMatchField)->Arg(12)->Arg(120)->Unit(benchmark::kMicrosecond);

} // namespace
