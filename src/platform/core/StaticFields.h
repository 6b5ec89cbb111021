#pragma once
// Process-wide fields of the game (its progress record, the static references
// components keep to themselves) declared by name, so the dump can show them
// and the headless runner can set them before a run:
//
//   LW_STATIC_FIELD(StaticVariables, selectedTheme);     // in a .cpp
//   LW_STATIC_FIELD(GameManager, _manager);              // a component pointer: dumped as its path
#include "platform/core/FieldTraits.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Component;

// A raw pointer to a component kept in a static field: dumped as the path of
// its object, or null. It cannot be set from outside.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldTraits<T*> {
    static std::string kind() { return "component reference"; }
    static bool load(T*&, const Json&, FieldContext& ctx) { return ctx.fail("a static reference cannot be set"); }
    static Json save(T* const& v, const DumpContext& ctx) {
        return v ? Json(ctx.pathOf(&static_cast<const Component*>(v)->object())) : Json(nullptr);
    }
};

struct StaticFieldInfo {
    std::string owner; // class name
    std::string name;  // field name
    std::string kind;
    void* field = nullptr;
    FieldInfo::LoadFn loadField = nullptr; // shared by all fields of one kind
    FieldInfo::SaveFn saveField = nullptr;

    bool load(const Json& value, FieldContext& ctx) const { return loadField(field, value, ctx); }
    Json save(const DumpContext& ctx) const { return saveField(field, ctx); }
};

class StaticFields {
public:
    static std::vector<StaticFieldInfo>& all();

    template <class V>
    static bool add(const char* owner, const char* name, V* field) {
        static_assert(FieldKind<V>, "LW_STATIC_FIELD: unsupported field kind");
        return addField(owner, name, detail::fieldOps<V>, field);
    }
    // The part of add() that does not depend on the field's kind, out of line.
    static bool addField(const char* owner, const char* name, const detail::FieldOps& ops, void* field);

    // A range check the owner of a field declares: after set() assigned the
    // field, a non-empty answer (what the range is) refuses the value and the
    // field gets its old value back. One check per field; a later one replaces it.
    using Check = std::string (*)();
    static bool addCheck(const char* owner, const char* name, Check check);

    // "Owner.field=value" or "field=value" (when only one owner has that field).
    // The value is JSON (numbers, true/false, "quoted text") or, failing that,
    // plain text. False and *error on an unknown field, a wrong value or one
    // its check refuses.
    static bool set(std::string_view assignment, std::string* error);
    // What set() makes of a value where no JSON text parser is linked (the
    // page): true, false, null, a JSON number, a "quoted text" of printable ASCII without escapes,
    // each to what the parser gives it; nothing for anything else.
    static std::optional<Json> plainValue(std::string_view text);
    // {"Owner": {"field": value, ...}, ...}
    static Json dump();
    // Puts back every field that can be set from a dump() taken earlier, so
    // several runs in one process can each start from the same state.
    static void restore(const Json& snapshot);
};

} // namespace lw

#define LW_STATIC_FIELD(Owner, field)                                                          \
    static const bool lwStatic_##Owner##_##field [[maybe_unused]] =                            \
        ::lw::StaticFields::add(#Owner, #field, &Owner::field)
