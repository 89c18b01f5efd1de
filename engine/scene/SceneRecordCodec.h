#pragma once
// Plain records kept in component fields (a drop table's entries, a spawner's
// waves) whose own fields may be references as well as values. Declared once,
// next to the record:
//
//   template <> struct engine::SceneRecordFields<WaveConfig>
//   {
//       static const SceneRecordCodec<WaveConfig>& Get()
//       {
//           static const auto codec = SceneRecordCodec<WaveConfig>("WaveConfig")
//                                         .Field("Creatures", &WaveConfig::Creatures)
//                                         .Field("Probability", &WaveConfig::Probability);
//           return codec;
//       }
//   };
//
// With that, FieldTraits<WaveConfig> exists, so such a record can be a
// component field, an element of a list field or a field of another record.
// Each of its fields goes through FieldTraits like a component's own: an
// object reference inside a record is resolved once the whole file is built,
// and a template's copy points it at the copy's own parts. A record that
// holds only values may use RecordCodec instead; this one is for files read
// with a LoadContext (scenes, templates, data assets, controller files).
//
// Reading is strict, as for every designer file: keys match exactly, an
// unknown key is an error naming the record type, a key left out keeps the
// field's default, and null is an error unless the field is a reference.
// A record is read in place, never into a temporary and moved: a deferred
// object reference holds the address of the field it will fill.
// Writing (scene dumps): an object with every field, in declared order.
#include "engine/scene/FieldTraits.h"
#include "engine/scene/LoadContext.h"
#include "engine/serial/FindKey.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <concepts>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{

template <class R> class SceneRecordCodec;

// Specialise with `static const SceneRecordCodec<R>& Get();` to make R a scene record.
template <class R> struct SceneRecordFields;

template <class R>
concept SceneRecord = requires
{
    {
        SceneRecordFields<R>::Get()
        } -> std::same_as<const SceneRecordCodec<R>&>;
};

template <class R> class SceneRecordCodec
{
public:
    // `typeName` is how errors name the record.
    explicit SceneRecordCodec(std::string typeName) : typeName_(std::move(typeName)) {}

    template <class T, class Owner>
    requires std::is_base_of_v<Owner, R> SceneRecordCodec& Field(std::string name, T Owner::*member) &
    {
        Entry entry;
        entry.name = std::move(name);
        entry.read = [member](const nlohmann::json& json, R& record, LoadContext& context) {
            FieldTraits<T>::Read(json, record.*member, context);
        };
        entry.remap = [member](R& record, const CloneMap& map) { FieldTraits<T>::Remap(record.*member, map); };
        entry.write = [member](nlohmann::ordered_json& out, const R& record) {
            FieldTraits<T>::Write(out, record.*member);
        };
        assert(FindEntry(entry.name) == nullptr && "a record declares the same field twice");
        fields_.push_back(std::move(entry));
        return *this;
    }

    // The same on a temporary, so a codec can be built in one expression.
    template <class... Args> SceneRecordCodec&& Field(Args&&... args) &&
    {
        Field(std::forward<Args>(args)...);
        return std::move(*this);
    }

    void Read(const nlohmann::json& json, R& record, LoadContext& context) const
    {
        ReadContext& read = context.Json();
        if (!json.is_object())
        {
            read.Fail("expected an object (a " + typeName_ + ")");
            return;
        }
        for (const auto& member : json.items())
        {
            auto scope = read.Enter(member.key());
            const Entry* field = FindEntry(member.key());
            if (!field)
            {
                read.Fail(UnknownKeyMessage(member.key()));
                continue;
            }
            field->read(member.value(), record, context);
        }
    }

    void Remap(R& record, const CloneMap& map) const
    {
        for (const Entry& field : fields_)
        {
            field.remap(record, map);
        }
    }

    void Write(nlohmann::ordered_json& out, const R& record) const
    {
        out = nlohmann::ordered_json::object();
        for (const Entry& field : fields_)
        {
            nlohmann::ordered_json value;
            field.write(value, record);
            out.emplace(field.name, std::move(value));
        }
    }

private:
    struct Entry
    {
        std::string name;
        std::function<void(const nlohmann::json&, R&, LoadContext&)> read;
        std::function<void(R&, const CloneMap&)> remap;
        std::function<void(nlohmann::ordered_json&, const R&)> write;
    };

    const Entry* FindEntry(std::string_view name) const
    {
        for (const Entry& field : fields_)
        {
            if (field.name == name)
            {
                return &field;
            }
        }
        return nullptr;
    }

    std::string UnknownKeyMessage(const std::string& key) const
    {
        std::string message = "unknown field \"" + key + "\" of " + typeName_;
        for (const Entry& field : fields_)
        {
            if (EqualsIgnoringAsciiCase(field.name, key))
            {
                message += " (did you mean \"" + field.name + "\"?)";
                break;
            }
        }
        return message;
    }

    std::string typeName_;
    std::vector<Entry> fields_;
};

template <SceneRecord R> struct FieldTraits<R>
{
    static void Read(const nlohmann::json& json, R& value, LoadContext& context)
    {
        SceneRecordFields<R>::Get().Read(json, value, context);
    }
    static void Remap(R& value, const CloneMap& map) { SceneRecordFields<R>::Get().Remap(value, map); }
    static void Write(nlohmann::ordered_json& out, const R& value) { SceneRecordFields<R>::Get().Write(out, value); }
};

} // namespace engine
