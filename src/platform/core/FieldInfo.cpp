#include "platform/core/FieldInfo.h"

#include "platform/core/SceneDesc.h"
#include "platform/math/Euler.h"

#include <cassert>
#include <cstdio>

namespace lw {

const std::string& TemplateRef::name() const {
    static const std::string none;
    return template_ ? template_->name : none;
}

namespace detail {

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
    for (int i = 0; i < n; ++i) out[i] = j[size_t(i)].get<float>();
    return true;
}

void addField(std::vector<FieldInfo>& fields, std::string_view name, std::string (*kind)(), std::ptrdiff_t offset,
              FieldInfo::LoadFn load, FieldInfo::SaveFn save) {
    for (const auto& f : fields) {
        (void)f;
        assert(f.name != name && "field declared twice");
    }
    FieldInfo info;
    info.name = std::string(name);
    info.kind = kind();
    info.offset = offset;
    info.loadField = load;
    info.saveField = save;
    fields.push_back(std::move(info));
}

Json saveFloats(const float* v, int n) {
    Json a = Json::array();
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
            ch[i] = j[i].get<float>();
        }
        out = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    return ctx.fail("expected a colour [r, g, b(, a)] or \"#rrggbb(aa)\"");
}

Json FieldTraits<Color>::save(const Color& v, const DumpContext&) {
    return Json::array({double(v.r), double(v.g), double(v.b), double(v.a)});
}

} // namespace lw
