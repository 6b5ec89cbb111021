// The runner's --screenshot: the last frame of a headless run as a PNG.
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/RunnerProcess.h"
#include "support/TempDir.h"

#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)

#include "platform/backends/egl/EglOffscreenContext.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using laneway_test::RunResult;

RunResult runner(const std::string& args) { return laneway_test::runRunnerArgs(args); }

class Screenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!lw::EglOffscreenContext::create(4, 4, &error))
            GTEST_SKIP() << "no EGL surfaceless OpenGL ES 3 context on this machine: " << error;
    }
    laneway_test::TempDir temp{"screenshot"};
    fs::path dir = temp.path();
};

TEST_F(Screenshot, OfTheRenderTestSceneIsAFullPictureOfTheRunsScreen) {
    const fs::path png = dir / "street.png";
    const RunResult r = runner("--headless --scene RenderTest --frames 3 --memory-prefs --screenshot " + png.string());
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.log.find("error"), std::string::npos) << r.log;

    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(png.c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(image) << stbi_failure_reason();
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 1280);
    std::set<uint32_t> colours;
    int transparent = 0;
    for (int i = 0; i < w * h; ++i) {
        const stbi_uc* p = image.get() + size_t(i) * 4;
        colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
        transparent += p[3] != 255;
    }
    EXPECT_GT(colours.size(), 500u) << "a street, not a flat fill";
    EXPECT_EQ(transparent, 0) << "every pixel opaque";
    // Upright: the HUD's dark top bar is at the top of the file, the grey road at the bottom.
    const stbi_uc* top = image.get() + (size_t(30) * size_t(w) + 400) * 4;
    const stbi_uc* road = image.get() + (size_t(h - 200) * size_t(w) + 400) * 4;
    EXPECT_LT(int(top[0]) + top[1] + top[2], 200);
    EXPECT_LT(std::abs(int(road[0]) - int(road[2])), 40);
    EXPECT_GT(int(road[0]), 50);
}

TEST_F(Screenshot, ThatCannotBeWrittenFailsTheRunAndSaysWhy) {
    // A folder that is not there, and a device that is always full (every
    // write fails, which a writer that does not check would call success).
    const fs::path missing = dir / "no-such-folder" / "shot.png";
    for (const fs::path& png : {missing, fs::path("/dev/full")}) {
        SCOPED_TRACE(png.string());
        if (png == "/dev/full" && !fs::exists(png)) continue;
        const RunResult r = runner("--headless --scene RenderTest --frames 1 --memory-prefs --screenshot " + png.string());
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_NE(r.log.find("[render] error: --screenshot: cannot write " + png.string()), std::string::npos)
            << r.log;
    }
    EXPECT_FALSE(fs::exists(missing));
}

} // namespace

#else

TEST(Screenshot, NeedsGlAndEgl) { GTEST_SKIP() << "built without OpenGL ES 3 and EGL (libgles-dev, libegl-dev, libstb-dev)"; }

#endif
