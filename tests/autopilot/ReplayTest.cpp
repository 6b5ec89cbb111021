// Recorded drives replayed in this process: each fixture in tests/app/replays
// must end in the state hash it was recorded with. The browser build runs the
// same test under node, so the native recording also checks that the game
// plays the same in WebAssembly.
#include "platform/audio/ClipLibrary.h"
#include "platform/backends/headless/HeadlessSession.h"
#include "platform/core/Content.h"
#include "platform/core/Log.h"
#include "platform/core/StateHash.h"
#include "platform/core/StaticFields.h"
#include "platform/input/InputTimeline.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/Prefs.h"

#include "platform/core/CompiledPack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include "platform/core/Dump.h"

namespace {

struct Replayed {
    std::string hash;
    std::string error;
    nlohmann::json dump; // the end state the hash is taken of
};

// compiled: from the content as the page gets it (every .json compiled, in one
// pack), which must play the same drive to the same state.
Replayed replay(const std::string& fixture, bool compiled) {
    Replayed r;
    auto timeline = lw::InputTimeline::load(std::string(LANEWAY_TEST_DIR) + "/app/replays/" + fixture, &r.error);
    if (!timeline) return r;
    std::unique_ptr<lw::Content> content;
    if (compiled) {
        const auto files = laneway_test::compiledFiles(LANEWAY_CONTENT_DIR, &r.error);
        if (files.empty()) return r;
        content = lw::Content::openPack("laneway.data", laneway_test::packOf(files), &r.error);
    } else {
        content = lw::Content::open(LANEWAY_CONTENT_DIR, &r.error);
    }
    if (!content) return r;
    lw::ClipLibrary::shared().loadAll(*content);
    const lw::TimelineRun& run = timeline->run();
    const nlohmann::json before = lw::StaticFields::dump();
    lw::StaticFields::restore(nlohmann::json::parse(run.statics, nullptr, false));
    lw::Prefs::install(std::make_unique<lw::MemoryPrefStore>());
    lw::LogCapture quiet;
    {
        lw::SessionSettings s;
        s.scene = run.scene;
        s.seed = run.seed.value_or(1);
        s.screenWidth = timeline->screenWidth();
        s.screenHeight = timeline->screenHeight();
        s.touchScreen = timeline->touchScreen();
        s.assignments = run.assignments;
        int code = 0;
        auto session = lw::HeadlessSession::start(*content, s, &r.error, &code);
        if (session) {
            session->setTimeline(&*timeline);
            for (std::uint64_t f = 0; f < run.frames; ++f) session->step(run.dt);
            // The test binary has process-wide fields of its own test components:
            // the state is the game's, the fields the recording started from.
            nlohmann::json dump = lw::dumpWorld(session->world());
            const nlohmann::json gameStatics = nlohmann::json::parse(run.statics, nullptr, false);
            for (auto it = dump["statics"].begin(); it != dump["statics"].end();)
                it = gameStatics.contains(it.key()) ? std::next(it) : dump["statics"].erase(it);
            r.hash = lw::stateHashOfDump(dump);
            r.dump = std::move(dump);
        }
    }
    lw::Prefs::install(nullptr);
    lw::StaticFields::restore(before);
    return r;
}

TEST(RecordedReplays, EachEndsInTheStateItWasRecordedIn) {
    for (const char* fixture : {"stunts1.json", "getaway1.json", "destruction1.json", "endless-destruction.json"}) {
        SCOPED_TRACE(fixture);
        auto timeline = lw::InputTimeline::load(std::string(LANEWAY_TEST_DIR) + "/app/replays/" + fixture, nullptr);
        ASSERT_TRUE(timeline);
        ASSERT_FALSE(timeline->run().hash.empty());
        ASSERT_GT(timeline->run().frames, 0u);
        ASSERT_GT(timeline->eventCount(), 0u) << "a replay that swipes nothing proves little";
        for (const bool compiled : {false, true}) {
            SCOPED_TRACE(compiled ? "compiled content" : "JSON text");
            const Replayed r = replay(fixture, compiled);
            ASSERT_TRUE(r.error.empty()) << r.error;
            EXPECT_EQ(r.hash, timeline->run().hash);
        }
    }
}

// What the driving scene holds for the endless and daily roads alone: the
// run's component on the manager (and its pointer to itself), the HUD's
// references to its caption and results page, the two objects themselves and
// the screen buttons' lists of their pictures. A mission never shows them.
void leaveOutTheEndlessRun(nlohmann::json& dump) {
    auto endlessOnly = [](const std::string& path) {
        return path == "Hud/PlayArea/DistanceTitle" || path == "Hud/EndlessResults" ||
               path.rfind("Hud/EndlessResults/", 0) == 0;
    };
    nlohmann::json kept = nlohmann::json::array();
    for (auto& object : dump["objects"]) {
        if (endlessOnly(object.value("path", std::string()))) continue;
        auto& components = object["components"];
        for (auto it = components.begin(); it != components.end();) {
            if (it->value("type", std::string()) == "EndlessRun") {
                it = components.erase(it);
                continue;
            }
            if (it->value("type", std::string()) == "UiElementsManager") {
                (*it)["fields"].erase("endlessTitle");
                (*it)["fields"].erase("endlessResults");
            }
            for (auto& [name, field] : (*it)["fields"].items()) {
                if (!field.is_array()) continue;
                nlohmann::json list = nlohmann::json::array();
                for (auto& entry : field)
                    if (!entry.is_string() || !endlessOnly(entry.get<std::string>())) list.push_back(entry);
                field = std::move(list);
            }
            ++it;
        }
        kept.push_back(std::move(object));
    }
    dump["objects"] = std::move(kept);
    dump["statics"].erase("EndlessRun");
}

// The missions' recordings were made before the endless roads existed. Their
// fixtures were recorded again because the driving scene gained the endless
// run's parts, which every dump shows; with those parts left out, each mission
// must end in exactly the state it ended in then, to the last rounded number.
TEST(RecordedReplays, TheMissionsPlayAsTheyDidBeforeTheEndlessRoads) {
    const struct {
        const char* fixture;
        const char* hashBefore;
    } missions[] = {
        {"stunts1.json", "e93ba760af49d314"},
        {"getaway1.json", "fc08ecb7d12035f5"},
        {"destruction1.json", "fece751012e6bfb8"},
    };
    for (const auto& m : missions) {
        SCOPED_TRACE(m.fixture);
        Replayed r = replay(m.fixture, false);
        ASSERT_TRUE(r.error.empty()) << r.error;
        leaveOutTheEndlessRun(r.dump);
        EXPECT_EQ(lw::stateHashOfDump(r.dump), m.hashBefore);
    }
}

} // namespace
