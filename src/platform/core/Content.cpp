#include "platform/core/Content.h"

#include "platform/core/ComponentType.h"
#include "platform/core/File.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <filesystem>

namespace lw {

using Json = nlohmann::json;

namespace {

// A DOM parser that reports the parse error instead of throwing it, so the
// message (with its byte offset) reaches the player as text.
class ReportingParser : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit ReportingParser(Json& j) : json_sax_dom_parser(j, false) {}
    bool parse_error(std::size_t position, const std::string& /*token*/, const nlohmann::detail::exception& ex) {
        failed = true;
        offset = position;
        message = ex.what();
        return false;
    }
    bool failed = false;
    std::size_t offset = 0;
    std::string message;
};

std::string lineColumn(std::string_view text, size_t offset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

std::string cleanParseMessage(std::string m) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..." -> the part after ": "
    const auto p = m.find(": ");
    if (p != std::string::npos && m.rfind("[json.exception", 0) == 0) m = m.substr(p + 2);
    return m;
}

bool safeRelative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos) return false;
    if (rel.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= rel.size()) {
        const size_t slash = rel.find('/', start);
        const std::string_view part = rel.substr(start, slash == std::string_view::npos ? rel.npos : slash - start);
        if (part == ".." || part.empty()) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

} // namespace

std::optional<Json> parseJson(std::string_view text, const std::string& file, std::string* error) {
    Json result;
    ReportingParser parser(result);
    const bool ok = Json::sax_parse(text.begin(), text.end(), &parser, nlohmann::detail::input_format_t::json, true);
    if (!ok || parser.failed) {
        if (error)
            *error = file + ": malformed JSON at " + lineColumn(text, parser.offset ? parser.offset - 1 : 0) + ": " +
                     cleanParseMessage(parser.message);
        return std::nullopt;
    }
    return result;
}

// ---- descriptions ----------------------------------------------------------------

namespace {

struct DescParser {
    const Content& content;
    std::string file;
    std::string error;

    bool fail(const std::string& where, const std::string& what) {
        error = file + ": object \"" + where + "\": " + what;
        return false;
    }

    bool vec3(const Json& j, std::optional<glm::vec3>& out, const std::string& where, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            return fail(where, std::string("\"") + key + "\": expected [x, y, z]");
        out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }

