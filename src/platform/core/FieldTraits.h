#pragma once
// How each kind of declared field is read from scene data and written to the
// dump (see FieldInfo.h for what a field is). The files that hold declare()
// bodies include this header; component headers need only FieldInfo.h.
#include "platform/core/FieldInfo.h"
#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <limits>

namespace lw {

// ---- field kinds --------------------------------------------------------------
// FieldTraits has no general definition: a field of an unsupported kind fails to compile.

template <class V>
concept FieldKind = requires { FieldTraits<V>::kind(); };

// The type-independent halves of the readers and writers below, out of line:
// each kind's own reader is then a call and a store, not a copy of the checks
// and their messages (the browser download pays for every copy).
namespace detail {
// An integer within [min, max]; false (and the message) otherwise.
bool loadInteger(int64_t* out, int64_t min, int64_t max, const Json& j, FieldContext& ctx);
bool loadNumber(double* out, const Json& j, FieldContext& ctx);
// The number j as a float; false (and the message) when a float cannot hold it.
bool toFloat(float* out, const Json& j, FieldContext& ctx);
// The index of the name j gives (or j itself, a number) among names.
bool loadEnumIndex(std::size_t* out, const std::vector<std::string>& names, const Json& j, FieldContext& ctx);
} // namespace detail

template <class V>
    requires std::is_integral_v<V> && (!std::is_same_v<V, bool>)
struct FieldTraits<V> {
    static std::string kind() { return "integer"; }
    static bool load(V& out, const Json& j, FieldContext& ctx) {
        if constexpr (sizeof(V) < sizeof(int64_t) || std::is_signed_v<V>) {
            int64_t i;
            if (!detail::loadInteger(&i, int64_t(std::numeric_limits<V>::min()), int64_t(std::numeric_limits<V>::max()), j,
                                     ctx))
                return false;
            out = V(i);
            return true;
        } else {
            return loadWide(out, j, ctx);
        }
    }
    // Unsigned 64-bit fields, whose top half an int64_t cannot hold.
    static bool loadWide(V& out, const Json& j, FieldContext& ctx) {
        double d;
        if (j.is_number_integer()) {
            const auto i = j.get<int64_t>();
            if (i < int64_t(std::numeric_limits<V>::min()) || (i > 0 && uint64_t(i) > uint64_t(std::numeric_limits<V>::max())))
                return ctx.fail("integer out of range");
            out = V(i);
            return true;
        }
        if (!j.is_number()) return ctx.fail("expected an integer");
        d = j.get<double>();
        if (std::floor(d) != d) return ctx.fail("expected an integer, got " + JsonText::write(j));
        if (d < double(std::numeric_limits<V>::min()) || d > double(std::numeric_limits<V>::max()))
            return ctx.fail("integer out of range");
        out = V(d);
        return true;
    }
    static Json save(const V& v, const DumpContext&) { return v; }
};

template <>
struct FieldTraits<bool> {
    static std::string kind() { return "true or false"; }
    static bool load(bool& out, const Json& j, FieldContext& ctx) {
        if (!j.is_boolean()) return ctx.fail("expected true or false");
        out = j.get<bool>();
        return true;
    }
    static Json save(const bool& v, const DumpContext&) { return v; }
};

template <class V>
    requires std::is_floating_point_v<V>
struct FieldTraits<V> {
    static std::string kind() { return "number"; }
    static bool load(V& out, const Json& j, FieldContext& ctx) {
        double d;
        if (!detail::loadNumber(&d, j, ctx)) return false;
        if constexpr (std::is_same_v<V, float>) {
            return detail::toFloat(&out, j, ctx);
        } else {
            out = V(d);
            return true;
        }
    }
    static Json save(const V& v, const DumpContext&) {
        if (!std::isfinite(v)) return nullptr; // JSON has no infinity; the dump stays valid
        return double(v);
    }
};

template <>
struct FieldTraits<std::string> {
    static std::string kind() { return "text"; }
    static bool load(std::string& out, const Json& j, FieldContext& ctx) {
        if (!j.is_string()) return ctx.fail("expected text");
        out = j.get<std::string>();
        return true;
    }
    static Json save(const std::string& v, const DumpContext&) { return v; }
};

namespace detail {
bool loadFloats(float* out, int n, const Json& j, FieldContext& ctx, const char* what);
Json saveFloats(const float* v, int n);
} // namespace detail

template <int N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static std::string kind() { return "[" + std::to_string(N) + " numbers]"; }
    static bool load(V& out, const Json& j, FieldContext& ctx) {
        return detail::loadFloats(&out[0], N, j, ctx, "numbers");
    }
    static Json save(const V& v, const DumpContext&) { return detail::saveFloats(&v[0], N); }
};

