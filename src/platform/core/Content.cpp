/*
 * Opens a content bundle from a folder or a pack and turns its JSON into layer names, a scene
 * list, scene descriptions and templates. Bytes from the bundle come through Content::readFile,
 * which checks the relative path and asks the Source for them; parseJson makes a JSON value, and
 * DescParser builds ObjectDesc trees from it. Texts given to addSceneText and addTemplateText are
 * looked up ahead of the files. The layer list has to be in place before a scene or template is
 * parsed, since DescParser resolves layer names through it. Const methods fill the mutable caches
 * without a lock, so threads sharing one Content need their own.
 */
#include "platform/core/Content.h"

#include "platform/core/BinaryJson.h"
#include "platform/core/ComponentType.h"
#include "platform/core/File.h"
#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneDesc.h"
#include "platform/core/SharedSort.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <filesystem>

namespace lw {

using Json = nlohmann::json;

namespace {

// Walks the parts between slashes and refuses the path at the first one that is empty or "..".
// "scenes/Menu.json" passes and "a//b" fails on its empty middle part, while "a..b" passes, since
// only a whole part equal to ".." counts.
bool safeRelative(std::string_view rel) {
    if (rel.empty() || rel.front() == '/' || rel.find('\\') != std::string_view::npos) return false;
    // C file functions end a path at the first NUL, so the file they open could differ from the
    // name checked here.
    if (rel.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is <= because of a trailing slash: for "a/" start becomes 2, which is also the
    // size, and one more round finds the empty last part and refuses it.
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

// The bytes decide which reader runs, not the file name, so a path ending in .json may hold either
// form. Here file serves only to name the source in messages.
std::optional<Json> parseJson(std::string_view text, const std::string& file, std::string* error) {
    // The page's content comes compiled (the build writes every .json of the
    // bundle in that form); the text is the editable form everywhere else.
    if (BinaryJson::isEncoded(text)) return BinaryJson::decode(text, file, error);
#if LANEWAY_COMPILED_CONTENT
    // The page links no text parser unless a program asks for it (the unit
    // tests and the frame timer under node read JSON text from disk).
    if (!JsonText::allowed()) {
        if (error) *error = file + ": not compiled; this build reads only the content pack's compiled files";
        return std::nullopt;
    }
#endif
    return JsonText::parse(text, file, error);
}

// Looks only at the direct members to choose between writing and describing: [1, 2] is written as
// it is, [1, [2], 3] becomes "an array of 3 items".
std::string jsonPreview(const Json& j) {
    // A flat array or object is written out (cut short below); one that holds
    // arrays or objects is only described, as writing it would recurse.
    if (j.is_structured()) {
        for (const Json& item : j)
            if (item.is_structured()) {
                const char* what = j.is_object() ? (j.size() == 1 ? " key" : " keys") : (j.size() == 1 ? " item" : " items");
                return std::string(j.is_object() ? "an object of " : "an array of ") + std::to_string(j.size()) + what;
            }
    }
    std::string text = JsonText::write(j);
    // Counted in bytes, not characters. If a two-byte character fills bytes 59 and 60, byte 60 is
    // a continuation byte, so cut steps back to 59 and the result is 59 bytes plus the dots.
    constexpr size_t most = 60;
    if (text.size() > most) {
        // Cut on a whole UTF-8 character.
        size_t cut = most;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

int jsonDepth(const Json& j) {
    // With its own stack: the values this measures may be too deep for recursion.
    int deepest = 0;
    // Pairs each value with its depth, the outermost being 1. For {"a": [1, []]} the object is
    // popped at 1, the array at 2 and the empty array at 3, so the answer is 3.
    std::vector<std::pair<const Json*, int>> stack{{&j, 1}};
    while (!stack.empty()) {
        const auto [value, depth] = stack.back();
        stack.pop_back();
        // Only the root can fail this test, as the loop below pushes nothing but arrays and
        // objects; a bare number therefore leaves deepest at 0.
        if (!value->is_structured()) continue;
        deepest = std::max(deepest, depth);
        for (const Json& item : *value)
            if (item.is_structured()) stack.emplace_back(&item, depth + 1);
    }
    return deepest;
}

// ---- descriptions ----------------------------------------------------------------

namespace {

// Turns one JSON entry into an ObjectDesc with its children. A failed check stores its message
// through fail and returns false, and the callers return at once, so error describes the entry
// that stopped the parse. content is held by reference and must outlive the parser.
struct DescParser {
    const Content& content;
    std::string file;
    std::string error;

    bool fail(const std::string& where, const std::string& what) {
        error = file + ": object \"" + where + "\": " + what;
        return false;
    }

    // Tests the size before indexing and the types before get, which throws on a value that is not
    // a number. On failure out is left alone; an object without the key keeps an empty optional,
    // which differs from a zero vector.
    bool vec3(const Json& j, std::optional<glm::vec3>& out, const std::string& where, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
            return fail(where, std::string("\"") + key + "\": expected [x, y, z]");
        out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
        return true;
    }

    // where is the path of names shown in messages, with a number for an entry whose name is not
    // known: the third child of "Door" in "House" starts as "House/Door/#2", and its own name then
    // replaces "#2".
    bool object(const Json& j, ObjectDesc& out, const std::string& parentWhere, size_t index) {
        std::string where = parentWhere.empty() ? "#" + std::to_string(index) : parentWhere + "/#" + std::to_string(index);
        if (!j.is_object()) return fail(where, "expected an object entry {\"name\": ...}");
        // Read ahead of the loop because nlohmann's default object visits its keys in sorted
        // order: "active" and "children" come before "name", yet their messages and the children's
        // paths need it.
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
                    // The name becomes a number at this point, so a description that is already
                    // parsed does not follow a later setLayers.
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
                    // Component types must be registered before the parse. An unknown name fails
                    // the whole description, not just this component.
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
                        // Only the field's name is checked against the type. Its JSON value is
                        // stored as it stands, so a value of the wrong kind gets past this step.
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
                    // The child gets this object's path as its parent path. A failure at any depth
                    // returns through every level with error already set, so no level adds its own
                    // message.
                    if (!object(v[i], child, where, i)) return false;
                    out.children.push_back(std::move(child));
                }
            } else if (key.rfind("//", 0) == 0 || key == "comment") {
                // Notes for designers.
            } else {
                // Failing here makes a misspelled key such as "postion" an error instead of a
                // setting that silently has no effect.
                return fail(where, "unknown key \"" + key + "\"");
            }
        }
        // Has to wait for the loop, which fills templateName: an entry that names a template may
        // leave out its own name.
        if (out.name.empty() && out.templateName.empty()) return fail(where, "an object needs a \"name\"");
        return true;
    }
};

} // namespace

// ---- where the files come from --------------------------------------------------

class Content::Source {
public:
    // Content deletes its source through a pointer to this base, so the destructor has to be
    // virtual.
    virtual ~Source() = default;
    // relative is checked (safeRelative) before it gets here.
    virtual bool read(const std::string& relative, std::string* out) const = 0;
    virtual bool has(const std::string& relative) const = 0;
    // Every file below folder, as paths relative to it.
    virtual std::vector<std::string> list(const std::string& folder) const = 0;
};

class Content::FolderSource final : public Source {
public:
    explicit FolderSource(std::string folder) : folder_(std::move(folder)) {}
    bool read(const std::string& relative, std::string* out) const override {
        return readWholeFile(folder_ + "/" + relative, out);
    }
    bool has(const std::string& relative) const override {
        // The error_code overload makes a failed query answer false instead of throwing.
        std::error_code ec;
        return std::filesystem::is_regular_file(folder_ + "/" + relative, ec);
    }
    std::vector<std::string> list(const std::string& folder) const override {
        std::vector<std::string> names;
        const std::string dir = folder_ + "/" + folder;
        std::error_code ec;
        // A folder that does not exist gives an empty list, not an error, so a bundle may leave
        // out a folder it has no use for.
        if (!std::filesystem::is_directory(dir, ec)) return names;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (ec) break;
            // generic_string writes forward slashes on every platform. safeRelative refuses
            // backslashes, so native Windows separators would make the listed names unreadable
            // through readFile.
            if (it->is_regular_file(ec)) names.push_back(std::filesystem::relative(it->path(), dir, ec).generic_string());
        }
        return names;
    }

private:
    std::string folder_;
};

// Serves files out of one buffer in memory. index runs once, inside parse; after that a lookup is
// a map search, and read copies the bytes into the caller's string.
class Content::PackSource final : public Source {
public:
    // Null with *error when the bytes are not a whole, sound pack.
    static std::unique_ptr<PackSource> parse(const std::string& name, std::string bytes, std::string* error) {
        // make_unique cannot reach the private constructor. Callers get a pack only after index
        // has accepted it whole.
        auto pack = std::unique_ptr<PackSource>(new PackSource());
        pack->bytes_ = std::move(bytes); // the index points into this copy, which stays put
        std::string what;
        if (!pack->index(&what)) {
            *error = name + ": not a content pack (" + what + ")";
            return nullptr;
        }
        return pack;
    }
    bool read(const std::string& relative, std::string* out) const override {
        const auto it = files_.find(relative);
        if (it == files_.end()) return false;
        out->assign(it->second);
        return true;
    }
    bool has(const std::string& relative) const override { return files_.count(relative) != 0; }
    std::vector<std::string> list(const std::string& folder) const override {
        std::vector<std::string> names;
        const std::string prefix = folder + "/";
        // The map is sorted, so the names below a folder stand side by side from the first one not
        // less than the prefix. The slash in the prefix matters: "scenes/" does not match
        // "scenes2/a.json".
        for (auto it = files_.lower_bound(std::string_view(prefix));
             it != files_.end() && it->first.substr(0, prefix.size()) == prefix; ++it)
            names.emplace_back(it->first.substr(prefix.size()));
        return names;
    }

private:
    PackSource() = default;