    bool object(const Json& j, ObjectDesc& out, const std::string& parentWhere, size_t index) {
        std::string where = parentWhere.empty() ? "#" + std::to_string(index) : parentWhere + "/#" + std::to_string(index);
        if (!j.is_object()) return fail(where, "expected an object entry {\"name\": ...}");
        if (j.contains("name")) {
            if (!j["name"].is_string()) return fail(where, "\"name\": expected text");
            out.name = j["name"].get<std::string>();
            where = parentWhere.empty() ? out.name : parentWhere + "/" + out.name;
        }
        out.where = where;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            if (key == "name") continue;
            if (key == "tag") {
                if (!v.is_string()) return fail(where, "\"tag\": expected text");
                out.tag = v.get<std::string>();
            } else if (key == "layer") {
                if (v.is_string()) {
                    const int l = content.layer(v.get<std::string>());
                    if (l < 0) return fail(where, "\"layer\": unknown layer \"" + v.get<std::string>() + "\" (see layers.json)");
                    out.layer = l;
                } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < 32) {
                    out.layer = v.get<int>();
                } else {
                    return fail(where, "\"layer\": expected a layer name or a number 0 to 31");
                }
            } else if (key == "active") {
                if (!v.is_boolean()) return fail(where, "\"active\": expected true or false");
                out.active = v.get<bool>();
            } else if (key == "persistent") {
                if (!v.is_boolean()) return fail(where, "\"persistent\": expected true or false");
                out.persistent = v.get<bool>();
            } else if (key == "position") {
                if (!vec3(v, out.position, where, "position")) return false;
            } else if (key == "rotation") {
                if (!vec3(v, out.rotation, where, "rotation")) return false;
            } else if (key == "scale") {
                if (!vec3(v, out.scale, where, "scale")) return false;
            } else if (key == "template") {
                if (!v.is_string() || v.get<std::string>().empty()) return fail(where, "\"template\": expected a template name");
                out.templateName = v.get<std::string>();
            } else if (key == "components") {
                if (!v.is_array()) return fail(where, "\"components\": expected an array");
                for (const Json& c : v) {
                    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                        return fail(where, "component entry: expected {\"type\": \"Name\", ...fields}");
                    ComponentDesc cd;
                    const std::string typeName = c["type"].get<std::string>();
                    cd.type = ComponentRegistry::instance().find(typeName);
                    if (!cd.type) return fail(where, "unknown component \"" + typeName + "\"");
                    for (auto f = c.begin(); f != c.end(); ++f) {
                        if (f.key() == "type") continue;
                        if (f.key() == "enabled") {
                            if (!f.value().is_boolean())
                                return fail(where, "component " + typeName + ": \"enabled\": expected true or false");
                            cd.enabled = f.value().get<bool>();
                            continue;
                        }
                        if (!cd.type->field(f.key()))
                            return fail(where, "component " + typeName + ", field \"" + f.key() + "\": unknown field");
                        cd.fields[f.key()] = f.value();
                    }
                    out.components.push_back(std::move(cd));
                }
            } else if (key == "children") {
                if (!v.is_array()) return fail(where, "\"children\": expected an array");
                for (size_t i = 0; i < v.size(); ++i) {
                    ObjectDesc child;
                    if (!object(v[i], child, where, i)) return false;
                    out.children.push_back(std::move(child));
                }
            } else if (key.rfind("//", 0) == 0 || key == "comment") {
                // Notes for designers.
            } else {
                return fail(where, "unknown key \"" + key + "\"");
            }
        }
        if (out.name.empty() && out.templateName.empty()) return fail(where, "an object needs a \"name\"");
        return true;
    }
};

} // namespace

// ---- the bundle -----------------------------------------------------------------------

std::unique_ptr<Content> Content::empty() {
    auto c = std::unique_ptr<Content>(new Content());
    c->layers_ = {"Default"};
    return c;
}

std::unique_ptr<Content> Content::open(const std::string& folder, std::string* error) {
    auto c = std::unique_ptr<Content>(new Content());
    c->folder_ = folder;
    std::string text;
    if (!c->readFile("layers.json", &text, error)) return nullptr;
    auto layers = parseJson(text, folder + "/layers.json", error);
    if (!layers) return nullptr;
    if (!layers->is_object() || !(*layers)["layers"].is_array() || (*layers)["layers"].size() > 32) {
        *error = folder + "/layers.json: expected {\"layers\": [up to 32 names]}";
        return nullptr;
    }
    for (size_t i = 0; i < (*layers)["layers"].size(); ++i) {
        const Json& n = (*layers)["layers"][i];
        if (!n.is_string()) {
            *error = folder + "/layers.json: entry " + std::to_string(i) + ": expected a name";
            return nullptr;
        }
        c->layers_.push_back(n.get<std::string>());
    }
    if (!c->readFile("build.json", &text, error)) return nullptr;
    auto build = parseJson(text, folder + "/build.json", error);
    if (!build) return nullptr;
    if (!build->is_object() || !(*build)["scenes"].is_array() || (*build)["scenes"].empty()) {
        *error = folder + "/build.json: expected {\"scenes\": [scene names, start-up first]}";
        return nullptr;
    }
    for (size_t i = 0; i < (*build)["scenes"].size(); ++i) {
        const Json& n = (*build)["scenes"][i];
        if (!n.is_string()) {
            *error = folder + "/build.json: entry " + std::to_string(i) + ": expected a scene name";
            return nullptr;
        }
        c->buildList_.push_back(n.get<std::string>());
    }
    return c;
}

bool Content::hasScene(std::string_view name) const {
    if (sceneTexts_.count(name)) return true;
    if (folder_.empty() || !safeRelative(name)) return false;
    return std::filesystem::exists(folder_ + "/scenes/" + std::string(name) + ".json");
}

int Content::layer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name && !name.empty()) return int(i);
    return -1;
}

