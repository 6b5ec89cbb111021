// The offscreen GL context: exact pixels back from GL, upright PNGs, and
// contexts that can live side by side. Skips where EGL's surfaceless platform
// is missing.
#include <unistd.h>
#include <gtest/gtest.h>

#include "support/TempDir.h"

#ifdef LANEWAY_HAS_EGL

#include "platform/backends/egl/EglOffscreenContext.h"
#include "platform/backends/egl/OffscreenScreenshot.h"
#include "platform/backends/egl/PngWriter.h"
#include "platform/core/Log.h"

#include <GLES3/gl3.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <array>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

using Rgba = std::array<int, 4>;

// Byte-exact colours: multiples of 1/255 survive the float round trip.
constexpr Rgba kBackground{51, 102, 153, 255};
constexpr Rgba kBox{255, 204, 0, 255};

// Not square, so a swapped width and height shows.
constexpr int kWidth = 64;
constexpr int kHeight = 48;
// The scissored box, GL window coordinates (origin bottom-left): x 8..23, y 30..41.
constexpr int kBoxX = 8, kBoxY = 30, kBoxW = 16, kBoxH = 12;

// glClear honours the scissor rectangle, so this one helper paints both the whole frame and the
// box, depending on the scissor state at the call.
void clearTo(const Rgba& c) {
    glClearColor(float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, float(c[3]) / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The background with the box scissored over it.
void drawBoxScene(int width, int height) {
    glViewport(0, 0, width, height);
    // A scissor left on would confine the background clear to a part of the frame. The test is
    // switched off again at the end for the same reason: a later clearTo must cover everything.
    glDisable(GL_SCISSOR_TEST);
    clearTo(kBackground);
    glEnable(GL_SCISSOR_TEST);
    glScissor(kBoxX, kBoxY, kBoxW, kBoxH);
    clearTo(kBox);
    glDisable(GL_SCISSOR_TEST);
}

// Expects tightly packed rows of four bytes a pixel: at width 64, pixel (8, 30) starts at byte (30
// * 64 + 8) * 4 = 7712. Here y counts rows from the start of the buffer, which is the bottom row
// for GL pixels and the top row for a loaded PNG.
Rgba at(const uint8_t* pixels, int width, int x, int y) {
    const uint8_t* p = pixels + (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The upper bounds are exclusive, so x = 24 and y = 42 are already background.
bool inBox(int x, int y) { return x >= kBoxX && x < kBoxX + kBoxW && y >= kBoxY && y < kBoxY + kBoxH; }

class EglOffscreen : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        context = lw::EglOffscreenContext::create(kWidth, kHeight, &error);
        // A skip in SetUp keeps the test body from running, which is why the tests use `context`
        // without a null check.
        if (!context) GTEST_SKIP() << "no EGL surfaceless OpenGL ES 3 context on this machine: " << error;
    }

    std::unique_ptr<lw::EglOffscreenContext> context;
    laneway_test::TempDir temp{"egl"};
    // Initialised from `temp`, so it must stay declared after it: members are built in declaration
    // order.
    fs::path dir = temp.path();
};

TEST_F(EglOffscreen, IsAGles3ContextOfTheRequestedSize) {
    EXPECT_TRUE(context->isGles3());
    EXPECT_EQ(context->framebufferSize(), glm::ivec2(kWidth, kHeight));
    EXPECT_FALSE(context->rendererName().empty());
}

TEST_F(EglOffscreen, ReadsBackTheClearColourAndAScissoredBoxExactly) {
    drawBoxScene(kWidth, kHeight);
    context->swapBuffers();
    const std::vector<uint8_t> pixels = context->readPixels(kWidth, kHeight);
    ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
    // Every pixel, so an off-by-one edge or a flipped row order cannot hide.
    int wrong = 0;
    // Counts every wrong pixel but reports just the first five, so a completely wrong frame does
    // not flood the log.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (at(pixels.data(), kWidth, x, y) != (inBox(x, y) ? kBox : kBackground) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") from the bottom-left is wrong";
    EXPECT_EQ(wrong, 0);
}

TEST_F(EglOffscreen, ReadsALowerLeftPartAndRefusesSizesOutsideTheFramebuffer) {
    drawBoxScene(kWidth, kHeight);
    // Reads 9 x 31 pixels, x 0..8 and y 0..30. The box touches this part in a single pixel, (8,
    // 30), its top right corner, and the pixel to the left of that is background. Rows have to be
    // packed at the part's own width of 9 for both lookups to land there.
    const std::vector<uint8_t> part = context->readPixels(kBoxX + 1, kBoxY + 1);
    ASSERT_EQ(part.size(), size_t(kBoxX + 1) * (kBoxY + 1) * 4);
    EXPECT_EQ(at(part.data(), kBoxX + 1, kBoxX, kBoxY), kBox);
    EXPECT_EQ(at(part.data(), kBoxX + 1, kBoxX - 1, kBoxY), kBackground);

    // A zero, a negative, one column too many and one row too many. The log capture is made anew
    // for each size, so a message from an earlier size cannot satisfy a later check.
    for (const glm::ivec2 size : {glm::ivec2(0, 10), glm::ivec2(10, -1), glm::ivec2(kWidth + 1, kHeight),
                                  glm::ivec2(kWidth, kHeight + 1)}) {
        lw::LogCapture log;
        EXPECT_TRUE(context->readPixels(size.x, size.y).empty()) << size.x << "x" << size.y;
        EXPECT_TRUE(log.contains("[egl] error: readPixels")) << log.text();
    }
}

TEST_F(EglOffscreen, WritesAnUprightPngThatReadsBackAsTheFrame) {
    drawBoxScene(kWidth, kHeight);
    const fs::path png = dir / "frame.png";
    std::string error;
    ASSERT_TRUE(context->writePng(png.string(), &error)) << error;

    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, while `channels` reports
    // the file's own count. The check for 4 below therefore shows that alpha was really stored.
    // Memory from stb_image goes back through stbi_image_free, hence the custom deleter.
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(png.c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(image) << stbi_failure_reason();
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    EXPECT_EQ(channels, 4);
    // PNG row r is GL row kHeight - 1 - r: the box near the top of the frame
    // is near the top of the file.
    int wrong = 0;
    // The box's top row, y = 41, should be at r = 48 - 1 - 41 = 6, and its bottom row, y = 30, at
    // r = 17.
    for (int r = 0; r < kHeight; ++r)
        for (int x = 0; x < kWidth; ++x)
            if (at(image.get(), kWidth, x, r) != (inBox(x, kHeight - 1 - r) ? kBox : kBackground) && ++wrong <= 5)
                ADD_FAILURE() << "PNG pixel (" << x << ", " << r << ") from the top-left is wrong";
    EXPECT_EQ(wrong, 0);
}

TEST_F(EglOffscreen, ClosingOneContextLeavesAnotherWorking) {
    std::string error;
    auto second = lw::EglOffscreenContext::create(8, 8, &error);
    ASSERT_TRUE(second) << error;
    clearTo(kBox);
    second.reset();

    // GL calls act on the context that is current on the thread, so the first one has to be bound
    // again before anything is drawn into it.
    ASSERT_TRUE(context->makeCurrent());
    drawBoxScene(kWidth, kHeight);
    const std::vector<uint8_t> pixels = context->readPixels(kWidth, kHeight);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(at(pixels.data(), kWidth, 0, 0), kBackground);
    EXPECT_EQ(at(pixels.data(), kWidth, kBoxX, kBoxY), kBox);
}

TEST_F(EglOffscreen, ScreenshotDrawsWithTheRequestedSizeAndWritesTheFile) {
    context.reset(); // the screenshot makes its own
    const fs::path png = dir / "shot.png";
    glm::ivec2 drawnAt{0};
    std::string error;
    // A portrait size unlike the fixture's 64 x 48, so neither swapped sides nor a leftover size
    // can pass.
    ASSERT_TRUE(lw::renderOffscreenPng(
        30, 50,
        [&](int w, int h) {
            drawnAt = {w, h};
            clearTo(kBackground);
        },
        png.string(), &error))
        << error;
    EXPECT_EQ(drawnAt, glm::ivec2(30, 50));

    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> image(stbi_load(png.c_str(), &w, &h, &channels, 4), stbi_image_free);
    ASSERT_TRUE(image) << stbi_failure_reason();
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(30, 50));
    // The last pixel of the last row, the corner farthest from the start of the data.
    EXPECT_EQ(at(image.get(), w, 29, 49), kBackground);
}

TEST_F(EglOffscreen, ScreenshotFailuresSayWhatWentWrong) {
    context.reset();
    struct Case {
        const char* what;
        int width, height;
        fs::path path;
        const char* expected;
    };
    // `expected` is a fragment the error text must contain; for the missing folder it is the
    // folder's name.
    const Case cases[] = {
        {"empty size", 0, 10, dir / "a.png", "is not positive"},
        {"missing folder", 4, 4, dir / "no-such-folder" / "a.png", "no-such-folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The callback draws nothing, since these cases are about the error and the absent file.
        EXPECT_FALSE(lw::renderOffscreenPng(c.width, c.height, [](int, int) {},
                                            c.path.string(), &error))
            << c.what;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(fs::exists(c.path)) << c.what;
    }
}

} // namespace

// A plain TEST without the fixture: the writer takes bytes from memory and needs no GL context, so
// this runs even where the tests above are skipped.
TEST(PngWriter, RefusesPixelDataThatDoesNotMatchTheSize) {
    const laneway_test::TempDir temp("png");
    const fs::path png = temp / "mismatch.png";
    std::string error;
    // Three bytes a pixel make 48, where a 4 x 4 RGBA picture needs 64.
    EXPECT_FALSE(lw::writePng(png.string(), 4, 4, std::vector<uint8_t>(4 * 4 * 3), &error));
    EXPECT_NE(error.find("48 bytes given for a 4x4 RGBA picture"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(png));
}

#else

// Leaves a skipped test in the report that names the packages to install, so the absence of the
// real tests is visible.
TEST(EglOffscreen, NeedsEgl) { GTEST_SKIP() << "built without EGL (libegl-dev, libgles-dev, libstb-dev)"; }

#endif
