/*
 * Recorder puts its label in front of each hook's name and appends the result to the single list
 * that Journal() returns, so notes from several objects stand in the order the calls came.
 * RegisterTypes binds both classes and their fields to names in the global registry, which has to
 * happen before a scene that uses those names is loaded. The list lives as long as the process, so
 * entries stay until a test clears them.
 */
#pragma once
// Small components the scene tests share: one that writes each hook it gets
// into a journal, and one with a field of each kind the loader reads.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

#include <string>
#include <vector>

namespace scenetest
{

// Being inline, the function has one static list for the whole program, even when several test
// sources include this header.
inline std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public engine::Component
{
public:
    std::string label = "r";
    void OnCreated() override { Note("created"); }
    void OnEnabled() override { Note("enabled"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnDisabled() override { Note("disabled"); }
    void OnDestroyed() override { Note("destroyed"); }

    // With the default label a created hook adds "r:created"; a label set in a file replaces the
    // "r".
    void Note(const std::string& what) { Journal().push_back(label + ":" + what); }
};

enum class Kind
{
    Melee,
    Bow,
    Staff
};

class Sample : public engine::Component
{
public:
    int count = 0;
    float radius = 1.0f;
    bool flag = false;
    std::string text;
    glm::vec3 offset{0.0f};
    Kind kind = Kind::Melee;
    std::vector<int> numbers;
    engine::Ref<engine::SceneObject> other;
    engine::Ref<Recorder> recorder;
    engine::Ref<engine::Transform> point;
    std::vector<engine::Ref<engine::Transform>> points;
    engine::TemplateRef<engine::SceneObject> spawn;

    // What the created hook saw: every field and reference is already set by then.
    bool sawOtherAtCreation = false;
    void OnCreated() override { sawOtherAtCreation = other.IsAlive(); }
};

// Defined below the EnumNames specialization, because registering the kind field needs the names
// of Kind, and a specialization must be declared before its first use.
void RegisterTypes();

} // namespace scenetest

template <> struct engine::EnumNames<scenetest::Kind>
{
    static constexpr std::array<std::pair<scenetest::Kind, std::string_view>, 3> values{{
        {scenetest::Kind::Melee, "Melee"},
        {scenetest::Kind::Bow, "Bow"},
        {scenetest::Kind::Staff, "Staff"},
    }};
};

inline void scenetest::RegisterTypes()
{
    auto& registry = engine::TypeRegistry::Global();
    registry.Component<Recorder>("TestRecorder").Field("label", &Recorder::label);
    registry.Component<Sample>("TestSample")
        .Field("count", &Sample::count)
        .Field("radius", &Sample::radius)
        .Field("flag", &Sample::flag)
        .Field("text", &Sample::text)
        .Field("offset", &Sample::offset)
        .Field("kind", &Sample::kind)
        .Field("numbers", &Sample::numbers)
        .Field("other", &Sample::other)
        .Field("recorder", &Sample::recorder)
        .Field("point", &Sample::point)
        .Field("points", &Sample::points)
        .Field("spawn", &Sample::spawn);
}
