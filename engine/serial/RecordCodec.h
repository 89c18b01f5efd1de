#pragma once
// Plain structs read from and written to JSON objects through a field list that
// is declared once, next to the struct:
//
//   template <> struct engine::RecordFields<WaveConfig>
//   {
//       static const RecordCodec<WaveConfig>& Get()
//       {
//           static const auto codec = RecordCodec<WaveConfig>()
//                                         .Field("Count", &WaveConfig::Count)
//                                         .Field("Delay", &WaveConfig::Delay);
//           return codec;
//       }
//   };
//
// With that, JsonTraits<WaveConfig> exists, so records nest in records, vectors
// and optionals like any other value.
//
// Reading: a key absent from the object keeps the field's current value (the
// struct's default); a context that ReportsDropped() notes that, and each key no
// field reads, as an error. Lenient readers match keys with FindKey, ignore unknown
// keys, and treat null for a field that is not an optional as absent, since old
// progress documents wrote null for "never set". Strict readers match keys
// exactly and report each unknown key at the object's path as
// `unknown field "foo"`, with a hint when only the letter case is off; null there
// is a type error like any other.
// Writing: an object with every field, in declared order.
//
// A record may name one text field as its identity (.IdField("Id", &Hero::Id)). An
// element of a list of such records whose identity is absent, null, not a text or
// empty cannot stand for anything, so the list leaves it out (with an error at its
// path) rather than keep a nameless default record that would be written back. So
// is an element whose identity an earlier element of the list has: the first one
// is the record of that identity.
//
// A field may bring its own codec, e.g. a date-time stored as text:
//   .Field("SavedAt", &Progress::SavedAt, ReadDateTime, WriteDateTime)
// with bool(const nlohmann::json&, T&, ReadContext&) and void(nlohmann::ordered_json&, const T&).
// A custom reader also sees null, in either mode, and decides what it means.
#include "engine/serial/FindKey.h"
#include "engine/serial/JsonTraits.h"
#include "engine/serial/ReadContext.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <concepts>
#include <functional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace engine
{

template <class R> class RecordCodec;

// Specialise with `static const RecordCodec<R>& Get();` to make R a record.
template <class R> struct RecordFields;

template <class R>
concept JsonRecord = requires
{
    {
        RecordFields<R>::Get()
        } -> std::same_as<const RecordCodec<R>&>;
};

template <class R> class RecordCodec
{
  public:
    template <class T, class Owner>
    requires std::is_base_of_v<Owner, R> RecordCodec& Field(std::string name, T Owner::*member) &
    {
        static_assert(JsonSerializable<T>, "the field's type has no JsonTraits; give it a custom codec");
        Entry entry;
        entry.name = std::move(name);
        entry.seesNull = detail::kIsJsonOptional<T>;
        entry.optional = detail::kIsJsonOptional<T>;
        entry.read = [member](const nlohmann::json& json, R& record, ReadContext& context)
        { return JsonTraits<T>::Read(json, record.*member, context); };
        entry.write = [member](nlohmann::ordered_json& out, const R& record)
        { JsonTraits<T>::Write(out, record.*member); };
        return Add(std::move(entry));
    }

    template <class T, class Owner, class ReadFn, class WriteFn>
    requires std::is_base_of_v<Owner, R> RecordCodec& Field(std::string name, T Owner::*member, ReadFn read,
                                                            WriteFn write) &
    {
        static_assert(std::is_invocable_r_v<bool, const ReadFn&, const nlohmann::json&, T&, ReadContext&>,
                      "a field reader is bool(const nlohmann::json&, T&, ReadContext&)");
        static_assert(std::is_invocable_v<const WriteFn&, nlohmann::ordered_json&, const T&>,
                      "a field writer is void(nlohmann::ordered_json&, const T&)");
        Entry entry;
        entry.name = std::move(name);
        entry.seesNull = true;
        entry.optional = detail::kIsJsonOptional<T>;
        entry.read =
            [member, read = std::move(read)](const nlohmann::json& json, R& record, ReadContext& context)
        { return static_cast<bool>(read(json, record.*member, context)); };
        entry.write = [member, write = std::move(write)](nlohmann::ordered_json& out, const R& record)
        { write(out, record.*member); };
        return Add(std::move(entry));
    }

    // A field like any other text field, which also identifies the record in lists (see above).
    template <class Owner>
    requires std::is_base_of_v<Owner, R> RecordCodec& IdField(std::string name, std::string Owner::*member) &
    {
        assert(identity_.empty() && "a record has one identity field");
        identity_ = name;
        return Field(std::move(name), member);
    }

    // The same on a temporary, so a codec can be built in one expression.
    template <class... Args> RecordCodec&& Field(Args&&... args) &&
    {
        Field(std::forward<Args>(args)...);
        return std::move(*this);
    }
    template <class... Args> RecordCodec&& IdField(Args&&... args) &&
    {
        IdField(std::forward<Args>(args)...);
        return std::move(*this);
    }

    // One element of a list: `keep` turns false for an element that is no object, has no identity or
    // one in `seen` (the identities of the elements kept before it); such an element is not read.
    bool ReadListElement(const nlohmann::json& json, R& record, ReadContext& context, bool& keep,
                         std::unordered_set<std::string>& seen) const
    {
        keep = false;
        if (!json.is_object())
        {
            context.Fail("expected an object; the element is left out");
            return false;
        }
        if (!identity_.empty())
        {
            const KeyMatch match = FindKeyMatch(json, identity_, context.Mode());
            if (!match || match.value->is_null())
            {
                context.Fail("no \"" + identity_ + "\"; the element is left out");
                return false;
            }
            auto scope = context.Enter(match.key);
            if (!match.value->is_string())
            {
                context.Fail("expected a text; the element is left out");
                return false;
            }
            const std::string& identity = match.value->get_ref<const std::string&>();
            if (identity.empty())
            {
                context.Fail("an empty text; the element is left out");
                return false;
            }
            if (!seen.insert(identity).second)
            {
                context.Fail("\"" + identity + "\" is an earlier element's too; the element is left out");
                return false;
            }
        }
        keep = true;
        return Read(json, record, context);
    }

    bool Read(const nlohmann::json& json, R& record, ReadContext& context) const
    {
        if (!json.is_object())
        {
            context.Fail("expected an object");
            return false;
        }
        bool ok = true;
        if (context.Strict())
        {
            ok = ReportUnknownKeys(json, context);
        }
        const bool reportDropped = !context.Strict() && context.ReportsDropped();
        std::unordered_set<std::string_view> readKeys;
        for (const Entry& field : fields_)
        {
            const KeyMatch match = FindKeyMatch(json, field.name, context.Mode());
            if (!match)
            {
                if (reportDropped && !field.optional)
                {
                    context.Fail("no \"" + field.name + "\"; read as its default");
                    ok = false;
                }
                continue;
            }
            if (reportDropped)
            {
                readKeys.insert(match.key);
            }
            if (match.value->is_null() && !context.Strict() && !field.seesNull)
            {
                continue;
            }
            // The path names the key as the document spells it.
            auto scope = context.Enter(match.key);
            ok = field.read(*match.value, record, context) && ok;
        }
        if (reportDropped)
        {
            for (const auto& item : json.items())
            {
                if (!readKeys.contains(item.key()))
                {
                    context.Fail("the key \"" + item.key() + "\" is not one this record has; it is dropped");
                    ok = false;
                }
            }
        }
        return ok;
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

    std::size_t FieldCount() const { return fields_.size(); }

  private:
    struct Entry
    {
        std::string name;
        bool seesNull = false;
        bool optional = false; // absent reads as "never set", which loses nothing
        std::function<bool(const nlohmann::json&, R&, ReadContext&)> read;
        std::function<void(nlohmann::ordered_json&, const R&)> write;
    };

    RecordCodec& Add(Entry entry)
    {
        assert(FindField(entry.name) == nullptr && "a record declares the same field twice");
        fields_.push_back(std::move(entry));
        return *this;
    }

    const Entry* FindField(std::string_view name) const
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

    bool ReportUnknownKeys(const nlohmann::json& json, ReadContext& context) const
    {
        bool ok = true;
        for (const auto& member : json.items())
        {
            const std::string& key = member.key();
            if (FindField(key) != nullptr)
            {
                continue;
            }
            std::string message = "unknown field \"" + key + "\"";
            for (const Entry& field : fields_)
            {
                if (EqualsIgnoringAsciiCase(field.name, key))
                {
                    message += " (did you mean \"" + field.name + "\"?)";
                    break;
                }
            }
            context.Fail(std::move(message));
            ok = false;
        }
        return ok;
    }

    std::vector<Entry> fields_;
    std::string identity_;
};

template <JsonRecord R> struct JsonTraits<R>
{
    static bool Read(const nlohmann::json& json, R& value, ReadContext& context)
    {
        return RecordFields<R>::Get().Read(json, value, context);
    }

    static bool ReadListElement(const nlohmann::json& json, R& value, ReadContext& context, bool& keep,
                                std::unordered_set<std::string>& seen)
    {
        return RecordFields<R>::Get().ReadListElement(json, value, context, keep, seen);
    }

    static void Write(nlohmann::ordered_json& out, const R& value)
    {
        RecordFields<R>::Get().Write(out, value);
    }
};

} // namespace engine