    // Checks the layout and fills files_ with views into bytes_. A pack holding only "a.json" with
    // 2 bytes of content takes 28 bytes: 8 of magic, 4 of count, 8 for the two sizes, 6 of name
    // and 2 of content.
    bool index(std::string* what) {
        static constexpr std::string_view magic = "LWPACK1\n";
        const std::string_view bytes = bytes_;
        size_t at = 0;
        auto u32 = [&](uint32_t* out) {
            // at never passes the end, so the unsigned subtraction cannot wrap. Testing at + 4
            // against the size instead could overflow where size_t is 32 bits.
            if (bytes.size() - at < 4) return false;
            const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
            *out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
            at += 4;
            return true;
        };
        auto fail = [&](std::string message) {
            *what = std::move(message);
            return false;
        };
        if (bytes.substr(0, magic.size()) != magic) return fail("it does not start with LWPACK1");
        at = magic.size();
        uint32_t count = 0;
        if (!u32(&count)) return fail("cut short in its header");
        // The index (names and sizes) first; the files' bytes follow all of it.
        std::vector<std::pair<std::string_view, uint32_t>> entries;
        // An entry takes at least the 8 bytes of its two sizes, so a count too large for the
        // buffer ends in the "cut short" message. Nothing is reserved from count beforehand, as it
        // is not yet known to be true.
        for (uint32_t i = 0; i < count; ++i) {
            uint32_t nameSize = 0, size = 0;
            if (!u32(&nameSize) || !u32(&size) || bytes.size() - at < nameSize)
                return fail("cut short in the index, at file " + std::to_string(i + 1) + " of " + std::to_string(count));
            const std::string_view name = bytes.substr(at, nameSize);
            at += nameSize;
            // Lookups through Content apply the same check, so a file with such a name could not
            // be reached anyway; the pack is refused as a whole.
            if (!safeRelative(name))
                return fail("file " + std::to_string(i + 1) + " is named \"" + std::string(name) + "\"");
            entries.emplace_back(name, size);
        }
        for (const auto& [name, size] : entries) {
            // Compared with what is left rather than by adding size to at, for the same reason as
            // in u32.
            if (bytes.size() - at < size) return fail("cut short in the bytes of " + std::string(name));
            // emplace keeps the entry already there and reports false, which is how a repeated
            // name shows up.
            if (!files_.emplace(name, bytes.substr(at, size)).second) return fail(std::string(name) + " is in it twice");
            at += size;
        }
        if (at != bytes.size()) return fail(std::to_string(bytes.size() - at) + " bytes after the last file");
        return true;
    }

