#include "platform/core/StaticFields.h"

#include "platform/core/Content.h"
#include "platform/core/Decimal.h"
#include "platform/core/Object.h"

#include <charconv>
#include <map>

namespace lw {

namespace {

class NoScene : public FieldContext {
public:
    Object* resolveObject(std::string_view) override { return nullptr; }
    const Template* resolveTemplate(std::string_view name, std::string* err) override {
        *err = "no template \"" + std::string(name) + "\" outside a scene";
        return nullptr;
    }
};

class Paths : public DumpContext {
public:
    std::string pathOf(const Object* o) const override { return o->path(); }
};

} // namespace

// The page reads JSON compiled only (no text parser), and its address sets
// fields too; natively parseJson has read all of these first, to the same value.
std::optional<Json> StaticFields::plainValue(std::string_view text) {
    if (text == "true") return Json(true);
    if (text == "false") return Json(false);
    if (text == "null") return Json(nullptr);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        const std::string_view inner = text.substr(1, text.size() - 2);
        for (const char c : inner)
            if (c == '"' || c == '\\' || c < 0x20 || c > 0x7E) return std::nullopt; // printable ASCII only
        return Json(std::string(inner));
    }
    // JSON's numbers: a minus, no plus, no leading zeros, digits on both sides of a point.
    const std::string_view digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9' ||
        (digits.size() > 1 && digits[0] == '0' && digits[1] >= '0' && digits[1] <= '9'))
        return std::nullopt;
    if (digits.find_first_not_of("0123456789") == std::string_view::npos) {
        // Whole numbers keep the kind the text parser gives them.
        if (text.front() == '-') {
            int64_t v = 0;
            const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (err == std::errc() && end == text.data() + text.size()) return Json(v);
        } else {
            uint64_t v = 0;
            const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (err == std::errc() && end == text.data() + text.size()) return Json(v);
        }
        return std::nullopt;
    }
    const size_t point = digits.find('.');
    if (point != std::string_view::npos &&
        (point + 1 >= digits.size() || digits[point + 1] < '0' || digits[point + 1] > '9'))
        return std::nullopt;
    double d = 0;
    if (!Decimal::read(text, &d)) return std::nullopt;
    return Json(d);
}

std::vector<StaticFieldInfo>& StaticFields::all() {
    static std::vector<StaticFieldInfo> list;
    return list;
}

namespace {
// Kept apart from all(): checks may be declared before or after their fields.
std::map<std::string, StaticFields::Check, std::less<>>& checks() {
    static std::map<std::string, StaticFields::Check, std::less<>> map;
    return map;
}
} // namespace

bool StaticFields::addCheck(const char* owner, const char* name, Check check) {
    checks()[std::string(owner) + "." + name] = check;
    return true;
}

bool StaticFields::addField(const char* owner, const char* name, const detail::FieldOps& ops, void* field) {
    StaticFieldInfo info;
    info.owner = owner;
    info.name = name;
    info.kind = ops.kind();
    info.field = field;
    info.loadField = ops.load;
    info.saveField = ops.save;
    all().push_back(std::move(info));
    return true;
}

bool StaticFields::set(std::string_view assignment, std::string* error) {
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        *error = "--set: expected FIELD=VALUE, got \"" + std::string(assignment) + "\"";
        return false;
    }
    const std::string target(assignment.substr(0, eq));
    const std::string text(assignment.substr(eq + 1));
    std::string owner, name = target;
    if (const size_t dot = target.find('.'); dot != std::string::npos) {
        owner = target.substr(0, dot);
        name = target.substr(dot + 1);
    }
    const StaticFieldInfo* found = nullptr;
    int matches = 0;
    for (const auto& f : all())
        if (f.name == name && (owner.empty() || f.owner == owner)) {
            found = &f;
            ++matches;
        }
    if (matches == 0) {
        *error = "--set: unknown field \"" + target + "\"";
        return false;
    }
    if (matches > 1) {
        *error = "--set: \"" + name + "\" is ambiguous; name its owner as Owner." + name;
        return false;
    }
    // Plain text needs no quotes: what does not read as JSON is the text itself.
    std::optional<Json> parsed = parseJson(text, "--set", nullptr);
    if (!parsed) parsed = plainValue(text);
    Json value = parsed ? std::move(*parsed) : Json(text);
    NoScene ctx;
    const Json before = found->save(Paths());
    // A text field given something that reads as JSON (tutoShown=true) takes it as the text it is.
    const bool loaded = found->load(value, ctx) || (!value.is_string() && found->load(Json(text), ctx));
    if (!loaded) {
        *error = "--set " + found->owner + "." + found->name + ": " + ctx.error;
        return false;
    }
    const auto check = checks().find(found->owner + "." + found->name);
    if (check != checks().end()) {
        if (std::string refused = check->second(); !refused.empty()) {
            found->load(before, ctx);
            *error = "--set " + found->owner + "." + found->name + ": " + text + " is out of range; " + refused;
            return false;
        }
    }
    return true;
}

void StaticFields::restore(const Json& snapshot) {
    NoScene ctx;
    for (const auto& f : all()) {
        if (f.kind == "component reference") continue; // cleared by their owners when a scene ends
        const auto owner = snapshot.find(f.owner);
        if (owner == snapshot.end() || !owner->is_object()) continue;
        const auto value = owner->find(f.name);
        if (value != owner->end()) f.load(*value, ctx);
    }
}

Json StaticFields::dump() {
    Json j = Json::object();
    const Paths ctx;
    for (const auto& f : all()) j[f.owner][f.name] = f.save(ctx);
    return j;
}

} // namespace lw
