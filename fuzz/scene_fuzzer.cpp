// The scene and template loader on arbitrary text: the input is staged as a
// scene and checked as a template, against the real bundle (its layers, its
// templates, every registered component type). Bad data must come back as an
// error message, never as a crash, a leak or undefined behaviour; good data
// is staged and freed without running a hook.
#include "FuzzSupport.h"

#include "platform/core/Content.h"
#include "platform/core/Object.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const lw::Content& bundle() {
    static std::unique_ptr<lw::Content> content = [] {
        std::string error;
        auto c = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
        if (!c) {
            std::fprintf(stderr, "scene_fuzzer: %s\n", error.c_str());
            std::abort();
        }
        return c;
    }();
    return *content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lw::fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);

    // A copy of the bundle per input: templates are cached on the content, and
    // a template parsed from one input must not leak into the next.
    std::string error;
    auto content = lw::Content::open(bundle().folder(), &error);
    if (!content) lw::fuzz::fail("the bundle stopped opening");
    content->addSceneText("FuzzScene", text);
    content->addTemplateText("fuzz/FuzzTemplate", text);

    lw::World world(content.get());
    std::vector<lw::Object*> roots;
    if (lw::SceneLoader::stageScene(world, *content, "FuzzScene", &roots, &error)) {
        for (lw::Object* r : roots) world.unstage(r);
    } else if (error.empty()) {
        lw::fuzz::fail("a scene was refused without a message");
    }

    error.clear();
    if (const lw::Template* t = content->findTemplate("fuzz/FuzzTemplate", &error)) {
        if (!lw::SceneLoader::checkTemplate(world, *t, &error) && error.empty())
            lw::fuzz::fail("a template was refused without a message");
    } else if (error.empty()) {
        lw::fuzz::fail("a template was refused without a message");
    }
    return 0;
}
