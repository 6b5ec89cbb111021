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
// Where the engine bakes the next scene's textures ahead (the page), the
// screen stays up to this much longer while they are still baking, so the
// scene's first frame does not bake the rest at once; elsewhere nothing is
// baked ahead and the screen opens the scene at its time.
constexpr float longestWaitForTextures = 2.0f;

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
}

void Loading::After() {
    loadGame = true;
    texturesDeadline = world().clock().unscaledTime + double(longestWaitForTextures);
}

void Loading::onFrame() {
    // The next scene's textures are baked while this screen shows (where the
    // engine is told to), not all in the frame that first draws it. Looking
    // them up reads the next scene's file: from the second frame, so the
    // frame that builds this screen does not do that as well.
    if (framesShown < 2 && ++framesShown == 2) {
        lw::TextureLibrary::of(world()).prepareScene(levelname);
    } else if (framesShown == 2 && decodingScene) {
        // The scene and its templates are decoded a step a frame from the
        // third, so the frame that opens the scene only builds its objects.
        const lw::Content* c = world().content();
        decodingScene = c && inBuild(world(), levelname) && c->prepareScene(levelname);
    }
    if (!loadGame) return;
    if (!inBuild(world(), levelname)) {
        // Nothing would ever open; the menu is the one place every player can go on from.
        lw::Log::error("progress", "loading screen: \"" + levelname + "\" is no scene of the build; opening \"Menu\"");
        world().loadScene("Menu");
        return;
    }
    if (lw::TextureLibrary::of(world()).preparing() > 0 && world().clock().unscaledTime < texturesDeadline) return;
    if (world().sceneStreamProgress(levelname) >= 1.0f) {
        lw::Log::info("progress", "loading screen opens \"" + levelname + "\"");
        world().loadScene(levelname);
    }
}

void Loading::SetText(const std::string& text) { startSequence(typeLoadingText(_loadingText, text)); }