const std::string& Content::layerName(int layer) const {
    static const std::string none;
    return (layer >= 0 && size_t(layer) < layers_.size()) ? layers_[size_t(layer)] : none;
}

bool Content::readFile(std::string_view relative, std::string* out, std::string* error) const {
    if (!safeRelative(relative)) {
        if (error) *error = "refused content path \"" + std::string(relative) + "\"";
        return false;
    }
    if (folder_.empty()) {
        // A bundle built from texts has no folder; never fall back to the file system root.
        if (error) *error = "no content folder to read \"" + std::string(relative) + "\" from";
        return false;
    }
    const std::string path = folder_ + "/" + std::string(relative);
    if (!readWholeFile(path, out)) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    return true;
}

bool Content::source(const char* kind, std::string_view name, std::string* text, std::string* file,
                     std::string* error) const {
    const auto& texts = std::string_view(kind) == "scenes" ? sceneTexts_ : templateTexts_;
    if (auto it = texts.find(name); it != texts.end()) {
        *text = it->second;
        *file = std::string(kind) + "/" + std::string(name) + ".json";
        return true;
    }
    const std::string rel = std::string(kind) + "/" + std::string(name) + ".json";
    *file = folder_.empty() ? rel : folder_ + "/" + rel;
    if (folder_.empty() || !safeRelative(name)) {
        *error = std::string(std::string_view(kind) == "scenes" ? "no scene" : "no template") + " named \"" +
                 std::string(name) + "\"";
        return false;
    }
    std::string readError;
    if (!readFile(rel, text, &readError)) {
        *error = std::string(std::string_view(kind) == "scenes" ? "no scene" : "no template") + " named \"" +
                 std::string(name) + "\" (" + readError + ")";
        return false;
    }
    return true;
}

const Template* Content::findTemplate(std::string_view name, std::string* error) const {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second.get();
    std::string text, file;
    if (!source("templates", name, &text, &file, error)) return nullptr;
    auto json = parseJson(text, file, error);
    if (!json) return nullptr;
    DescParser p{*this, file, {}};
    auto t = std::make_unique<Template>();
    t->name = std::string(name);
    t->file = file;
    if (!p.object(*json, t->root, "", 0)) {
        *error = p.error;
        return nullptr;
    }
    const Template* raw = t.get();
    templates_.emplace(std::string(name), std::move(t));
    return raw;
}

bool Content::sceneDesc(std::string_view name, SceneDesc* out, std::string* error) const {
    std::string text, file;
    if (!source("scenes", name, &text, &file, error)) return false;
    auto json = parseJson(text, file, error);
    if (!json) return false;
    out->file = file;
    out->objects.clear();
    if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
        *error = file + ": expected {\"objects\": [...]}";
        return false;
    }
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "objects" && it.key() != "comment" && it.key().rfind("//", 0) != 0) {
            *error = file + ": unknown key \"" + it.key() + "\"";
            return false;
        }
    DescParser p{*this, file, {}};
    const Json& objects = (*json)["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        ObjectDesc d;
        if (!p.object(objects[i], d, "", i)) {
            *error = p.error;
            return false;
        }
        out->objects.push_back(std::move(d));
    }
    return true;
}

void Content::addSceneText(std::string name, std::string json) { sceneTexts_[std::move(name)] = std::move(json); }
void Content::addTemplateText(std::string name, std::string json) {
    templates_.erase(name);
    templateTexts_[std::move(name)] = std::move(json);
}

namespace {
std::vector<std::string> listJson(const std::string& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return names;
    for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(it->path(), dir, ec).generic_string();
        names.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

std::vector<std::string> Content::sceneNames() const {
    auto names = folder_.empty() ? std::vector<std::string>{} : listJson(folder_ + "/scenes");
    for (const auto& [n, t] : sceneTexts_) names.push_back(n);
    return names;
}

std::vector<std::string> Content::templateNames() const {
    auto names = folder_.empty() ? std::vector<std::string>{} : listJson(folder_ + "/templates");
    for (const auto& [n, t] : templateTexts_) names.push_back(n);
    return names;
}

} // namespace lw
