// The renderer's 3D view: what the camera sees, grouped into instanced
// draws, the effects, and the fogged sky behind them.
#include "platform/backends/gl/GlRendererImpl.h"
#include "platform/core/SharedSort.h"

namespace lw {

// ---- the 3D view ------------------------------------------------------------------------

void GlRenderer::Impl::addMesh(World& world, MeshRenderer& r, const glm::mat4& view, const Frustum& frustum,
                               const Camera& camera, const glm::vec3& eye, bool hasLight) {
    // The first renderer with a given mesh name pays for the library lookup and later ones in this
    // view reuse the result. Failed lookups are stored too, so a missing name is searched for once
    // per view.
    auto found = meshByName.find(r.mesh);
    const Mesh* mesh;
    if (found != meshByName.end()) {
        mesh = found->second;
    } else {
        mesh = MeshLibrary::of(world).find(r.mesh);
        meshByName.emplace(r.mesh, mesh);
    }
    if (!mesh || mesh->indices().empty()) return;
    const glm::mat4 model = r.transform().localToWorldMatrix();
    const glm::mat3 m(model);
    // The columns' lengths are the scales along the model's axes, and the largest keeps the sphere
    // big enough: scale (1, 3, 2) turns a radius of 0.5 into 1.5. Comparing squares needs just one
    // square root.
    const float scale = std::sqrt(std::max({glm::dot(m[0], m[0]), glm::dot(m[1], m[1]), glm::dot(m[2], m[2])}));
    const glm::vec3 centre = glm::vec3(model * glm::vec4(mesh->boundsCenter(), 1.0f));
    const float radius = mesh->boundingRadius() * scale;
    // One sum is enough, since a NaN or infinity in any term makes it non-finite. A NaN centre
    // would otherwise pass the frustum test, whose comparisons would all be false, and a NaN depth
    // would break the ordering that the transparent sort relies on.
    if (!std::isfinite(centre.x + centre.y + centre.z + radius)) return;
    // A layer's own cull distance drops whole objects by where they stand (small
    // props far off); the far clip keeps anything of which a part is in reach, so
    // long ground planes and road pieces whose centre lies beyond it still draw.
    const float reach = camera.cullDistance(r.object().layer());
    // With farClip 100 and radius 10, a centre at 105 stays when reach is 100, because 105 - 10 =
    // 95. A layer with reach 50 gets no slack, so a centre at 55 is dropped although part of the
    // object is nearer.
    const float slack = reach >= camera.farClip ? radius : 0.0f;
    if (glm::distance(centre, eye) - slack > reach || !frustum.sees(centre, radius)) {
        ++stats.culled;
        return;
    }
    // Negative for an odd number of flipped axes: scale (-1, 1, 1) is mirrored, while (-1, -1, 1)
    // is only a half turn. execute swaps the front face for mirrored items, or culling would
    // remove their visible side.
    const bool mirrored = glm::determinant(m) < 0.0f;
    const float depth = (view * glm::vec4(centre, 1.0f)).z;
    // Requested only after the culling tests have passed. The items below keep this entry's
    // address until execute reads its vertex array.
    const GpuMesh& gpu = meshOnGpu(*mesh);
    // With two materials, sub-meshes 0, 1 and 2 use materials 0, 1 and 1.
    const int count = r.materialCount();
    for (uint32_t i = 0; i < mesh->subMeshes().size(); ++i) {
        const SubMesh& sub = mesh->subMeshes()[i];
        if (sub.indexCount == 0) continue;
        // A sub-mesh past the last material uses the last one; a renderer
        // without materials draws in the default one. (Read only: drawing
        // never adds material slots.)
        const Material& mat = std::as_const(r).sharedMaterial(count == 0 ? 0 : std::min(int(i), count - 1));
        const bool blended = mat.shader == ShaderKind::transparent;
        // Written as a negation so that a NaN alpha is skipped as well. Opaque materials are not
        // tested, because their shader path writes alpha 1 whatever the tint says.
        if (blended && !(mat.color.a > 0.0f)) continue;
        // Sub-meshes share the depth of the whole mesh's centre, so transparent ones of equal
        // order keep their sub-mesh order through seq. Without a light the item counts as unlit
        // and shows its plain colours.
        MeshItem item{&gpu, mesh->id(), sub, i, namedTexture(world, mat.texture),
                      hasLight && mat.shader != ShaderKind::unlit, mirrored, r.order, depth, {}};
        std::memcpy(item.data.model, glm::value_ptr(model), sizeof(item.data.model));
        const float tint[4] = {mat.color.r, mat.color.g, mat.color.b, mat.color.a};
        std::memcpy(item.data.tint, tint, sizeof(tint));
        const float uvt[4] = {mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                              mat.mainTextureOffset.y};
        std::memcpy(item.data.uvTransform, uvt, sizeof(uvt));
        (blended ? transparent : opaque).push_back(item);
        // Must follow the push above, since the index names the item just added. Opaque items stay
        // out of this list; draw3D sorts them separately by GL state.
        if (blended) order.push_back({r.order, depth, uint32_t(order.size()), false, uint32_t(transparent.size() - 1)});
    }
}

void GlRenderer::Impl::addSprite(SpriteRenderer& s, const glm::mat4& view, const Frustum& frustum) {
    const Rect rect = s.localRect();
    if (rect.empty()) return;
    const glm::mat4 model = s.transform().localToWorldMatrix();
    // The effect shader applies no model matrix, so the corners are brought to world space here.
    // Their order must match the uv array and the triangle indices in draw3D.
    SpriteItem item{textureOnGpu(s.spriteData()),
                    {glm::vec3(model * glm::vec4(rect.x, rect.y, 0, 1)), glm::vec3(model * glm::vec4(rect.xMax(), rect.y, 0, 1)),
                     glm::vec3(model * glm::vec4(rect.xMax(), rect.yMax(), 0, 1)),
                     glm::vec3(model * glm::vec4(rect.x, rect.yMax(), 0, 1))},
                    s.uv(),
                    s.color};
    // The midpoint and half the diagonal give a sphere round the whole rectangle: a 3 by 4 sprite
    // has a diagonal of 5 and so a radius of 2.5.
    const glm::vec3 centre = (item.corners[0] + item.corners[2]) * 0.5f;
    const float radius = glm::distance(item.corners[0], item.corners[2]) * 0.5f;
    // Sprites are tested against the frustum alone: no layer cull distance applies, and a dropped
    // one does not add to stats.culled.
    if (!frustum.sees(centre, radius)) return;
    sprites.push_back(item);
    order.push_back({s.order, (view * glm::vec4(centre, 1.0f)).z, uint32_t(order.size()), true,
                     uint32_t(sprites.size() - 1)});
}

void GlRenderer::Impl::collect(World& world, Object& o, const glm::mat4& view, const Frustum& frustum,
                               const Camera& camera, const glm::vec3& eye, bool hasLight) {
    // Returning here skips the children too, so an inactive object hides its whole subtree.
    if (!o.activeInScene()) return;
    for (const auto& c : o.components()) {
        // The match is on the exact type object, which is what justifies the static_casts below; a
        // component reporting another type is passed over.
        const ComponentType* type = &c->type();
        if (type == meshRendererType) {
            auto* r = static_cast<MeshRenderer*>(c.get());
            if (r->visible()) addMesh(world, *r, view, frustum, camera, eye, hasLight);
        } else if (type == spriteRendererType) {
            auto* s = static_cast<SpriteRenderer*>(c.get());
            if (s->visible()) addSprite(*s, view, frustum);
        }
    }
    // Children come after their parent's own components, so at equal order and depth a child's
    // transparent parts are drawn over the parent's.
    for (Object* child : o.children()) collect(world, *child, view, frustum, camera, eye, hasLight);
}

// Consecutive items (in `sequence`) of the same mesh, sub-mesh, texture and
// shading become one instanced draw.
void GlRenderer::Impl::buildMeshDraws(const std::vector<MeshItem>& items, const std::vector<uint32_t>& sequence,
                                      bool blended) {
    // Only neighbours merge, so the given sequence is never rearranged: A A A B A gives three
    // draws of 3, 1 and 1 instances. Blended items rely on this to keep their far-to-near order.
    for (size_t k = 0; k < sequence.size();) {
        const MeshItem& first = items[sequence[k]];
        Draw d;
        d.kind = Draw::meshes;
        d.blended = blended;
        d.lit = first.lit;
        d.mirrored = first.mirrored;
        d.gpu = first.gpu;
        d.texture = first.texture;
        d.firstIndex = first.sub.firstIndex;
        d.indexCount = first.sub.indexCount;
        // Opaque and transparent calls append to the same array, so the start is its current size,
        // not zero; clearing it between calls would leave earlier draws pointing at the wrong
        // instances.
        d.firstInstance = uint32_t(instances.size());
        size_t end = k;
        while (end < sequence.size()) {
            const MeshItem& it = items[sequence[end]];
            // Tint and uvTransform are not compared because they travel per instance: objects
            // differing only in those still share a draw. The first item always matches itself, so
            // the outer loop moves on by at least one.
            if (it.meshId != first.meshId || it.subIndex != first.subIndex || it.texture != first.texture ||
                it.lit != first.lit || it.mirrored != first.mirrored)
                break;
            instances.push_back(it.data);
            ++end;
        }
        d.instanceCount = uint32_t(end - k);
        draws.push_back(d);
        k = end;
    }
}

void GlRenderer::Impl::buildEffects(World& world, const Camera& camera) {
    // The camera's right and up axes in world space span the particle quads, which makes them face
    // the view whichever way the camera turns.
    const glm::quat q = camera.transform().rotation();
    const glm::vec3 right = q * glm::vec3(1, 0, 0), up = q * glm::vec3(0, 1, 0), eye = camera.transform().position();
    auto vertex = [&](const glm::vec3& p, float u, float v, const Color& c) {
        effectVertices.push_back({p.x, p.y, p.z, u, v, c.r, c.g, c.b, c.a});
    };
    // Sprite vertices may already fill the start of this array, so the dots begin at its current
    // end.
    const uint32_t dotsStart = uint32_t(effectVertices.size());
    for (const ParticleBurst* burst : ParticleBurst::allLive(world)) {
        if (!burst->object().activeInScene()) continue;
        for (const ParticleBurst::Particle& p : burst->particles()) {
            const float half = burst->sizeOf(p) * 0.5f;
            const Color c = burst->colorOf(p);
            // The negated comparisons drop NaN sizes and alphas along with zero and negative ones.
            if (!(half > 0.0f) || !(c.a > 0.0f)) continue;
            // For a particle of size 2 at the origin and an unrotated camera, a is (-1, -1, 0) and
            // cc is (1, 1, 0). The quad becomes two triangles sharing the a-cc edge, six vertices
            // in all, since effects are drawn without an index buffer.
            const glm::vec3 a = p.position - right * half - up * half, b = p.position + right * half - up * half,
                            cc = p.position + right * half + up * half, d = p.position - right * half + up * half;
            vertex(a, 0, 0, c);
            vertex(b, 1, 0, c);
            vertex(cc, 1, 1, c);
            vertex(a, 0, 0, c);
            vertex(cc, 1, 1, c);
            vertex(d, 0, 1, c);
        }
    }
    const uint32_t dotsEnd = uint32_t(effectVertices.size());
    for (const TrailRibbon* ribbon : TrailRibbon::allLive(world)) {
        if (!ribbon->object().activeInScene()) continue;
        strip.clear();
        ribbon->buildStrip(eye, strip);
        // The strip holds pairs of points, one for each edge, and each two neighbouring pairs make
        // a quad: 6 points give 2 quads, or 12 vertices. Fewer than 4 points give none, and adding
        // to i rather than subtracting from the unsigned size avoids a wrap on short strips.
        for (size_t i = 0; i + 3 < strip.size(); i += 2) {
            const auto &a0 = strip[i], &a1 = strip[i + 1], &b0 = strip[i + 2], &b1 = strip[i + 3];
            vertex(a0.position, a0.along, 0, a0.color);
            vertex(a1.position, a1.along, 1, a1.color);
            vertex(b1.position, b1.along, 1, b1.color);
            vertex(a0.position, a0.along, 0, a0.color);
            vertex(b1.position, b1.along, 1, b1.color);
            vertex(b0.position, b0.along, 0, b0.color);
        }
    }
    const uint32_t ribbonsEnd = uint32_t(effectVertices.size());
    // All bursts share one draw. blended keeps its default of false, yet the dots do blend,
    // because execute turns blending on for effects by their kind.
    if (dotsEnd > dotsStart) {
        Draw d;
        d.kind = Draw::effects;
        d.texture = white;
        d.shape = kDot;
        d.firstVertex = dotsStart;
        d.vertexCount = dotsEnd - dotsStart;
        draws.push_back(d);
    }
    // Added after the dots, so ribbons blend over them without any sorting by depth between the
    // two.
    if (ribbonsEnd > dotsEnd) {
        Draw d;
        d.kind = Draw::effects;
        d.texture = white;
        d.shape = kRibbon;
        d.firstVertex = dotsEnd;
        d.vertexCount = ribbonsEnd - dotsEnd;
        draws.push_back(d);
    }
}

void GlRenderer::Impl::draw3D(World& world, const Camera& camera, int width, int height) {
    // Needs a non-zero height; the caller must not pass an empty view.
    const float aspect = float(width) / float(height);
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * view;
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const DirectionalLight* light = DirectionalLight::main(world);

    // clear keeps the vectors' memory for the next view. The name maps must be emptied as well,
    // since their views and pointers hold only for the walk that follows.
    opaque.clear();
    transparent.clear();
    sprites.clear();
    order.clear();
    draws.clear();
    instances.clear();
    effectVertices.clear();
    meshByName.clear();
    textureByName.clear();
    for (Object* root : world.roots()) collect(world, *root, view, frustum, camera, eye, light != nullptr);

    // Opaque: grouped by shading, then texture, then mesh, so each group is one draw.
    opaqueOrder.resize(opaque.size());
    // Indices are sorted rather than items, because an item carries a 96-byte Instance besides its
    // keys and would be costly to move.
    for (uint32_t i = 0; i < opaqueOrder.size(); ++i) opaqueOrder[i] = i;
    sharedSort(opaqueOrder.begin(), opaqueOrder.end(), [&](uint32_t a, uint32_t b) {
        const MeshItem &x = opaque[a], &y = opaque[b];
        if (x.lit != y.lit) return x.lit < y.lit;
        if (x.mirrored != y.mirrored) return x.mirrored < y.mirrored;
        if (x.texture != y.texture) return x.texture < y.texture;
        if (x.meshId != y.meshId) return x.meshId < y.meshId;
        if (x.subIndex != y.subIndex) return x.subIndex < y.subIndex;
        // The index breaks ties, so the result is the same from frame to frame even if the sort is
        // not stable.
        return a < b;
    });
    // Opaque draws go first because they write depth; the blended ones that follow are tested
    // against it and so vanish behind solid objects.
    buildMeshDraws(opaque, opaqueOrder, false);

    // Transparent meshes and sprites: by order, then far to near.
    sharedSort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
        // Items as (order, depth) of (0, 5), (1, 50), (0, 20) come out as (0, 20), (0, 5), (1,
        // 50): order outranks distance. Larger depth counts as farther, so the view matrix's z has
        // to grow ahead of the camera.
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    // Walks the sorted list in alternating runs: two meshes, two sprites of one texture and a mesh
    // give a mesh run, one sprite draw and another mesh run. Batching all meshes first would blend
    // them in the wrong order against the sprites.
    for (size_t k = 0; k < order.size();) {
        if (!order[k].sprite) {
            transparentRun.clear();
            while (k < order.size() && !order[k].sprite) transparentRun.push_back(order[k++].index);
            buildMeshDraws(transparent, transparentRun, true);
            continue;
        }
        // A run of sprites with one texture is one draw.
        const GLuint texture = sprites[order[k].index].texture;
        Draw d;
        d.kind = Draw::effects;
        d.blended = true;
        d.texture = texture;
        d.shape = kTextured;
        d.firstVertex = uint32_t(effectVertices.size());
        while (k < order.size() && order[k].sprite && sprites[order[k].index].texture == texture) {
            const SpriteItem& s = sprites[order[k++].index];
            const float u0 = s.uv.x, u1 = s.uv.x + s.uv.width, v0 = s.uv.y, v1 = s.uv.y + s.uv.height;
            // Listed in the order of SpriteItem::corners, so one index picks both a corner and its
            // coordinates; the two triangles share the 0-2 diagonal.
            const glm::vec2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
            for (int idx : {0, 1, 2, 0, 2, 3})
                effectVertices.push_back({s.corners[idx].x, s.corners[idx].y, s.corners[idx].z, uv[idx].x, uv[idx].y,
                                          s.color.r, s.color.g, s.color.b, s.color.a});
        }
        d.vertexCount = uint32_t(effectVertices.size()) - d.firstVertex;
        draws.push_back(d);
    }
    // Comes after the sorted list, so particles and ribbons blend over transparent surfaces even
    // when these are nearer, as blended draws leave no depth behind.
    buildEffects(world, camera);

    // The uploads wait until the last builder has appended, because one buffer of each kind serves
    // all draws, which address it by offset.
    upload(instanceBuffer, &instanceCapacity, instances.data(), instances.size() * sizeof(Instance));
    upload(effectBuffer, &effectCapacity, effectVertices.data(), effectVertices.size() * sizeof(EffectVertex));
    execute(viewProjection, eye, light);
}

void GlRenderer::Impl::execute(const glm::mat4& viewProjection, const glm::vec3& eye, const DirectionalLight* light) {
    // Without a light the fog vector stays zero, and its zero z switches the fog off in the
    // shaders, so the black colour never shows.
    const glm::vec3 fogColor = light ? glm::vec3(light->fogColor.r, light->fogColor.g, light->fogColor.b) : glm::vec3(0);
    glm::vec3 fog(0.0f);
    if (light && light->fog) {
        const float span = light->fogEnd - light->fogStart;
        // Holds the start, one over the span, and a switch. Fog from 50 to 150 gives 0.01, so a
        // point at distance 100 is half fogged. An empty or reversed span would divide by zero or
        // turn negative, so it becomes a steep step just past the start.
        fog = {light->fogStart, span > 1e-4f ? 1.0f / span : 1e4f, 1.0f};
    }
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glUseProgram(meshProgram.id());
    glUniformMatrix4fv(mu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // The shader takes the dot product with the normal, so it needs the vector towards the light,
    // the reverse of the light's direction.
    const glm::vec3 toLight = light ? -light->direction() : glm::vec3(0, 1, 0);
    const glm::vec3 sun = light ? glm::vec3(light->color.r, light->color.g, light->color.b) * light->intensity
                                : glm::vec3(0.0f);
    const glm::vec3 ambient = light ? glm::vec3(light->ambientColor.r, light->ambientColor.g, light->ambientColor.b)
                                    : glm::vec3(1.0f);
    glUniform3fv(mu.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(mu.lightColor, 1, glm::value_ptr(sun));
    glUniform3fv(mu.ambient, 1, glm::value_ptr(ambient));
    glUniform3fv(mu.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(mu.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(mu.fog, 1, glm::value_ptr(fog));
    glUniform1i(mu.texture, 0);
    // glUniform calls write to the program in use, so each program must be current while its own
    // values are set.
    glUseProgram(effectProgram.id());
    glUniformMatrix4fv(eu.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(eu.cameraPosition, 1, glm::value_ptr(eye));
    glUniform3fv(eu.fogColor, 1, glm::value_ptr(fogColor));
    glUniform3fv(eu.fog, 1, glm::value_ptr(fog));
    glUniform1i(eu.texture, 0);

    // These mirror the GL state to skip repeated calls. They start at values no draw can have, so
    // the first draw sets everything; a state change in this loop that bypasses them would leave
    // them stale.
    int program = -1; // 0 mesh, 1 effect
    int blendState = -1, cullState = -1, frontState = -1;
    float litState = -1.0f;
    // Depth writes go off together with blending: a translucent surface is still hidden by solid
    // ones but must not block what is blended later behind it.
    auto setBlend = [&](bool on) {
        if (blendState == int(on)) return;
        blendState = int(on);
        if (on) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
    };
    auto setCull = [&](bool on) {
        if (cullState == int(on)) return;
        cullState = int(on);
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    };
    GLuint boundTexture = 0;
    for (const Draw& d : draws) {
        setBlend(d.blended || d.kind == Draw::effects);
        if (boundTexture != d.texture) {
            glBindTexture(GL_TEXTURE_2D, d.texture);
            boundTexture = d.texture;
        }
        if (d.kind == Draw::meshes) {
            if (program != 0) {
                glUseProgram(meshProgram.id());
                glBindSampler(0, repeatSampler);
                program = 0;
                litState = -1.0f;
            }
            setCull(true);
            // A mirrored placement turns the winding round.
            if (frontState != int(d.mirrored)) {
                frontState = int(d.mirrored);
                glFrontFace(d.mirrored ? GL_CW : GL_CCW);
            }
            const float lit = d.lit ? 1.0f : 0.0f;
            if (litState != lit) {
                glUniform1f(mu.lit, lit);
                litState = lit;
            }
            glUniform1f(mu.opaque, d.blended ? 0.0f : 1.0f);
            // The draw call has no base instance argument, so the instance attributes are pointed
            // anew at this draw's first instance. For firstInstance 10 the base is 960: the model
            // columns start at 960, 976, 992 and 1008, tint at 1024 and uvTransform at 1040.
            glBindVertexArray(d.gpu->vao);
            // glVertexAttribPointer records whichever array buffer is bound at the time, so this
            // bind has to come before the pointers.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const size_t base = size_t(d.firstInstance) * sizeof(Instance);
            for (GLuint k = 0; k < 4; ++k)
                glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                      byteOffset(base + offsetof(Instance, model) + k * 16));
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), byteOffset(base + offsetof(Instance, tint)));
            glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  byteOffset(base + offsetof(Instance, uvTransform)));
            // The index offset is in bytes: firstIndex 300 starts at byte 1200.
            glDrawElementsInstanced(GL_TRIANGLES, GLsizei(d.indexCount), GL_UNSIGNED_INT,
                                    byteOffset(size_t(d.firstIndex) * sizeof(uint32_t)), GLsizei(d.instanceCount));
            ++stats.drawCalls;
            stats.instances += int(d.instanceCount);
            stats.triangles += int(d.indexCount / 3 * d.instanceCount);
        } else {
            // A mesh draw binds its own vertex array and sets program to 0, so coming back to an
            // effect passes through here and binds effectVao again.
            if (program != 1) {
                glUseProgram(effectProgram.id());
                glBindVertexArray(effectVao);
                program = 1;
            }
            // Chosen per draw, outside the program check, since a textured sprite run can be
            // followed by dots or ribbons under the same program.
            glBindSampler(0, d.shape == kTextured ? clampSampler : repeatSampler);
            // Flat sprites and ribbons would disappear when seen from behind if culling stayed on.
            setCull(false);
            glUniform1i(eu.shape, d.shape);
            glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
            ++stats.drawCalls;
            stats.triangles += int(d.vertexCount / 3);
        }
    }
    // Puts back what the last draw may have changed: a depth mask left off would also keep a later
    // glClear from clearing the depth buffer.
    glFrontFace(GL_CCW);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void GlRenderer::Impl::drawSky(const Camera& camera, const DirectionalLight& light, int width, int height) {
    const float aspect = float(width) / float(height);
    // Takes the shader's far-plane points back to world space, where subtracting the eye gives
    // each pixel's view ray. Needs a non-zero height, like draw3D.
    const glm::mat4 inverse = glm::inverse(camera.projectionMatrix(aspect) * camera.viewMatrix());
    const glm::vec3 eye = camera.transform().position();
    // With no depth test and no depth writes, the sky covers whatever was drawn before it, so it
    // has to precede the scene. execute enables depth testing and culling again for itself.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram.id());
    glUniformMatrix4fv(su.inverseViewProjection, 1, GL_FALSE, glm::value_ptr(inverse));
    glUniform3f(su.cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(su.horizon, light.fogColor.r, light.fogColor.g, light.fogColor.b);
    const Color& top = camera.backgroundColor;
    glUniform3f(su.zenith, top.r, top.g, top.b);
    glBindVertexArray(skyVao);
    // No vertex data is read: the shader derives the corners (-1, -1), (3, -1) and (-1, 3) from
    // gl_VertexID, a triangle large enough to cover the whole screen.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

} // namespace lw
