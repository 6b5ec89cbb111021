/*
 * Reads and writes declared fields without knowing their C++ types. FieldInfo::load() checks the
 * range, adds the field's offset to its owner and calls the kind's function pointer, which leads
 * to a FieldTraits reader built on the detail helpers here. On bad data ctx.fail() stores the
 * message and returns false, and that false is passed up while ctx.subPath still names the item at
 * fault. Arrays and records call back into the same accessors for their contents, so they can
 * nest.
 */
#include "platform/core/FieldTraits.h"
#include "platform/core/JsonText.h"

#include "platform/core/Component.h"
#include "platform/core/SceneDesc.h"
#include "platform/math/Euler.h"

#include <cassert>
#include <cfloat>
#include <cstdio>

namespace lw {

const std::string& TemplateRef::name() const {
    // The function returns a reference, so an empty TemplateRef needs a string that outlives the
    // call.
    static const std::string none;
    return template_ ? template_->name : none;
}

namespace {
// A bound or a value as a designer writes it: "0.5", "200", "1e+20".
std::string number(double d) { return JsonText::plain(d); }

// Every number of j (j itself, or the items of an array, arrays of arrays
// included) within [min, max]. Other values pass: the kind's reader refuses
// them with its own message.
bool withinRange(const Json& j, double min, double max, FieldContext& ctx) {
    if (j.is_number()) {
        const double d = j.get<double>();
        if (d >= min && d <= max) return true;
        return ctx.fail(number(d) + " is out of range; expected " + number(min) + " to " + number(max));
    }
    // Records pass here too: their fields carry their own ranges, checked when loadRecord() calls
    // FieldInfo::load() for each.
    if (!j.is_array()) return true;
    // The reader's nesting limit bounds these arrays, but a walk with its own
    // stack costs nothing and needs no such promise.
    struct Level {
        const Json* array;
        size_t next;
        std::string path;
    };
    // Paths start from ctx.subPath, so a prefix set by an enclosing record or array is kept. With
    // a range of 0 to 200, [[1, 2], [3, 900]] fails at "[1][1]".
    std::vector<Level> stack{{&j, 0, ctx.subPath}};
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.array->size()) {
            stack.pop_back();
            continue;
        }
        // Advanced before going deeper, so this level resumes at the following item once the inner
        // array is popped.
        const size_t i = top.next++;
        const Json& item = (*top.array)[i];
        const std::string path = top.path + "[" + std::to_string(i) + "]";
        if (item.is_array()) {
            // push_back may move the levels in memory, so top must not be used after this.
            stack.push_back({&item, 0, path});
        } else if (item.is_number()) {
            const double d = item.get<double>();
            // Written as a negated test so that NaN, which fails both comparisons, counts as
            // outside.
            if (!(d >= min && d <= max)) {
                ctx.subPath = path;
                return ctx.fail(number(d) + " is out of range; expected " + number(min) + " to " + number(max));
            }
        }
    }
    return true;
}
} // namespace

bool FieldInfo::load(void* owner, const Json& value, FieldContext& ctx) const {
    // Runs on the JSON before the reader does, so a refused number leaves the field untouched.
    if (hasRange && !withinRange(value, min, max, ctx)) return false;
    return loadField(static_cast<char*>(owner) + offset, value, ctx);
}

Json FieldInfo::save(const void* owner, const DumpContext& ctx) const {
    return saveField(static_cast<const char*>(owner) + offset, ctx);
}

namespace detail {

void setRange(std::vector<FieldInfo>& fields, double min, double max) {
    assert(!fields.empty() && "range: declare the field first");
    assert(min <= max && "range: min above max");
    // Where asserts are compiled out, a range with no field before it is ignored; back() on an
    // empty vector is undefined.
    if (fields.empty()) return;
    fields.back().hasRange = true;
    fields.back().min = min;
    fields.back().max = max;
}

// j must already be known to be a number, since get<double>() throws on other types; the callers
// check that first. 1e39 is refused, while 0.1 is rounded to the nearest float.
bool toFloat(float* out, const Json& j, FieldContext& ctx) {
    const double d = j.get<double>();
    // A float holds up to about 3.4e38; a larger number would become infinity
    // and poison every sum it enters.
    if (!(d >= -double(FLT_MAX) && d <= double(FLT_MAX))) return ctx.fail(number(d) + " is too large for a number field");
    *out = float(d);
    return true;
}

// Splits the argument text of LW_ENUM, dropping blanks: "flying, normal" gives "flying" and
// "normal". A name's position serves as its enum value, so enumerators must not be given explicit
// values. The closing '\0' counts as a separator, which is what stores the last name.
std::vector<std::string> splitEnumNames(const char* list) {
    std::vector<std::string> names;
    std::string cur;
    for (const char* p = list;; ++p) {
        if (*p == ',' || *p == '\0') {
            names.push_back(cur);
            cur.clear();
            if (*p == '\0') break;
        } else if (*p != ' ' && *p != '\n' && *p != '\t') {
            cur += *p;
        }
    }
    return names;
}

std::string joinNames(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size(); ++i) s += (i ? ", " : "") + names[i];
    return s;
}

