#include "progress/Loading.h"

#include "platform/core/FieldTraits.h"
#include "platform/core/StaticFields.h"
#include "progress/LoadingText.h"

#include "platform/render/TextureLibrary.h"

#include <algorithm>

LW_REGISTER_COMPONENT(Loading);

void Loading::declare(lw::TypeBuilder<Loading>& t) {
    LW_FIELD(t, _loadingText);
    t.message("After", &Loading::After);
    t.message("SetText", &Loading::SetText);
}
LW_STATIC_FIELD(Loading, levelname);

namespace {
constexpr float minimumDisplayTime = 3.0f;

bool inBuild(const lw::World& world, const std::string& name) {
    const lw::Content* c = world.content();
    if (!c || name.empty()) return false;
    const auto& list = c->buildList();
    return std::find(list.begin(), list.end(), name) != list.end();
}
} // namespace

void Loading::Open(std::string_view target) {
    levelname = std::string(target);
    lw::World::current().loadScene("Loading");
}

void Loading::onFirstFrame() {
    // A paused scene may have been left through here: the wait must run.
    world().setTimeScale(1.0f);
    invoke("After", minimumDisplayTime);
    // The next scene's textures are baked while this screen shows (where the
    // engine is told to), not all in the frame that first draws it.
    lw::TextureLibrary::of(world()).prepareScene(levelname);
}

void Loading::After() { loadGame = true; }

void Loading::onFrame() {
    if (!loadGame) return;
    if (!inBuild(world(), levelname)) {
        // Nothing would ever open; the menu is the one place every player can go on from.
        lw::Log::error("progress", "loading screen: \"" + levelname + "\" is no scene of the build; opening \"Menu\"");
        world().loadScene("Menu");
        return;
    }
    if (world().sceneStreamProgress(levelname) >= 1.0f) {
        lw::Log::info("progress", "loading screen opens \"" + levelname + "\"");
        world().loadScene(levelname);
    }
}

void Loading::SetText(const std::string& text) { startSequence(typeLoadingText(_loadingText, text)); }
