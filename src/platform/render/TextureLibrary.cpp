#include "platform/render/TextureLibrary.h"

#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Font.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace lw {

LW_REGISTER_SERVICE(TextureLibrary);

TextureLibrary& TextureLibrary::of(const World& world) { return world.service<TextureLibrary>(); }

struct TextureLibrary::Baking {
    std::string name;
    std::shared_ptr<const Font> font; // the bake draws its label with it
    TextureBake bake;
};

TextureLibrary::TextureLibrary(World& world) : world_(world) {}

TextureLibrary::~TextureLibrary() = default;

bool TextureLibrary::letUploadedPixelsGo_ = false;

void TextureLibrary::setLetUploadedPixelsGo(bool letGo) { letUploadedPixelsGo_ = letGo; }

bool TextureLibrary::prepareAhead_ = false;

void TextureLibrary::setPrepareAhead(bool on) { prepareAhead_ = on; }

double TextureLibrary::prepareBudgetMs_ = TextureLibrary::prepareBudgetMs;

void TextureLibrary::setPrepareBudget(double ms) { prepareBudgetMs_ = ms; }

std::string_view TextureLibrary::bakingAhead() const { return baking_ ? std::string_view(baking_->name) : std::string_view(); }

bool TextureLibrary::queuedForBaking(const std::string& name) const {
    const auto in = [&](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), name) != list.end(); };
    return in(preparing_) || in(preparingHidden_) || (baking_ && baking_->name == name);
}

void TextureLibrary::namesIn(const nlohmann::json& value, bool inTemplate, bool startsHidden) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (auto it = entries_.find(text); it != entries_.end()) {
            if (it->second.recipe && !it->second.baked && !queuedForBaking(text))
                (startsHidden ? preparingHidden_ : preparing_).push_back(text);
            return;
        }
        // Perhaps a template the scene places: its textures too, read on a
        // later frame (one level down is where the game's are; deeper ones
        // bake at their first draw as before).
        if (inTemplate || text.empty() || !templatesSeen_.insert(text).second) return;
        templatesToRead_.push_back({text, startsHidden});
    } else if (value.is_structured()) {
        // Objects and components that start hidden (a pause page, the results)
        // come after everything the scene shows at once: they may show only
        // later, or never.
        if (value.is_object())
            for (const char* flag : {"active", "enabled"})
                if (auto it = value.find(flag); it != value.end() && it->is_boolean() && !it->get<bool>())
                    startsHidden = true;
        for (const auto& item : value) namesIn(item, inTemplate, startsHidden);
    }
}

void TextureLibrary::prepareScene(std::string_view scene) {
    const Content* content = world_.content();
    if (!prepareAhead_ || !content) return;
    loadContent();
    std::string file, error;
    const std::string name = "scenes/" + std::string(scene) + ".json";
    if (!content->readFile(name, &file, &error)) return; // the scene change itself reports it
    auto json = parseJson(file, name, &error);
    if (!json) return;
    namesIn(*json, false, false);
}

bool TextureLibrary::readNextTemplate() {
    // A scene names a few hundred strings, and the driving scene's templates
    // (roads, levels) are 300 KB of text: each is looked up and read on its own
    // turn, not all in the frame that asked.
    const Content* content = world_.content();
    while (!templatesToRead_.empty()) {
        const auto [name, hidden] = templatesToRead_.front();
        templatesToRead_.erase(templatesToRead_.begin());
        std::string file, error;
        if (!content || !content->readFile("templates/" + name + ".json", &file, &error)) continue; // no template
        if (auto json = parseJson(file, name, &error)) namesIn(*json, true, hidden);
        return true;
    }
    return false;
}

void TextureLibrary::animate(World&) {
    if (preparing() == 0) return;
    const auto start = std::chrono::steady_clock::now();
    const auto spentMs = [&] {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    };
    // Baked pixels wait for the renderer (takeBakedAhead); past the cap, the
    // next frames bake on once it has taken them. At least one step a frame,
    // however slow the frame. What shows at once first, then the templates'
    // names, then what starts hidden.
    for (bool first = true; bakedAheadBytes_ < prepareBytes && (first || spentMs() < prepareBudgetMs_); first = false) {
        if (!baking_) {
            std::vector<std::string>* queue = !preparing_.empty() ? &preparing_ : nullptr;
            if (!queue && readNextTemplate()) continue;
            if (!queue && !preparingHidden_.empty()) queue = &preparingHidden_;
            if (!queue) break;
            const std::string name = queue->front();
            queue->erase(queue->begin());
            Entry* e = entry(name);
            if (e->baked || !e->recipe) continue;
            auto font = e->recipe->label.empty() ? nullptr : Font::get(world_.content());
            const Font* drawing = font.get();
            baking_.reset(new Baking{name, std::move(font), TextureBake(*e->recipe, drawing)});
        }
        if (!baking_->bake.step(prepareRows)) continue;
        Entry* e = entry(baking_->name);
        if (!e->baked && e->recipe) {
            install(*e, baking_->bake.take(), std::move(baking_->font));
            bakedAheadBytes_ += e->baked->pixels().size();
            bakedAhead_.push_back(baking_->name);
        }
        baking_.reset();
    }
}

