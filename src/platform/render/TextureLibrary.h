#pragma once
// Every texture the game names, by name. Recipes come from the content bundle's
// textures/*.json (read once, on first use, and checked entry by entry); each
// texture is baked on first use and kept. Screens size images by a texture's
// layout size, which needs no baking.
//
// Failures stay visible: a malformed file, a bad recipe or an unknown name logs
// one error (naming the file and entry, or the name) and that name shows the
// magenta checker fallback from then on. The empty name means "no texture".
#include "platform/core/WorldService.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureBake.h"
#include "platform/render/TextureRecipe.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lw {

class World;

class TextureLibrary : public WorldService {
public:
    explicit TextureLibrary(World& world);
    ~TextureLibrary() override;
    static TextureLibrary& of(const World& world);

    // Null for the empty name; otherwise the texture or the fallback.
    const Texture* find(std::string_view name);
    // Layout size without baking; (0, 0) for the empty name.
    glm::ivec2 size(std::string_view name);
    // True when a good recipe or texture has that name.
    bool has(std::string_view name);
    std::vector<std::string> names();

    // Recipes given as text (tests, tools); checked now. False when the text or
    // any entry was bad (each logged).
    bool addRecipes(const std::string& file, std::string_view json);
    // A texture made in code, under its own name.
    void add(Texture texture);

    static constexpr int fallbackSize = 64;

    // Recipe textures baked from now on drop their pixels once the renderer has
    // uploaded them and bake them again if they are read later (Texture::setRemake).
    // The page turns this on: its memory only grows, and a GPU copy of every
    // texture besides the baked pixels was most of it. Off by default: tools and
    // desktops keep the pixels.
    static void setLetUploadedPixelsGo(bool letGo);

    // Bakes the textures a scene names (its file and the templates it uses;
    // those under objects or components that start inactive last) ahead of
    // its first draw, a few rows at a time within a few milliseconds each
    // frame, so neither the frame that shows the scene nor one large panel
    // holds the page for long (a scene's textures baked at its first draw were
    // a main-thread task of 200 ms; one large panel alone is 50-100 ms).
    // Screens that wait before a scene change call it; it does nothing unless
    // turned on (the page does; elsewhere the baking waits for the first draw,
    // and a headless run bakes nothing).
    void prepareScene(std::string_view scene);
    static void setPrepareAhead(bool on);
    // Baking ahead runs on screens that wait (the start-up second, the loading
    // screen), where a frame has the time: 8 ms of it keeps their frames far
    // from a long task and gets a scene's textures done in the time they show.
    static constexpr double prepareBudgetMs = 8.0;
    // The time a frame may bake ahead (tests: 0 bakes one band a frame).
    static void setPrepareBudget(double ms);
    // The texture being baked ahead now, if any.
    std::string_view bakingAhead() const;
    // Rows of one texture painted between looks at the clock.
    static constexpr int prepareRows = 8;
    // Textures baked ahead wait in memory until the renderer takes them
    // (takeBakedAhead); on the page that memory is never given back, so baking
    // ahead pauses while this much waits.
    static constexpr size_t prepareBytes = size_t(4) << 20;
    // Textures still waiting to be baked ahead (the one being baked included).
    // Textures (and templates to look through) still waiting to be baked
    // ahead, the one being baked included.
    size_t preparing() const {
        return preparing_.size() + preparingHidden_.size() + templatesToRead_.size() + (baking_ ? 1 : 0);
    }
    // Bakes ahead within the frame's budget (in the animation step: the last one before the picture).
    void animate(World& world) override;
    // The textures baked ahead since the last call, for the renderer to put on
    // the GPU now (where their pixels can be let go) rather than at their first
    // draw. Valid until the library changes.
    std::vector<const Texture*> takeBakedAhead();

private:
    enum class Source { Recipe, Code, Broken, Unknown };
    struct Entry {
        Source source = Source::Unknown;
        std::string file;
        std::optional<TextureRecipe> recipe; // empty: broken (shows the fallback)
        glm::ivec2 size{fallbackSize, fallbackSize};
        std::unique_ptr<Texture> baked;
    };
    void loadContent();
    bool addRecipeEntries(const std::string& file, const nlohmann::json& json);
    Entry* entry(std::string_view name);

    void namesIn(const nlohmann::json& value, bool inTemplate, bool startsHidden);
    // Looks through the next template a prepared scene names; false when none is left.
    bool readNextTemplate();
    // The texture of a finished bake, kept in its entry.
    void install(Entry& e, Texture texture, std::shared_ptr<const Font> font);
    bool queuedForBaking(const std::string& name) const;

    struct Baking;
    static bool letUploadedPixelsGo_;
    static bool prepareAhead_;
    static double prepareBudgetMs_;
    std::vector<std::string> preparing_;       // shown at once
    std::vector<std::string> preparingHidden_; // under what starts hidden
    std::vector<std::pair<std::string, bool>> templatesToRead_; // (name, starts hidden)
    std::set<std::string, std::less<>> templatesSeen_; // looked through once: a baked texture stays baked
    std::unique_ptr<Baking> baking_;     // the texture being baked ahead, row by row
    std::vector<std::string> bakedAhead_; // baked ahead, not yet taken by the renderer
    size_t bakedAheadBytes_ = 0;
    World& world_;
    bool contentLoaded_ = false;
    std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace lw