    // Both the keys and the values of files_ are views into this string. It must not change once
    // index has run, and the PackSource must not be copied or moved, or the views would point at
    // the wrong memory.
    std::string bytes_;
    std::map<std::string_view, std::string_view, std::less<>> files_;
};

// ---- the bundle -----------------------------------------------------------------------

Content::~Content() = default;

// Leaves folder_ empty and files_ null, which is how source and readFile recognise a bundle
// without files. "Default" becomes layer 0.
std::unique_ptr<Content> Content::empty() {
    auto c = std::unique_ptr<Content>(new Content());
    c->layers_ = {"Default"};
    return c;
}

std::unique_ptr<Content> Content::open(const std::string& folder, std::string* error) {
    auto c = std::unique_ptr<Content>(new Content());
    c->folder_ = folder;
    // With an empty folder files_ stays null, so readLists fails with readFile's message instead
    // of looking below "/".
    if (!folder.empty()) c->files_ = std::make_unique<FolderSource>(folder);
    if (!c->readLists(error)) return nullptr;
    return c;
}

std::unique_ptr<Content> Content::openPack(std::string name, std::string bytes, std::string* error) {
    auto c = std::unique_ptr<Content>(new Content());
    c->folder_ = name.empty() ? std::string("pack") : std::move(name);
    c->files_ = PackSource::parse(c->folder_, std::move(bytes), error);
    if (!c->files_ || !c->readLists(error)) return nullptr;
    return c;
}

// Appends to layers_ and buildList_, so it is meant for a newly made Content. On failure the lists
// may be partly filled, and open and openPack drop the object. error must not be null, as the
// messages here are written without a test.
bool Content::readLists(std::string* error) {
    const std::string& folder = folder_;
    std::string text;
    if (!readFile("layers.json", &text, error)) return false;
    auto layers = parseJson(text, folder + "/layers.json", error);
    if (!layers) return false;
    // is_object has to come first, because indexing an array or a number by key throws. If the key
    // is missing, operator[] on a non-const value adds a null, which is_array then refuses.
    if (!layers->is_object() || !(*layers)["layers"].is_array() || (*layers)["layers"].size() > 32) {
        *error = folder + "/layers.json: expected {\"layers\": [up to 32 names]}";
        return false;
    }
    for (size_t i = 0; i < (*layers)["layers"].size(); ++i) {
        const Json& n = (*layers)["layers"][i];
        if (!n.is_string()) {
            *error = folder + "/layers.json: entry " + std::to_string(i) + ": expected a name";
            return false;
        }
        // The position in the file is the layer's number, so reordering layers.json changes what a
        // numeric "layer" in a scene refers to.
        layers_.push_back(n.get<std::string>());
    }
    if (!readFile("build.json", &text, error)) return false;
    auto build = parseJson(text, folder + "/build.json", error);
    if (!build) return false;
    if (!build->is_object() || !(*build)["scenes"].is_array() || (*build)["scenes"].empty()) {
        *error = folder + "/build.json: expected {\"scenes\": [scene names, start-up first]}";
        return false;
    }
    for (size_t i = 0; i < (*build)["scenes"].size(); ++i) {
        const Json& n = (*build)["scenes"][i];
        if (!n.is_string()) {
            *error = folder + "/build.json: entry " + std::to_string(i) + ": expected a scene name";
            return false;
        }
        buildList_.push_back(n.get<std::string>());
    }
    return true;
}

// An added text counts as a scene even when no file exists. For files only presence is checked; a
// scene found here may still fail to parse.
bool Content::hasScene(std::string_view name) const {
    if (sceneTexts_.count(name)) return true;
    return hasFile("scenes/" + std::string(name) + ".json");
}

bool Content::hasFile(std::string_view relative) const {
    return files_ && safeRelative(relative) && files_->has(std::string(relative));
}

// The first match wins if a name is listed twice. A blank entry holds its number but cannot be
// found by name, so looking up "" gives -1.
int Content::layer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name && !name.empty()) return int(i);
    return -1;
}