std::vector<const Texture*> TextureLibrary::takeBakedAhead() {
    std::vector<const Texture*> out;
    for (const std::string& name : bakedAhead_)
        if (auto it = entries_.find(name); it != entries_.end() && it->second.baked) out.push_back(it->second.baked.get());
    bakedAhead_.clear();
    bakedAheadBytes_ = 0;
    return out;
}

void TextureLibrary::install(Entry& e, Texture texture, std::shared_ptr<const Font> font) {
    e.baked = std::make_unique<Texture>(std::move(texture));
    if (letUploadedPixelsGo_)
        e.baked->setRemake([recipe = *e.recipe, font = std::move(font)] { return bakeTexture(recipe, font.get()); });
}

void TextureLibrary::loadContent() {
    if (contentLoaded_) return;
    contentLoaded_ = true;
    const Content* content = world_.content();
    if (!content || content->folder().empty()) return;
    // Parsed once for the bundle: each new world only makes its entries.
    for (const Content::JsonFile& f : content->jsonFiles("textures")) {
        if (!f.json) {
            Log::error("texture", f.error);
            continue;
        }
        addRecipeEntries(f.path, *f.json);
    }
}

bool TextureLibrary::addRecipes(const std::string& file, std::string_view text) {
    loadContent(); // the bundle's recipes first, so clashes are reported against them
    std::string error;
    auto json = parseJson(text, file, &error);
    if (!json) {
        Log::error("texture", error);
        return false;
    }
    return addRecipeEntries(file, *json);
}

bool TextureLibrary::addRecipeEntries(const std::string& file, const nlohmann::json& json) {
    if (!json.is_object()) {
        Log::error("texture", file + ": expected an object of named recipes {\"Name\": {\"kind\": ...}}");
        return false;
    }
    bool ok = true;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string& name = it.key();
        if (name == "comment" || name.rfind("//", 0) == 0) continue;
        if (auto existing = entries_.find(name); existing != entries_.end()) {
            Log::error("texture", file + ": entry \"" + name + "\": already defined" +
                                      (existing->second.file.empty() ? std::string() : " in " + existing->second.file));
            ok = false;
            continue;
        }
        Entry e;
        e.file = file;
        std::string why;
        e.recipe = TextureRecipe::parse(name, it.value(), &why);
        e.source = e.recipe ? Source::Recipe : Source::Broken;
        if (e.recipe) {
            e.size = {e.recipe->width, e.recipe->height};
        } else {
            Log::error("texture", file + ": entry \"" + name + "\": " + why + "; showing the fallback texture");
            ok = false;
            // Keep the intended size when it was readable, so layouts stay put.
            const Json& s = it.value().is_object() ? it.value().value("size", Json()) : Json();
            auto side = [&](int i) {
                return s[size_t(i)].is_number_integer() ? s[size_t(i)].get<int64_t>() : int64_t(0);
            };
            if (s.is_array() && s.size() == 2 && side(0) > 0 && side(1) > 0 && side(0) <= 2048 && side(1) <= 2048)
                e.size = {int(side(0)), int(side(1))};
        }
        entries_.emplace(name, std::move(e));
    }
    return ok;
}

void TextureLibrary::add(Texture texture) {
    loadContent(); // a texture made in code replaces a recipe of the same name
    Entry e;
    e.source = Source::Code;
    e.size = {texture.width(), texture.height()};
    const std::string name = texture.name();
    e.baked = std::make_unique<Texture>(std::move(texture));
    entries_.insert_or_assign(name, std::move(e));
}

TextureLibrary::Entry* TextureLibrary::entry(std::string_view name) {
    loadContent();
    if (auto it = entries_.find(name); it != entries_.end()) return &it->second;
    // An unknown name is remembered as broken so it is reported once.
    Log::error("texture", "no texture named \"" + std::string(name) + "\"; showing the fallback texture");
    Entry e;
    return &entries_.emplace(std::string(name), std::move(e)).first->second;
}

const Texture* TextureLibrary::find(std::string_view name) {
    if (name.empty()) return nullptr;
    Entry* e = entry(name);
    if (!e->baked) {
        if (e->recipe) {
            // Drawn before its bake ahead finished: the rest of it now.
            if (baking_ && baking_->name == name) {
                while (!baking_->bake.step(1 << 30)) {
                }
                install(*e, baking_->bake.take(), std::move(baking_->font));
                baking_.reset();
                return e->baked.get();
            }
            const bool needsFont = !e->recipe->label.empty();
            auto font = needsFont ? Font::get(world_.content()) : nullptr;
            Texture baked = bakeTexture(*e->recipe, font.get());
            install(*e, std::move(baked), std::move(font));
        } else {
            e->baked = std::make_unique<Texture>(Texture::checker(std::string(name), e->size.x, e->size.y));
        }
    }
    return e->baked.get();
}

glm::ivec2 TextureLibrary::size(std::string_view name) {
    if (name.empty()) return {0, 0};
    return entry(name)->size;
}

bool TextureLibrary::has(std::string_view name) {
    loadContent();
    auto it = entries_.find(name);
    return it != entries_.end() && (it->second.source == Source::Recipe || it->second.source == Source::Code);
}

std::vector<std::string> TextureLibrary::names() {
    loadContent();
    std::vector<std::string> out;
    for (const auto& [name, e] : entries_)
        if (e.source != Source::Unknown) out.push_back(name);
    return out;
}

} // namespace lw
