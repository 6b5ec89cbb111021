// End-to-end: whole drives of the sample missions in the runner binary, with
// swipe timelines (tests/app/drives/) that win each one and that crash into
// an obstacle. It starts the native runner binary, so the browser build
// leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#include "platform/backends/native/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

struct Drive {
    const char* timeline; // in tests/app/drives
    int theme;
    double seconds;
    const char* status;   // the mission manager's at the end
    const char* lastContact;
    int contacts;         // log lines of the kind below
    const char* contactKind;
    int score;
};

struct RunResult {
    int exitCode = -1;
    std::string log;
    nlohmann::json dump;
};

class SampleDrives : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) / ("laneway-sample-drives-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The runner on the driving scene with these arguments; the dump is read back.
    RunResult runner(const std::string& args) {
        const fs::path dumpFile = dir / "dump.json";
        fs::remove(dumpFile);
        const std::string cmd = std::string(LANEWAY_RUNNER) + " --headless --scene GameScene1 " + args + " --dump " +
                                dumpFile.string() + " 2>&1";
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.log.append(buf, n);
        const int status = pclose(p);
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dumpFile);
        if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
        return r;
    }
    RunResult run(const Drive& d, const fs::path& store) {
        return runner("--seconds " + std::to_string(d.seconds) + " --prefs " + store.string() + " --input " +
                      (fs::path(LANEWAY_TEST_DIR) / "app" / "drives" / d.timeline).string() +
                      " --set selectedThemeNumber=" + std::to_string(d.theme) +
                      " --set selectedLevelNumber=1 --set selectedCartoShow=1 --set 'tutoShown=\"true\"'");
    }
    static const nlohmann::json* missionManager(const nlohmann::json& dump) {
        for (const auto& o : dump["objects"])
            for (const auto& c : o["components"])
                if (c["type"] == "GameManager") return &c["fields"];
        return nullptr;
    }
    static int count(const std::string& log, const std::string& needle) {
        int n = 0;
        for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) ++n;
        return n;
    }
    fs::path dir;
};

TEST_F(SampleDrives, EachSampleMissionIsWonByItsTimelineAndLostAtAnObstacle) {
    const Drive drives[] = {
        {"stunts1-win.json", 1, 40.0, "completed", "EndTriggerEndTriggerEndTrigger1", 3, "[car] Jumpheare", 1600},
        {"stunts1-crash.json", 1, 20.0, "failed", "ObstacleObstacleObstacle2", 2, "[car] Jumpheare", 1000},
        {"getaway1-win.json", 2, 45.0, "completed", "EndTriggerEndTriggerEndTrigger1", 0, "[car] BackSide", 400},
        {"getaway1-crash.json", 2, 29.0, "failed", "ObstacleObstacleObstacle2", 1, "[car] BackSide", 0},
        {"destruction1-win.json", 3, 50.0, "completed", "EndTriggerEndTriggerEndTrigger1", 4, "[car] BackSide", 1400},
        {"destruction1-crash.json", 3, 26.5, "failed", "ObstacleObstacleObstacle2", 2, "[car] BackSide", 400},
    };
    for (const Drive& d : drives) {
        SCOPED_TRACE(d.timeline);
        const fs::path store = dir / (std::string(d.timeline) + ".sqlite");
        const RunResult r = run(d, store);
        ASSERT_EQ(r.exitCode, 0) << r.log;
        const nlohmann::json* gm = missionManager(r.dump);
        ASSERT_NE(gm, nullptr) << "still in the driving scene\n" << r.log;
        EXPECT_EQ((*gm)["_status"], d.status) << r.log;
        EXPECT_EQ((*gm)["currentScore"], d.score);
        // The run met its last track object and nothing after it.
        const size_t last = r.log.rfind("[car] ");
        ASSERT_NE(last, std::string::npos) << r.log;
        EXPECT_EQ(r.log.compare(last + 6, std::string(d.lastContact).size(), d.lastContact), 0) << r.log;
        EXPECT_EQ(count(r.log, d.contactKind), d.contacts) << r.log;
        EXPECT_EQ(count(r.log, "[car] Obstacle"), d.status == std::string("failed") ? 1 : 0);

        // A win records the mission as completed, in the record and in the store.
        const bool won = d.status == std::string("completed");
        const std::string key = "Theme" + std::to_string(d.theme) + "UnlockedLevels";
        EXPECT_EQ(r.dump["statics"]["StaticVariables"]["theme" + std::to_string(d.theme) + "CompletedLevels"], won ? 1 : 0);
        std::string notice;
        auto prefs = lw::SqlitePrefStore::open(store.string(), &notice);
        ASSERT_TRUE(prefs) << notice;
        EXPECT_EQ(prefs->hasKey(key), won) << key;
        if (won) {
            EXPECT_EQ(prefs->getInt(key, -1), 1) << key;
        }
        EXPECT_EQ(prefs->getString("TutorialShown", "?"), "?") << "the flag was already \"true\": not written again";
    }
}

TEST_F(SampleDrives, AMissionWithoutALevelGoesBackToTheGarageThroughTheLoadingScreen) {
    // Each theme has five missions: a sixth has no level description.
    const RunResult r = runner("--seconds 3.5 --memory-prefs --set selectedThemeNumber=2 --set selectedLevelNumber=6");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(count(r.log, "[levels] error: no level description for theme 2 mission 6; back to the garage"), 1)
        << r.log;
    EXPECT_EQ(r.dump["scene"], "Loading");
    EXPECT_EQ(r.dump["statics"]["Loading"]["levelname"], "Garage");
}

} // namespace

#endif // !__EMSCRIPTEN__
