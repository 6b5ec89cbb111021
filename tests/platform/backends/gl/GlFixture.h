#pragma once
// A small offscreen GL context, a world and the renderer, with pixel read-back.
// Tests skip where EGL's surfaceless platform (or this build's GL) is missing.
#include <gtest/gtest.h>

#if defined(LANEWAY_HAS_GL) && defined(LANEWAY_HAS_EGL)
#define LANEWAY_GL_TESTS 1

#include "platform/backends/egl/EglOffscreenContext.h"
#include "platform/backends/gl/GlRenderer.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <ostream>

namespace lw::gltest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
    int operator[](size_t i) const { return i == 0 ? r : i == 1 ? g : i == 2 ? b : a; }
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Rgba& c) {
        return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    }
};

// Each channel within `tolerance` (GPUs round colour maths a little differently).
inline ::testing::AssertionResult near(const Rgba& got, const Rgba& want, int tolerance = 2) {
    for (size_t i = 0; i < 4; ++i)
        if (std::abs(got[i] - want[i]) > tolerance)
            return ::testing::AssertionFailure() << "got " << got << ", want " << want;
    return ::testing::AssertionSuccess();
}

inline Rgba bytes(const Color& c) {
    auto b = [](float v) { return int(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

class GlFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 48;
    static constexpr int kHeight = 64;
    static constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};

    void SetUp() override {
        std::string error;
        context = EglOffscreenContext::create(kWidth, kHeight, &error);
        if (!context) GTEST_SKIP() << "no EGL surfaceless OpenGL ES 3 context on this machine: " << error;
        world = std::make_unique<World>();
        renderer = std::make_unique<GlRenderer>();
    }
    void TearDown() override {
        renderer.reset(); // its GL objects go while the context is current
        world.reset();
        context.reset();
    }

    // A world of its own for one case of a table (the old one goes first, so
    // the running world is never one that is gone).
    void freshWorld() {
        world.reset();
        world = std::make_unique<World>();
    }

    // A main camera at the origin looking along +z.
    Camera* addCamera(glm::vec3 position = glm::vec3(0.0f)) {
        Object* o = world->createObject("Camera");
        o->transform().setLocalPosition(position);
        Camera* c = o->add<Camera>();
        c->isMain = true;
        c->backgroundColor = kBackground;
        return c;
    }

    MeshRenderer* addMesh(const char* mesh, glm::vec3 position, const Material& m, Object* parent = nullptr) {
        Object* o = world->createObject(mesh, parent);
        o->transform().setLocalPosition(position);
        auto* r = o->add<MeshRenderer>();
        r->mesh = mesh;
        r->setMaterials({m});
        return r;
    }

    static Material unlit(Color c) {
        Material m;
        m.color = c;
        m.shader = ShaderKind::unlit;
        return m;
    }

    void render() {
        ASSERT_TRUE(renderer->render(*world, kWidth, kHeight));
        pixels = context->readPixels(kWidth, kHeight);
        ASSERT_EQ(pixels.size(), size_t(kWidth) * kHeight * 4);
    }

    // From the bottom-left, as GL stores it.
    Rgba at(int x, int y) const {
        const uint8_t* p = pixels.data() + (size_t(y) * kWidth + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba centre() const { return at(kWidth / 2, kHeight / 2); }

    std::unique_ptr<EglOffscreenContext> context;
    std::unique_ptr<World> world;
    std::unique_ptr<GlRenderer> renderer;
    std::vector<uint8_t> pixels;
};

} // namespace lw::gltest

#endif
