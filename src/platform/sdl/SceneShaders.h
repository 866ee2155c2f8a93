#pragma once
// GLSL ES 3.00 sources of the scene renderer's lit and flat programs.

namespace eng::shaders {

// One sun, a sky/ground ambient term, distance fog to the horizon haze, and (top level) a
// shadow map looked up with the comparison sampler.
inline constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// Per instance: every copy of a shape in one draw brings its own pose and colour.
layout(location = 3) in mat4 aWorld;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
#ifdef SHADOW_MAP
out vec4 vShadow;
#endif
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    vWorld = world.xyz;
#ifdef SHADOW_MAP
    vShadow = uShadowMatrix * world;
#endif
    gl_Position = uViewProj * world;
}
)";

// Built in variants: TEXTURED, SHADOW_MAP and GROUND_DETAIL are defined in front of it for the
// levels that want them, so the lowest level pays for neither (a software renderer runs
// both sides of a per-pixel branch).
inline constexpr const char* kLitFragmentBody = R"(
precision mediump float;
precision mediump sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in highp vec3 vWorld;
#ifdef SHADOW_MAP
in highp vec4 vShadow;
#endif
uniform vec3 uToLight;
uniform vec3 uSun, uSkyLight, uGroundLight, uFogColor;
uniform highp vec3 uEye;
uniform vec3 uFog;  // start, end, strongest
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
#ifdef SHADOW_MAP
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
#ifdef SHADOW_MAP
    if (diffuse > 0.0) {
        vec3 s = vShadow.xyz / vShadow.w;
        if (all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0)))) {
            float bias = 0.0015 + 0.003 * (1.0 - diffuse);
            diffuse *= 0.35 + 0.65 * texture(uShadowMap, vec3(s.xy, s.z - bias));
        }
    }
#endif
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef GROUND_DETAIL
    // Wide, faint patches on level ground so the grass is not one flat colour.
    if (n.y > 0.9) {
        highp vec2 p = vWorld.xz;
        float patches = sin(p.x * 0.21 + 2.0 * sin(p.y * 0.13)) * sin(p.y * 0.17 + 1.7 * sin(p.x * 0.11));
        base.rgb *= 1.0 + 0.05 * patches;
    }
#endif
    vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
    vec3 lit = base.rgb * (ambient + uSun * diffuse);
    float fog = uFog.z * smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Lighting without a shadow map: worked out per corner, which for flat-shaded faces is the same
// as per pixel. Fog stays per pixel: a distance per corner would be wrong across the large
// ground triangles, but the way from the eye interpolates exactly. TEXTURED and GROUND_DETAIL
// as above.
inline constexpr const char* kVertexLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uSun, uSkyLight, uGroundLight;
uniform vec3 uEye;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out vec3 vFromEye;
#ifdef GROUND_DETAIL
out float vUp;
#endif
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
#ifdef GROUND_DETAIL
    vUp = n.y;
#endif
    float diffuse = max(dot(n, uToLight), 0.0);
    vLight = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y) + uSun * diffuse;
    vUv = aUv;
    vColor = aColor;
    vFromEye = world.xyz - uEye;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kVertexLitFragmentBody = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in highp vec3 vFromEye;
#ifdef GROUND_DETAIL
in float vUp;
uniform highp vec3 uEye;
#endif
uniform vec3 uFogColor;
uniform vec3 uFog;  // start, end, strongest
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef GROUND_DETAIL
    if (vUp > 0.9) {
        highp vec2 p = vFromEye.xz + uEye.xz;
        float patches = sin(p.x * 0.21 + 2.0 * sin(p.y * 0.13)) * sin(p.y * 0.17 + 1.7 * sin(p.x * 0.11));
        base.rgb *= 1.0 + 0.05 * patches;
    }
#endif
    float fog = uFog.z * smoothstep(uFog.x, uFog.y, length(vFromEye));
    fragColor = vec4(mix(base.rgb * vLight, uFogColor, fog), base.a);
}
)";

inline constexpr const char* kFlatVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uFog;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    // Decals and particles thin out into the haze as the meshes do.
    vColor.a *= 1.0 - uFog.z * smoothstep(uFog.x, uFog.y, distance(aPosition, uEye));
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// uv runs -1..1 across a disc; beyond uSoftFrom the disc fades to nothing at its rim.
// A uSoftFrom above 1 draws the shape as it is.
inline constexpr const char* kFlatFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform float uSoftFrom;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uSoftFrom <= 1.0) {
        float r = length(vUv);
        if (r >= 1.0) discard;
        c.a *= 1.0 - smoothstep(uSoftFrom, 1.0, r);
    }
    fragColor = c;
}
)";

}  // namespace eng::shaders
