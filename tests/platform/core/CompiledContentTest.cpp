// The page reads the content compiled; the desktop and the runner read the
// text. Every scene of the bundle must make the same world from both: the same
// dump (what `--dump` writes) after its first frames.
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Content.h"
#include "platform/core/Dump.h"
#include "platform/core/Log.h"
#include "platform/core/StaticFields.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include "CompiledPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

std::string dumpAfterFrames(const lw::Content& content, const std::string& scene, std::vector<std::string> sets,
                            int frames, std::string* error) {
    const nlohmann::json before = lw::StaticFields::dump();
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    std::string dump;
    {
        lw::LogCapture quiet;
        lw::SessionSettings s;
        s.scene = scene;
        s.assignments = std::move(sets);
        int code = 0;
        if (auto session = lw::HeadlessSession::start(content, s, error, &code)) {
            for (int f = 0; f < frames; ++f) session->step(1.0 / 60);
            dump = lw::dumpWorldText(session->world());
        }
    }
    lw::Prefs::install(nullptr);
    lw::StaticFields::restore(before);
    return dump;
}

TEST(CompiledContent, EverySceneLoadsToTheSameWorldAsFromTheText) {
    std::string error;
    auto text = lw::Content::open(LANEWAY_CONTENT_DIR, &error);
    ASSERT_TRUE(text) << error;
    const auto files = laneway_test::compiledFiles(LANEWAY_CONTENT_DIR, &error);
    ASSERT_FALSE(files.empty()) << error;
    // Named as the folder, so that messages compare too.
    auto compiled = lw::Content::openPack(LANEWAY_CONTENT_DIR, laneway_test::packOf(files), &error);
    ASSERT_TRUE(compiled) << error;
    std::string bytes;
    ASSERT_TRUE(compiled->readFile("scenes/Menu.json", &bytes, &error)) << error;
    ASSERT_TRUE(lw::BinaryJson::isEncoded(bytes)) << "the pack must hold the compiled form";

    EXPECT_EQ(compiled->buildList(), text->buildList());
    EXPECT_EQ(compiled->layers(), text->layers());
    lw::ClipLibrary::shared().loadAll(*text);
    // Every scene, and the drive scene once for each mission (its level, its
    // theme's layers and templates).
    std::vector<std::pair<std::string, std::vector<std::string>>> runs;
    for (const std::string& scene : text->sceneNames()) runs.push_back({scene, {}});
    ASSERT_GE(runs.size(), 7u);
    for (int theme = 1; theme <= 3; ++theme)
        for (int level = 1; level <= 5; ++level)
            runs.push_back({"GameScene1",
                            {"selectedThemeNumber=" + std::to_string(theme), "selectedLevelNumber=" + std::to_string(level),
                             "selectedCartoShow=1", "tutoShown=true"}});
    for (const auto& [scene, sets] : runs) {
        SCOPED_TRACE(scene + (sets.empty() ? "" : " " + sets[0] + " " + sets[1]));
        std::string textError, compiledError;
        const std::string fromText = dumpAfterFrames(*text, scene, sets, 5, &textError);
        const std::string fromCompiled = dumpAfterFrames(*compiled, scene, sets, 5, &compiledError);
        EXPECT_EQ(compiledError, textError);
        EXPECT_FALSE(fromText.empty() && textError.empty());
        EXPECT_EQ(fromCompiled, fromText);
    }
}

} // namespace
