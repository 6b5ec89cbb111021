// End-to-end: a scripted finger on a screen button in the runner binary
// reaches the command table, and the command leads on through the loading
// screen. It starts the native runner binary, so the browser build leaves it out.
#if !defined(__EMSCRIPTEN__)
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/RunnerProcess.h"
#include "support/TempDir.h"
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

class ScreenButtonRun : public ::testing::Test {
protected:
    void SetUp() override {
        fs::copy(LANEWAY_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
        // A page with one button, "Home", and the game's screen-button arrangement.
        // The texture is 340 x 112 on the reference page; on this 1080 x 1920 phone
        // it is sized to 459 x 168 with its lower-left corner at (270, 576).
        std::ofstream(dir / "content" / "scenes" / "HomeButton.json") << R"({"objects": [
            {"name": "Home", "position": [0.25, 0.3, 1], "scale": [0, 0, 1],
             "components": [{"type": "ScreenImage", "texture": "ButtonHome"}]},
            {"template": "ui/GUIClickEvents"}
        ]})";
        // A finger down on the button at 0.5 s and up a few frames later.
        std::ofstream(dir / "tap.json") << R"({"screen": [1080, 1920], "touchScreen": true, "events": [
            {"time": 0.5, "touch": "down", "id": 0, "pos": [700, 650]},
            {"time": 0.6, "touch": "up", "id": 0, "pos": [702, 652]}
        ]})";
    }

    std::string run(double seconds, int* exitCode) {
        const laneway_test::RunResult r = laneway_test::runRunnerArgs(
            "--headless --memory-prefs --content " + (dir / "content").string() + " --scene HomeButton --seconds " +
            std::to_string(seconds) + " --input " + (dir / "tap.json").string() + " --dump " +
            (dir / "dump.json").string());
        *exitCode = r.exitCode;
        return r.log;
    }
    laneway_test::TempDir temp{"screen-button-run"};
    fs::path dir = temp.path();
};

TEST_F(ScreenButtonRun, ATapOnHomeReachesTheCommandAndOpensTheMenuThroughTheLoadingScreen) {
    int code = -1;
    const std::string log = run(4.5, &code);
    ASSERT_EQ(code, 0) << log;
    const size_t click = log.find("[ui] Home\n");
    const size_t opens = log.find("[progress] loading screen opens \"Menu\"");
    ASSERT_NE(click, std::string::npos) << log;
    ASSERT_NE(opens, std::string::npos) << log;
    EXPECT_LT(click, opens);
    EXPECT_EQ(log.find("[ui] error"), std::string::npos) << log;

    std::ifstream in(dir / "dump.json");
    const auto dump = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(dump.value("scene", ""), "Menu");
    EXPECT_EQ(dump["statics"]["Loading"]["levelname"], "Menu");
    EXPECT_EQ(dump["statics"]["StaticVariables"]["forMobile"], true);
}

} // namespace

#endif // !__EMSCRIPTEN__