// Any number outside the list gives a reference to one shared empty string. Other results refer
// into layers_ and last only until setLayers replaces the list.
const std::string& Content::layerName(int layer) const {
    static const std::string none;
    return (layer >= 0 && size_t(layer) < layers_.size()) ? layers_[size_t(layer)] : none;
}

// error may be null. out is meaningful only when the result is true.
bool Content::readFile(std::string_view relative, std::string* out, std::string* error) const {
    if (!safeRelative(relative)) {
        if (error) *error = "refused content path \"" + std::string(relative) + "\"";
        return false;
    }
    if (!files_) {
        // A bundle built from texts has no folder; never fall back to the file system root.
        if (error) *error = "no content folder to read \"" + std::string(relative) + "\" from";
        return false;
    }
    if (!files_->read(std::string(relative), out)) {
        if (error) *error = folder_ + "/" + std::string(relative) + ": cannot be read";
        return false;
    }
    return true;
}

// kind is also the folder name, and anything but "scenes" selects the template texts, so pass
// exactly "scenes" or "templates". file is set for use in later messages; for an added text it has
// no bundle folder in front. text, file and error must not be null.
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
    // The name is checked by itself because the joined path can hide a bad one: an empty name
    // gives "scenes/.json", which would pass safeRelative in readFile.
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