bool loadFloats(float* out, int n, const Json& j, FieldContext& ctx, const char*) {
    if (!j.is_array() || int(j.size()) != n) return ctx.fail("expected an array of " + std::to_string(n) + " numbers");
    for (int i = 0; i < n; ++i) {
        if (!j[size_t(i)].is_number()) return ctx.fail("expected an array of " + std::to_string(n) + " numbers");
    }
    // Conversion goes through v so that a number refused halfway leaves out unchanged. n can be at
    // most 4.
    float v[4];
    for (int i = 0; i < n; ++i)
        if (!toFloat(&v[i], j[size_t(i)], ctx)) return false;
    for (int i = 0; i < n; ++i) out[i] = v[i];
    return true;
}

void addField(std::vector<FieldInfo>& fields, const char* name, const FieldOps& ops, std::ptrdiff_t offset) {
#ifndef NDEBUG
    // With two fields of one name, loadRecord() would fill only the later one.
    for (const auto& f : fields) assert(f.name != name && "field declared twice");
#endif
    FieldInfo info;
    info.name = name;
    info.kind = ops.kind();
    info.offset = offset;
    info.loadField = ops.load;
    info.saveField = ops.save;
    // Goes to the end of the list, where setRange() expects the field it applies to.
    fields.push_back(std::move(info));
}

bool loadInteger(int64_t* out, int64_t min, int64_t max, const Json& j, FieldContext& ctx) {
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i < min || i > max) return ctx.fail("integer out of range");
        *out = i;
        return true;
    }
    if (!j.is_number()) return ctx.fail("expected an integer");
    const double d = j.get<double>();
    // Whole numbers written with a point are accepted: 3.0 loads as 3, and 2.5 is refused.
    if (std::floor(d) != d) return ctx.fail("expected an integer, got " + JsonText::write(j));
    if (d < double(min) || d > double(max)) return ctx.fail("integer out of range");
    *out = int64_t(d);
    return true;
}

bool loadNumber(double* out, const Json& j, FieldContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number");
    *out = j.get<double>();
    return true;
}

// Accepts a name, matched exactly with its case, or an index. For the names flying, normal, gotHit
// both "normal" and 1 give 1, while 3 is out of range and 1.0 is refused because it is not an
// integer value.
bool loadEnumIndex(std::size_t* out, const std::vector<std::string>& names, const Json& j, FieldContext& ctx) {
    const auto expected = [&] { return "expected one of " + joinNames(names); };
    if (j.is_string()) {
        const auto& s = j.get_ref<const std::string&>();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == s) {
                *out = i;
                return true;
            }
        return ctx.fail("unknown value \"" + s + "\"; " + expected());
    }
    if (j.is_number_integer()) {
        const auto i = j.get<int64_t>();
        if (i < 0 || size_t(i) >= names.size()) return ctx.fail("value " + JsonText::write(j) + " out of range; " + expected());
        *out = size_t(i);
        return true;
    }
    return ctx.fail(expected());
}

