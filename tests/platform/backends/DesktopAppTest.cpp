// The desktop window: cursor positions in the game's pixel space, the
// fallback when there is no display, and a short real run under Xvfb.
#include <gtest/gtest.h>

#ifdef LANEWAY_HAS_DESKTOP

#include "platform/backends/desktop/DesktopApp.h"
#include "platform/backends/desktop/GlfwWindow.h"
#include "platform/core/Log.h"
#include "support/ScopedEnv.h"

#include <GLES3/gl3.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

lw::RunOptions smokeOptions(uint64_t frames) {
    lw::RunOptions o;
    o.contentDir = LANEWAY_TEST_DIR "/platform/backends/window-content";
    o.frames = frames;
    o.memoryPrefs = true;
    return o;
}

using laneway_test::ScopedEnv;

bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::string rest = path;
    for (size_t start = 0; start <= rest.size();) {
        const size_t end = std::min(rest.find(':', start), rest.size());
        const std::filesystem::path candidate = std::filesystem::path(rest.substr(start, end - start)) / program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

TEST(GlfwWindow, CursorPositionsBecomeBottomLeftFramebufferPixels) {
    struct Case {
        const char* what;
        glm::dvec2 cursor;
        glm::ivec2 window, framebuffer;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"top-left corner", {0, 0}, {450, 720}, {450, 720}, {0, 720}},
        {"bottom-right corner", {450, 720}, {450, 720}, {450, 720}, {450, 0}},
        {"inside", {100, 20}, {450, 720}, {450, 720}, {100, 700}},
        {"double-density screen", {100, 20}, {450, 720}, {900, 1440}, {200, 1400}},
        {"fractional scale", {10.5, 0}, {400, 800}, {600, 1200}, {15.75f, 1200}},
        {"minimised", {5, 5}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        const glm::vec2 p = lw::GlfwWindow::toFramebufferPixels(c.cursor, c.window, c.framebuffer);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.what;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.what;
    }
}

TEST(DesktopApp, WithoutADisplayReturnsTheFallbackCodeAndSaysWhy) {
    ScopedEnv noX("DISPLAY", std::nullopt);
    ScopedEnv noWayland("WAYLAND_DISPLAY", std::nullopt);
    lw::LogCapture log;
    int frames = 0;
    const int code = lw::runDesktop(smokeOptions(1), [&](lw::World&, int, int) { ++frames; });
    EXPECT_EQ(code, lw::kNoDisplayExitCode);
    EXPECT_TRUE(log.contains("[desktop] error: no display: ")) << log.text();
    EXPECT_EQ(frames, 0);
}

// Runs in a child process under Xvfb (started by the test below), never on its own.
TEST(DesktopWindowUnderXvfb, DISABLED_Child) {
    struct Case {
        const char* scene;
        std::array<int, 3> colour; // what the default picture should show
    };
    const Case cases[] = {
        {"Window", {89, 153, 230}}, // no camera: the sky (0.35, 0.6, 0.9)
        {"Camera", {51, 102, 153}}, // the main camera's background (0.2, 0.4, 0.6)
    };
    for (const Case& c : cases) {
        lw::RunOptions o = smokeOptions(30);
        o.scene = c.scene;
        int frames = 0;
        glm::ivec2 size{0};
        std::array<GLubyte, 4> centre{};
        const int code = lw::runDesktop(o, [&](lw::World& world, int w, int h) {
            lw::clearToBackground(world, w, h);
            glReadPixels(w / 2, h / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre.data());
            size = {w, h};
            ++frames;
        });
        EXPECT_EQ(code, 0) << c.scene;
        EXPECT_EQ(frames, 30) << c.scene;
        EXPECT_GT(size.y, size.x) << c.scene << ": the window should open in portrait";
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(centre[size_t(i)], c.colour[size_t(i)], 1) << c.scene << " channel " << i;
    }
}

TEST(DesktopWindowUnderXvfb, OpensRuns30FramesAndShowsTheBackground) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (apt-get install xvfb xauth)";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // -noreset: the server would otherwise reset when the first window closes,
    // and the second case could find no display while it does.
    // -a alone starts its search at :99, and two test runs at once (two build
    // folders) can both take it; start the search at a number of our own.
    const std::string server = std::to_string(200 + ::getpid() % 5000);
    const std::string cmd = "xvfb-run -a -n " + server + " -s '-screen 0 800x1000x24 -noreset' '" + self +
                            "' --gtest_also_run_disabled_tests"
                            " --gtest_filter=DesktopWindowUnderXvfb.DISABLED_Child 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

#else

TEST(DesktopApp, NeedsGlfw) { GTEST_SKIP() << "built without the desktop window (libglfw3-dev, libgles-dev)"; }

#endif
