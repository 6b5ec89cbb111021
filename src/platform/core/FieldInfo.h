#pragma once
// Declared data fields, the part every component header sees: what a field is
// (its name, its kind, its offset, its accessors and its range), the builder
// that declares the fields of a type, LW_FIELD, LW_ENUM and TemplateRef. How
// each kind of value is read and written (and so the JSON library itself) is
// in FieldTraits.h, which only the files that declare fields include: the
// declare() bodies live in the components' .cpp files.
//
// Supported kinds: bool, integers, float, double, text, enums declared with
// LW_ENUM, glm vectors, quaternions (as Euler degrees), colours, std::vector
// of any kind, plain structs with a static declare(), object references
// (ObjectRef), component references (Ref<T>) and template references
// (TemplateRef).
#include "platform/core/Object.h"
#include "platform/math/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lw {

using Json = nlohmann::json;
class Template;
class Content;

// A reference to a template (an object tree stored under content/templates).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(const Template* t) : template_(t) {}
    const Template* get() const { return template_; }
    explicit operator bool() const { return template_ != nullptr; }
    const std::string& name() const;

private:
    const Template* template_ = nullptr;
};

// What field readers need from the loader: reference resolution and a place
// for the error message.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    // Resolves an object path within the scene (or template) being loaded.
    virtual Object* resolveObject(std::string_view path) = 0;
    // Resolves (and checks) a template by name; null with *error set on failure.
    virtual const Template* resolveTemplate(std::string_view name, std::string* error) = 0;

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }
    std::string error;
    std::string subPath; // "[2].kind" inside arrays and structs, for messages
};

class DumpContext {
public:
    virtual ~DumpContext() = default;
    virtual std::string pathOf(const Object* o) const = 0;
};

// One declared field. The accessors are plain function pointers shared by
// every field of one kind, reached through the field's offset in its owner:
// the browser download pays for one reader and one writer per kind, not for a
// callable object (and its run-time type name) per field.
struct FieldInfo {
    using LoadFn = bool (*)(void* field, const Json& value, FieldContext& ctx);
    using SaveFn = Json (*)(const void* field, const DumpContext& ctx);

    std::string name;
    std::string kind; // human-readable kind for messages and docs
    std::ptrdiff_t offset = 0; // of the field from the start of its owner
    LoadFn loadField = nullptr;
    SaveFn saveField = nullptr;
    // The values the game can use, for numbers (and each number of a vector
    // or an array): data outside is refused when it is read, never clamped.
    bool hasRange = false;
    double min = 0;
    double max = 0;

    // owner: the object that holds the field, as its most-derived type. A
    // value outside the field's range fails before anything is stored.
    bool load(void* owner, const Json& value, FieldContext& ctx) const;
    Json save(const void* owner, const DumpContext& ctx) const;
};

// ---- enums ------------------------------------------------------------------
namespace detail {
std::vector<std::string> splitEnumNames(const char* list);
std::string joinNames(const std::vector<std::string>& names);
} // namespace detail

// Declares an enum class with values 0..n-1 and its names for scene data:
//   LW_ENUM(CarState, flying, normal, gotHit, boost, animating);
#define LW_ENUM(Enum, ...)                                                                   \
    enum class Enum { __VA_ARGS__ };                                                         \
    inline const std::vector<std::string>& lwEnumNames(Enum*) {                              \
        static const std::vector<std::string> names = ::lw::detail::splitEnumNames(#__VA_ARGS__); \
        return names;                                                                        \
    }

template <class E>
concept DeclaredEnum = std::is_enum_v<E> && requires(E* e) {
    { lwEnumNames(e) } -> std::same_as<const std::vector<std::string>&>;
};

template <class E>
    requires DeclaredEnum<E>
const std::string& enumName(E value) {
    static const std::string unknown = "?";
    const auto& names = lwEnumNames(static_cast<E*>(nullptr));
    const auto i = size_t(value);
    return i < names.size() ? names[i] : unknown;
}

// ---- declaring field lists (components and plain structs) ---------------------
// How a kind is read and written: specialised in FieldTraits.h (and for a few
// kinds of the engine beside their type).
template <class V, class = void>
struct FieldTraits;

namespace detail {
// What every field of one kind shares (FieldTraits.h makes one per kind).
struct FieldOps;
void setRange(std::vector<FieldInfo>& fields, double min, double max);
} // namespace detail

template <class T>
class FieldListBuilder {
public:
    using Owner = T;
    explicit FieldListBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}

    // A field that is a member of T or of one of its bases. Defined in
    // FieldTraits.h, which the file holding the declare() body includes.
    template <class C, class V>
        requires std::is_base_of_v<C, T>
    FieldListBuilder& field(const char* name, V C::*member);

    // The range of the field declared just before: numbers from min to max,
    // both included.
    FieldListBuilder& range(double min, double max) {
        detail::setRange(fields_, min, max);
        return *this;
    }

private:
    std::vector<FieldInfo>& fields_;
};

template <class S>
using StructBuilder = FieldListBuilder<S>;

} // namespace lw

// A field declared by its member's name, written once:
//   LW_FIELD(t, speed).range(0, 200);   for   t.field("speed", &Spinner::speed).range(0, 200);
#define LW_FIELD(builder, member) \
    (builder).field(#member, &::std::remove_reference_t<decltype(builder)>::Owner::member)
// The same for a member named through a given class (a base's fields declared
// in a template shared by the types derived from it):
//   LW_FIELD_OF(t, Collider, center);
#define LW_FIELD_OF(builder, Class, member) (builder).field(#member, &Class::member)