// pick looks the component up by the field's type, which is why the Ref<T> reader can cast the
// result straight to T. A missing object and a missing component get separate messages, and *out
// is set only on success.
bool loadComponentRef(Component** out, const Json& j, FieldContext& ctx, Component* (*pick)(const Object&)) {
    if (j.is_null()) {
        *out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.fail("expected an object path or null");
    const auto& path = j.get_ref<const std::string&>();
    Object* o = ctx.resolveObject(path);
    if (!o) return ctx.fail("unresolved reference \"" + path + "\"");
    Component* c = pick(*o);
    if (!c) return ctx.fail("object \"" + path + "\" has no component of the referenced type");
    *out = c;
    return true;
}

// Only the object's path is written; the component's type is implied by the field, and pick looks
// it up again on load.
Json saveComponentRef(const Component* c, const DumpContext& ctx) {
    return c ? Json(ctx.pathOf(&c->object())) : Json(nullptr);
}

// items must already hold j.size() constructed elements, as the std::vector reader arranges.
// Elements before a failing one have been overwritten by then, so that reader fills a temporary
// vector.
bool loadArray(const Json& j, FieldContext& ctx, void* items, std::size_t stride,
               bool (*load)(void* item, const Json& value, FieldContext& ctx)) {
    if (!j.is_array()) return ctx.fail("expected an array");
    const std::string outer = ctx.subPath;
    for (size_t i = 0; i < j.size(); ++i) {
        // Built from outer each time, so indexes replace one another: ".levels[0]", then
        // ".levels[1]".
        ctx.subPath = outer + "[" + std::to_string(i) + "]";
        if (!load(static_cast<char*>(items) + i * stride, j[i], ctx)) return false;
    }
    // Restored only on success; after a failure the path stays for the message.
    ctx.subPath = outer;
    return true;
}

Json saveArray(const void* items, std::size_t count, std::size_t stride,
               Json (*save)(const void* item, const DumpContext& ctx), const DumpContext& ctx) {
    Json a = Json::array();
    for (size_t i = 0; i < count; ++i) a.push_back(save(static_cast<const char*>(items) + i * stride, ctx));
    return a;
}

// Walks the keys of the JSON, not the declared fields: a field the data leaves out keeps its
// value, and a key that matches no field is an error. Fields are stored one by one, so a failure
// can leave value half filled; the struct reader passes a copy for this reason.
bool loadRecord(void* value, const std::vector<FieldInfo>& fields, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return ctx.fail("expected a record {\"field\": value, ...}");
    const std::string outer = ctx.subPath;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* info = nullptr;
        for (const auto& f : fields)
            if (f.name == it.key()) info = &f;
        ctx.subPath = outer + "." + it.key();
        if (!info) return ctx.fail("unknown field");
        if (!info->load(value, it.value(), ctx)) return false;
    }
    ctx.subPath = outer;
    return true;
}

Json saveRecord(const void* value, const std::vector<FieldInfo>& fields, const DumpContext& ctx) {
    Json o = Json::object();
    for (const auto& f : fields) o[f.name] = f.save(value, ctx);
    return o;
}

Json saveFloats(const float* v, int n) {
    Json a = Json::array();
    // Widening to double is exact, so 0.1f is stored as about 0.100000001, not 0.1.
    for (int i = 0; i < n; ++i) a.push_back(double(v[i]));
    return a;
}

} // namespace detail

bool FieldTraits<glm::quat>::load(glm::quat& out, const Json& j, FieldContext& ctx) {
    glm::vec3 e;
    if (!detail::loadFloats(&e[0], 3, j, ctx, "degrees")) return false;
    out = quatFromEuler(e);
    return true;
}

// Many sets of angles describe one rotation, so the angles written may differ from those read: 370
// degrees about an axis is the same turn as 10.
Json FieldTraits<glm::quat>::save(const glm::quat& v, const DumpContext&) {
    const glm::vec3 e = eulerFromQuat(v);
    return detail::saveFloats(&e[0], 3);
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

bool FieldTraits<Color>::load(Color& out, const Json& j, FieldContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            // i steps over pairs of digits and k over channels. "#ff8000" gives 255, 128 and 0, so
            // about 1, 0.502 and 0, and alpha stays at its default of 1. The length test above
            // guarantees that s[i + 1] exists.
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) return ctx.fail("bad colour \"" + s + "\"; expected #rrggbb or #rrggbbaa");
                ch[k] = float(hi * 16 + lo) / 255.0f;
            }
            out = {ch[0], ch[1], ch[2], ch[3]};
            return true;
        }
        return ctx.fail("bad colour \"" + s + "\"; expected #rrggbb or #rrggbbaa");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.fail("expected a colour [r, g, b(, a)] of numbers");
            // Channels are not clamped to 0..1; a value such as 2.5 is kept as given.
            if (!detail::toFloat(&ch[i], j[i], ctx)) return false;
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    return ctx.fail("expected a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
}

Json FieldTraits<Color>::save(const Color& v, const DumpContext&) {
    // Alpha is always included, and load() accepts this four-number form.
    return Json::array({double(v.r), double(v.g), double(v.b), double(v.a)});
}

} // namespace lw