// The returned reference stays valid while more folders are added, since std::map does not move
// its entries. A folder without matching files is cached too, as an empty list.
const std::vector<Content::JsonFile>& Content::jsonFiles(std::string_view folder) const {
    if (auto it = jsonFiles_.find(folder); it != jsonFiles_.end()) return it->second;
    std::vector<JsonFile> files;
    for (const std::string& f : listFiles(folder, ".json", false)) {
        JsonFile& file = files.emplace_back();
        file.path = std::string(folder) + "/" + f;
        std::string text;
        // A file that fails keeps its place in the list with json null and error set, so one bad
        // file does not hide the others.
        if (!readFile(file.path, &text, &file.error)) continue;
        if (auto json = parseJson(text, file.path, &file.error)) file.json = std::make_shared<const Json>(std::move(*json));
    }
    return jsonFiles_.emplace(std::string(folder), std::move(files)).first->second;
}

// Parses this one template only; templates named inside it are neither loaded nor checked.
// Failures are not cached. The pointer stays valid until addTemplateText replaces the same name or
// the Content is destroyed.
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

// Parses anew on every call; scene adds the cache. On failure out may already hold the objects
// before the bad one, so use it only when the result is true.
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

// A linear search is enough for so few entries. The shared pointer lets a caller keep a
// description after it has left the cache or been replaced by a new text.
std::shared_ptr<const SceneDesc> Content::scene(std::string_view name, std::string* error) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].first == name) {
            // Moves the hit to the front and keeps the order of the rest: with A, B, C cached,
            // asking for C gives C, A, B, so B is now the next to go.
            std::rotate(scenes_.begin(), scenes_.begin() + std::ptrdiff_t(i), scenes_.begin() + std::ptrdiff_t(i) + 1);
            return scenes_.front().second;
        }
    auto desc = std::make_shared<SceneDesc>();
    if (!sceneDesc(name, desc.get(), error)) return nullptr;
    // The oldest goes first; a load that holds it keeps its copy alive.
    if (scenes_.size() >= sceneCacheSize) scenes_.pop_back();
    scenes_.emplace(scenes_.begin(), std::string(name), desc);
    return desc;
}

namespace {
// Collects each name once, an object's own before its children's. Names already in out are
// skipped, so several trees can share one list.
void templateNamesIn(const ObjectDesc& d, std::vector<std::string>* out) {
    if (!d.templateName.empty() && std::find(out->begin(), out->end(), d.templateName) == out->end())
        out->push_back(d.templateName);
    for (const ObjectDesc& c : d.children) templateNamesIn(c, out);
}
} // namespace

