#pragma once
// The game's content bundle: scenes, templates, layer names and the build list,
// read from one folder, or (in the browser) from one downloaded buffer that
// holds every file of the folder (a pack; tools/web-pack.mjs writes it, with
// every .json compiled by tools/content-compile: BinaryJson.h).
//   build.json      {"scenes": ["Startup", "Loading", ...]}   index 0 = start-up
//   layers.json     {"layers": ["Default", ..., "Obstacle", ...]}  up to 32, index = number
//   scenes/NAME.json, templates/NAME.json (NAME may contain folders)
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lw {

class Template;
struct SceneDesc;

class Content {
public:
    ~Content();
    // Reads the build list and the layers; errors name the file and entry.
    static std::unique_ptr<Content> open(const std::string& folder, std::string* error);
    // The same from a pack: "LWPACK1\n", the number of files (u32, little
    // endian), then for each file its name's length and its size (u32 each)
    // and its name (a path relative to the bundle's folder), then the files'
    // bytes back to back in that order. name stands for the folder in
    // messages. A pack that is cut short, has bytes left over, or names a
    // file twice or outside the bundle is refused.
    static std::unique_ptr<Content> openPack(std::string name, std::string bytes, std::string* error);
    // An empty bundle (tests that build scenes from strings).
    static std::unique_ptr<Content> empty();

    // The folder (or the pack's name); empty for a bundle of texts only.
    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& buildList() const { return buildList_; }
    bool hasScene(std::string_view name) const;

    // Layer number by name, -1 if there is none.
    int layer(std::string_view name) const;
    const std::string& layerName(int layer) const;
    const std::vector<std::string>& layers() const { return layers_; }

    // Reads a file of the bundle ("scenes/Menu.json"). Names with "..", a
    // leading "/" or a backslash are refused so data cannot reach outside.
    bool readFile(std::string_view relative, std::string* out, std::string* error) const;
    bool hasFile(std::string_view relative) const;
    // The files below a folder of the bundle whose names end in extension
    // (".json"), as paths relative to that folder, sorted; with recursive,
    // those in its sub-folders too.
    std::vector<std::string> listFiles(std::string_view folder, std::string_view extension, bool recursive) const;

    // Every ".json" file directly in a folder of the bundle, in listFiles'
    // order, each parsed (parseJson, named by its path in the bundle) or with
    // the reason it was not; read once and kept for the bundle's life, as the
    // templates are, since every new world reads them (the texture recipes:
    // a headless run of many missions reads them once).
    struct JsonFile {
        std::string path; // "textures/ui.json"
        std::shared_ptr<const nlohmann::json> json; // null: unreadable or not JSON
        std::string error;
    };
    const std::vector<JsonFile>& jsonFiles(std::string_view folder) const;

    // A template, parsed once and cached; null and *error on failure.
    const Template* findTemplate(std::string_view name, std::string* error) const;
    // A scene's description, parsed from its file (or an added text).
    bool sceneDesc(std::string_view name, SceneDesc* out, std::string* error) const;
    // The same, decoded once and shared: the last sceneCacheSize scenes asked
    // for stay decoded, so loading a scene again (a retry, the next mission,
    // a headless run of many missions) only stages it. Null and *error on
    // failure (a failure is not kept: the next call reads the file again).
    std::shared_ptr<const SceneDesc> scene(std::string_view name, std::string* error) const;
    // Decodes a scene and the templates it names ahead of its load (while a
    // loading screen shows), one step a call so that no single frame does it
    // all; true while there is more to do. Errors are left for the load to
    // report. Nothing here creates an object.
    bool prepareScene(std::string_view name) const;
    static constexpr size_t sceneCacheSize = 3;

    // For tests and tools: scenes and templates given as text instead of files.
    void addSceneText(std::string name, std::string json);
    void addTemplateText(std::string name, std::string json);
    void setLayers(std::vector<std::string> layers) { layers_ = std::move(layers); }
    void setBuildList(std::vector<std::string> list) { buildList_ = std::move(list); }

    // Every template and scene name present in the bundle (for validation tools).
    std::vector<std::string> sceneNames() const;
    std::vector<std::string> templateNames() const;

private:
    bool source(const char* kind, std::string_view name, std::string* text, std::string* file,
                std::string* error) const;

    bool readLists(std::string* error);

    // Where the files come from: a folder on disk or a pack in memory. The
    // browser build opens only packs, so its download carries no folder code.
    class Source;
    class FolderSource;
    class PackSource;

    std::string folder_;
    std::unique_ptr<const Source> files_; // null: a bundle of texts only
    std::vector<std::string> buildList_;
    std::vector<std::string> layers_;
    std::map<std::string, std::string, std::less<>> sceneTexts_;
    std::map<std::string, std::string, std::less<>> templateTexts_;
    mutable std::map<std::string, std::unique_ptr<Template>, std::less<>> templates_;
    mutable std::map<std::string, std::vector<JsonFile>, std::less<>> jsonFiles_;
    // Decoded scenes, the most recently asked for first.
    mutable std::vector<std::pair<std::string, std::shared_ptr<const SceneDesc>>> scenes_;
    // What prepareScene still has to decode: the scene's template names.
    mutable std::string preparing_;
    mutable std::vector<std::string> preparingTemplates_;
};

// The deepest nesting of arrays and objects any JSON reader of the game takes.
// The content needs 14 levels at most; a scene nests two levels per level of
// children.
inline constexpr int maxJsonDepth = 128;

// Parses JSON text, or decodes the compiled form (BinaryJson.h) when the bytes
// are that; on failure, *error says "file: line L, column C: what" (or where
// the compiled bytes went wrong), or that the value nests deeper than
// maxJsonDepth. Every reader of the game's JSON (content, recipes, timelines,
// replays) goes through here. The page's build reads the compiled form only,
// unless the program called JsonText::allow().
std::optional<nlohmann::json> parseJson(std::string_view text, const std::string& file, std::string* error);

// A value as an error message may show it: a number, true, false, null or a
// text cut to a few dozen characters, or "an array of 3 items" / "an object
// of 2 keys", so that a message never prints a whole (deep or huge) value back.
std::string jsonPreview(const nlohmann::json& value);

// How deeply value nests arrays and objects (a number: 0; [] or {}: 1),
// measured without recursion.
int jsonDepth(const nlohmann::json& value);

} // namespace lw
