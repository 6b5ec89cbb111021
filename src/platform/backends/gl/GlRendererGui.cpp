// The renderer's 2D pass: the GUI quads over the view, then the screen fade.
#include "platform/backends/gl/GlRendererImpl.h"

namespace lw {

// ---- the 2D pass ----------------------------------------------------------------------------

// The GUI is laid out in the game rectangle (ScreenArea) and drawn there
// through the viewport; the fade covers the whole target, bands included.
void GlRenderer::Impl::draw2D(World& world, const Rect& area, int width, int height) {
    // Quads come back relative to the game rectangle's own corner, since only its size is passed;
    // the viewport set before drawing moves them into place.
    gui.build(world, area.width, area.height);
    guiVertices.clear();
    struct Batch {
        GLuint texture;
        uint32_t first, count;
    };
    // Only neighbours share a batch, because quads must keep their order to overlap correctly:
    // textures A, A, B, A give three batches of 12, 6 and 6 vertices.
    std::vector<Batch> batches;
    auto quad = [&](GLuint texture, const Rect& r, const Rect& uv, const Color& color, bool coverage) {
        const Color c = premultiplied(color);
        const float x0 = r.x, y0 = r.y, x1 = r.xMax(), y1 = r.yMax();
        const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
        const float cov = coverage ? 1.0f : 0.0f;
        if (batches.empty() || batches.back().texture != texture)
            batches.push_back({texture, uint32_t(guiVertices.size()), 0});
        const GuiVertex v[4] = {{x0, y0, u0, v0, c.r, c.g, c.b, c.a, cov},
                                {x1, y0, u1, v0, c.r, c.g, c.b, c.a, cov},
                                {x1, y1, u1, v1, c.r, c.g, c.b, c.a, cov},
                                {x0, y1, u0, v1, c.r, c.g, c.b, c.a, cov}};
        for (int i : {0, 1, 2, 0, 2, 3}) guiVertices.push_back(v[i]);
        batches.back().count += 6;
    };
    // atlasOnGpu and textureOnGpu may bind and upload textures here, so nothing is bound for
    // drawing until all batches exist.
    for (const GuiQuad& q : gui.quads()) {
        // Written as a negation so that a NaN alpha is skipped too.
        if (!(q.color.a > 0.0f) || q.rect.empty()) continue;
        if (q.atlas)
            quad(atlasOnGpu(q.atlas), q.rect, q.uv, q.color, true);
        else
            quad(textureOnGpu(q.texture), q.rect, q.uv, q.color, false);
        ++stats.guiQuads;
    }
    // Index of the fade's batch if one follows; with no GUI quads it is 0, and without a fade the
    // loop never reaches it.
    const size_t guiBatches = batches.size();
    const ScreenFade* fade = ScreenFade::current();
    if (fade && &fade->world() == &world && fade->isActiveAndEnabled() && fade->opacity > 0.0f) {
        const float a = std::min(fade->opacity, 1.0f);
        // Pushed empty so that quad finds a matching texture and fills it, rather than growing a
        // GUI batch that also ends in white.
        batches.push_back({white, uint32_t(guiVertices.size()), 0}); // a batch of its own: another viewport
        quad(white, {0, 0, float(width), float(height)}, {0, 0, 1, 1}, {fade->color.r, fade->color.g, fade->color.b, a},
             false);
    }
    if (batches.empty()) return;

    upload(guiBuffer, &guiCapacity, guiVertices.data(), guiVertices.size() * sizeof(GuiVertex));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colours are premultiplied, so the source counts in full: white at alpha 0.5 over a grey of
    // 0.2 gives 0.5 + 0.2 * 0.5 = 0.6.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(guiProgram.id());
    glUniform1i(gu.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clampSampler);
    glBindVertexArray(guiVao);
    const bool whole = area == Rect{0.0f, 0.0f, float(width), float(height)};
    if (!whole) glViewport(GLint(area.x), GLint(area.y), GLsizei(area.width), GLsizei(area.height));
    glUniform2f(gu.screenSize, area.width, area.height);
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch& b = batches[i];
        if (i == guiBatches && !whole) {
            glViewport(0, 0, width, height);
            glUniform2f(gu.screenSize, float(width), float(height));
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, GLint(b.first), GLsizei(b.count));
        ++stats.drawCalls;
        stats.triangles += int(b.count / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Without a fade the loop ends with the viewport still on the game rectangle.
    if (!whole) glViewport(0, 0, width, height);
}

} // namespace lw