template <>
struct FieldTraits<glm::quat> {
    static std::string kind() { return "[x, y, z] Euler degrees"; }
    static bool load(glm::quat& out, const Json& j, FieldContext& ctx);
    static Json save(const glm::quat& v, const DumpContext&);
};

template <>
struct FieldTraits<Color> {
    static std::string kind() { return "colour [r, g, b(, a)] or \"#rrggbb(aa)\""; }
    static bool load(Color& out, const Json& j, FieldContext& ctx);
    static Json save(const Color& v, const DumpContext&);
};

template <class E>
    requires DeclaredEnum<E>
struct FieldTraits<E> {
    static std::string kind() { return "one of " + detail::joinNames(lwEnumNames(static_cast<E*>(nullptr))); }
    static bool load(E& out, const Json& j, FieldContext& ctx) {
        std::size_t i;
        if (!detail::loadEnumIndex(&i, lwEnumNames(static_cast<E*>(nullptr)), j, ctx)) return false;
        out = E(i);
        return true;
    }
    static Json save(const E& v, const DumpContext&) { return enumName(v); }
};

template <>
struct FieldTraits<ObjectRef> {
    static std::string kind() { return "object path"; }
    static bool load(ObjectRef& out, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string()) return ctx.fail("expected an object path or null");
        const auto path = j.get<std::string>();
        Object* o = ctx.resolveObject(path);
        if (!o) return ctx.fail("unresolved reference \"" + path + "\"");
        out = o;
        return true;
    }
    static Json save(const ObjectRef& v, const DumpContext& ctx) {
        Object* o = v.get();
        return o ? Json(ctx.pathOf(o)) : Json(nullptr);
    }
};

namespace detail {
// The component that pick finds on the object at the path j gives; null for a
// JSON null.
bool loadComponentRef(Component** out, const Json& j, FieldContext& ctx, Component* (*pick)(const Object&));
Json saveComponentRef(const Component* c, const DumpContext& ctx);
template <class T>
Component* pickComponent(const Object& o) {
    return o.get<T>();
}
} // namespace detail

template <class T>
struct FieldTraits<Ref<T>> {
    static std::string kind() { return "object path (with a component)"; }
    static bool load(Ref<T>& out, const Json& j, FieldContext& ctx) {
        Component* c;
        if (!detail::loadComponentRef(&c, j, ctx, &detail::pickComponent<T>)) return false;
        out = static_cast<T*>(c);
        return true;
    }
    static Json save(const Ref<T>& v, const DumpContext& ctx) { return detail::saveComponentRef(v.get(), ctx); }
};

template <>
struct FieldTraits<TemplateRef> {
    static std::string kind() { return "template name"; }
    static bool load(TemplateRef& out, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            out = TemplateRef();
            return true;
        }
        if (!j.is_string()) return ctx.fail("expected a template name or null");
        std::string error;
        const Template* t = ctx.resolveTemplate(j.get<std::string>(), &error);
        if (!t) return ctx.fail(error);
        out = TemplateRef(t);
        return true;
    }
    static Json save(const TemplateRef& v, const DumpContext&) { return v ? Json(v.name()) : Json(nullptr); }
};

namespace detail {
template <class V>
bool loadField(void* field, const Json& j, FieldContext& ctx);
template <class V>
Json saveField(const void* field, const DumpContext& ctx);
// Each item of the array j into items (j.size() of them, stride bytes apart).
bool loadArray(const Json& j, FieldContext& ctx, void* items, std::size_t stride,
               bool (*load)(void* item, const Json& value, FieldContext& ctx));
Json saveArray(const void* items, std::size_t count, std::size_t stride,
               Json (*save)(const void* item, const DumpContext& ctx), const DumpContext& ctx);
} // namespace detail

