#pragma once
// The renderer's GLSL ES 3.00 programs, one vertex and one fragment shader
// each: lit and unlit meshes (instanced), effects (particle dots and trail
// ribbons), the fogged sky gradient and the GUI quads.
namespace lw {

// Colours are blended premultiplied (ONE, ONE_MINUS_SRC_ALPHA): textures are
// premultiplied on upload, so filtered and mipmapped edges never darken.
struct GlShaders {
    static constexpr const char* meshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
out vec3 vLight;
out float vGlow;
out vec3 vOwn;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Normals under rotation and scale (no shear): m * (n / scale^2) is the
    // inverse transpose without inverting anything.
    mat3 m = mat3(model);
    vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-12))));
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 lit = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * diffuse;
    vLight = mix(vec3(1.0), lit, uLit);
    vColor = aColor * aTint;
    // On opaque materials a vertex alpha below 1 marks a lamp: it keeps its
    // own colour (a red tail light on a blue body) and glows by 1 - alpha, so
    // it reads on the shaded side too.
    vGlow = 1.0 - aColor.a;
    vOwn = aColor.rgb;
    vUv = aUv * aUvTransform.xy + aUvTransform.zw;
    vWorld = world.xyz;
    gl_Position = uViewProjection * world;
}
)";

    static constexpr const char* meshFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
uniform float uOpaque;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
in vec3 vLight;
in float vGlow;
in vec3 vOwn;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    vec3 opaque = vGlow > 0.001 ? vOwn : vColor.rgb * texel.rgb;
    vec4 c = uOpaque > 0.5 ? vec4(opaque, 1.0) : vec4(vColor.rgb * vColor.a, vColor.a) * texel;
    c.rgb *= uOpaque > 0.5 ? mix(vLight, vec3(1.2), vGlow) : vLight;
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor * c.a, fog);
    fragColor = c;
}
)";

    // Sprites, particles and ribbons: world-space vertices made on the CPU.
    static constexpr const char* effectVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

    static constexpr const char* effectFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
uniform int uShape;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFog;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    float shape = 1.0;
    if (uShape == 1) shape = 1.0 - smoothstep(0.45, 1.0, length(vUv * 2.0 - 1.0)); // a soft dot
    else if (uShape == 2) shape = 1.0 - smoothstep(0.35, 1.0, abs(vUv.y * 2.0 - 1.0)); // soft ribbon edges
    vec4 c = vec4(vColor.rgb * vColor.a, vColor.a) * texture(uTexture, vUv) * shape;
    float fog = uFog.z * clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
    c.rgb = mix(c.rgb, uFogColor * c.a, fog);
    fragColor = c;
}
)";

    // The sky behind a fogged scene: one triangle over the whole screen at the far
    // plane, shading each pixel by how high its view ray points: the fog colour at
    // and below the horizon (where fogged things melt into it), rising to the
    // camera's background colour overhead.
    static constexpr const char* skyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

    static constexpr const char* skyFragment = R"(#version 300 es
precision highp float;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uHorizon;
uniform vec3 uZenith;
in vec2 vNdc;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float h = smoothstep(0.0, 0.5, dir.y);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(h)), 1.0);
}
)";

    static constexpr const char* guiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aCoverage;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out float vCoverage;
void main() {
    vUv = aUv;
    vColor = aColor;
    vCoverage = aCoverage;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

    static constexpr const char* guiFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in float vCoverage;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vCoverage > 0.5 ? vColor * t.r : vColor * t;
}
)";
};

} // namespace lw