// For a scene that uses template A, which names B, the first call decodes the scene and returns
// true, the second reads A, queues B and returns true, and the third reads B and returns false. An
// unreadable template is dropped from the queue and the rest go on.
bool Content::prepareScene(std::string_view name) const {
    std::string error;
    // Looks at the cache without calling scene, which would decode a missing scene at once and
    // change the order of the cache.
    const bool decoded = std::any_of(scenes_.begin(), scenes_.end(), [&](const auto& e) { return e.first == name; });
    if (preparing_ != name || !decoded) {
        // First step: the scene itself (again, if it has left the cache since).
        preparing_ = std::string(name);
        preparingTemplates_.clear();
        const auto desc = scene(name, &error);
        if (!desc) return false;
        for (const ObjectDesc& d : desc->objects) templateNamesIn(d, &preparingTemplates_);
        return !preparingTemplates_.empty();
    }
    // Then one template a step, with the templates that one names queued.
    if (preparingTemplates_.empty()) return false;
    const std::string t = std::move(preparingTemplates_.front());
    preparingTemplates_.erase(preparingTemplates_.begin());
    if (const Template* read = findTemplate(t, &error)) {
        std::vector<std::string> more;
        // findTemplate has cached t by now, so a template that names itself, or two that name each
        // other, are not queued again and the queue runs empty.
        templateNamesIn(read->root, &more);
        for (auto& m : more)
            if (!templates_.count(m) && std::find(preparingTemplates_.begin(), preparingTemplates_.end(), m) ==
                                             preparingTemplates_.end())
                preparingTemplates_.push_back(std::move(m));
    }
    return !preparingTemplates_.empty();
}

// The cached description has to go, or scene would keep returning the old one. Clearing preparing_
// makes the next prepareScene start over instead of working through the old scene's templates.
void Content::addSceneText(std::string name, std::string json) {
    std::erase_if(scenes_, [&](const auto& e) { return e.first == name; });
    if (preparing_ == name) preparing_.clear();
    sceneTexts_[std::move(name)] = std::move(json);
}
void Content::addTemplateText(std::string name, std::string json) {
    // Destroys the parsed Template, so pointers that findTemplate returned for this name must no
    // longer be in use.
    templates_.erase(name);
    templateTexts_[std::move(name)] = std::move(json);
}

// A refused folder name gives an empty list, as does a bundle without files. The size test is
// strict, so a file directly in the folder named just ".json" is left out, having no name before
// the extension.
std::vector<std::string> Content::listFiles(std::string_view folder, std::string_view extension, bool recursive) const {
    std::vector<std::string> names;
    if (!files_ || !safeRelative(folder)) return names;
    for (auto& rel : files_->list(std::string(folder)))
        if (rel.size() > extension.size() && std::string_view(rel).substr(rel.size() - extension.size()) == extension &&
            (recursive || rel.find('/') == std::string::npos))
            names.push_back(std::move(rel));
    sharedSort(names.begin(), names.end()); // the same order on every machine
    return names;
}

namespace {
// extension is a length, 5 for ".json": "menus/Main.json" becomes "menus/Main". Each name must be
// at least that long or the subtraction wraps; listFiles returns only longer ones.
std::vector<std::string> withoutExtension(std::vector<std::string> names, size_t extension) {
    for (auto& n : names) n.resize(n.size() - extension);
    return names;
}
} // namespace

// Added texts follow the sorted file names, so the whole list is not sorted, and a scene present
// in both forms is listed twice.
std::vector<std::string> Content::sceneNames() const {
    auto names = withoutExtension(listFiles("scenes", ".json", true), 5);
    for (const auto& [n, t] : sceneTexts_) names.push_back(n);
    return names;
}

std::vector<std::string> Content::templateNames() const {
    auto names = withoutExtension(listFiles("templates", ".json", true), 5);
    for (const auto& [n, t] : templateTexts_) names.push_back(n);
    return names;
}

} // namespace lw