template <class V>
    requires FieldKind<V>
struct FieldTraits<std::vector<V>> {
    static std::string kind() { return "array of " + FieldTraits<V>::kind(); }
    // (std::vector<bool> keeps its items as bits, with no address for each.)
    static_assert(!std::is_same_v<V, bool>, "a field cannot be a std::vector<bool>");
    static bool load(std::vector<V>& out, const Json& j, FieldContext& ctx) {
        std::vector<V> items(j.is_array() ? j.size() : 0);
        if (!detail::loadArray(j, ctx, items.data(), sizeof(V), &detail::loadField<V>)) return false;
        out = std::move(items);
        return true;
    }
    static Json save(const std::vector<V>& v, const DumpContext& ctx) {
        return detail::saveArray(v.data(), v.size(), sizeof(V), &detail::saveField<V>, ctx);
    }
};

namespace detail {
// The typed ends of FieldInfo's accessors: one pair per field kind.
template <class V>
bool loadField(void* field, const Json& j, FieldContext& ctx) {
    return FieldTraits<V>::load(*static_cast<V*>(field), j, ctx);
}
template <class V>
Json saveField(const void* field, const DumpContext& ctx) {
    return FieldTraits<V>::save(*static_cast<const V*>(field), ctx);
}

// The offset a pointer to a data member stands for. The compilers we build
// with (the Itanium C++ ABI: GCC and Clang, native and WebAssembly) store such
// a pointer as exactly that offset; the conversion to T's member pointer has
// already added the offset of the base that declares the member.
template <class T, class V>
std::ptrdiff_t memberOffset(V T::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "data member pointers are expected to be offsets");
    std::ptrdiff_t offset;
    std::memcpy(&offset, &member, sizeof offset);
    return offset;
}

// What every field of one kind shares, as one constant per kind, so that a
// field's declaration passes one address for all three.
struct FieldOps {
    std::string (*kind)();
    FieldInfo::LoadFn load;
    FieldInfo::SaveFn save;
};
template <class V>
inline constexpr FieldOps fieldOps{&FieldTraits<V>::kind, &loadField<V>, &saveField<V>};

// Out of line, so that each declared field costs its builder one call of four
// constant arguments (names are C strings: a string_view would be made, and
// measured, at every call site).
void addField(std::vector<FieldInfo>& fields, const char* name, const FieldOps& ops, std::ptrdiff_t offset);
} // namespace detail

// ---- declaring field lists (components and plain structs) ---------------------
template <class T>
template <class C, class V>
    requires std::is_base_of_v<C, T>
FieldListBuilder<T>& FieldListBuilder<T>::field(const char* name, V C::*member) {
    static_assert(FieldKind<V>, "field: unsupported field kind; see platform/core/FieldTraits.h");
    detail::addField(fields_, name, detail::fieldOps<V>, detail::memberOffset<T, V>(member));
    return *this;
}

namespace detail {
// Each field j names into the record at value, by its declared fields.
bool loadRecord(void* value, const std::vector<FieldInfo>& fields, const Json& j, FieldContext& ctx);
Json saveRecord(const void* value, const std::vector<FieldInfo>& fields, const DumpContext& ctx);
} // namespace detail

// Plain structs (records inside arrays and the like) that declare their fields:
//   struct LevelRecord { int kind = 0; static void declare(lw::StructBuilder<LevelRecord>& s) {...} };
template <class S>
    requires(std::is_class_v<S> && requires(StructBuilder<S>& b) { S::declare(b); })
struct FieldTraits<S> {
    static const std::vector<FieldInfo>& fields() {
        static const std::vector<FieldInfo> list = [] {
            std::vector<FieldInfo> f;
            StructBuilder<S> b(f);
            S::declare(b);
            return f;
        }();
        return list;
    }
    static std::string kind() { return "record"; }
    static bool load(S& out, const Json& j, FieldContext& ctx) {
        S value = out; // a record with a bad field is left as it was
        if (!detail::loadRecord(&value, fields(), j, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static Json save(const S& v, const DumpContext& ctx) { return detail::saveRecord(&v, fields(), ctx); }
};

} // namespace lw
