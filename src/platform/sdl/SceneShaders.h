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

// Built in variants: TEXTURED and SHADOW_MAP are defined in front of it for the meshes and
// levels that want them, so a mesh pays for neither when it has none (a software renderer
// runs both sides of a per-pixel branch).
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
    vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
    vec3 lit = base.rgb * (ambient + uSun * diffuse);
    float fog = uFog.z * smoothstep(uFog.x, uFog.y, distance(vWorld, uEye));
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Light and haze worked out per corner: for flat-shaded faces that is the same as per pixel,
// and the haze only starts well beyond the nearest ground, where distance across a triangle
// is close to linear. An untextured mesh then fills with one interpolated colour.
// TEXTURED as above; GROUND_DETAIL adds the faint patches of the ground: three crossing waves
// whose phases are linear across a triangle, so the corners work them out, and parabolas in
// place of sines: a few multiplies a pixel, where a sine or a texture look-up costs a
// software renderer several times more. CORNER_DETAIL works the same patches out per corner,
// for ground split finely enough that they come out the same. SHADOW_MAP keeps apart the share of
// the sun that a shadow takes away and looks the map up per pixel; the sun's projection is
// orthographic, so the map's coordinates are linear across a triangle too.
inline constexpr const char* kVertexLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uToLight;
uniform vec3 uSun, uSkyLight, uGroundLight, uFogColor;
uniform vec3 uEye;
uniform vec3 uFog;  // start, end, strongest
invariant gl_Position;
// The patches' waves in turns a metre: wavelengths of 30 to 45 m, at odd angles so the
// patches do not line up.
const mat3x2 kPatchWaves = mat3x2(0.0334, 0.0111, -0.0127, 0.0253, 0.0189, -0.0147);
out vec4 vScale;  // colour times light, less the haze's share; alpha
#if defined(TEXTURED) || defined(GROUND_DETAIL)
out vec3 vAdd;  // the haze's share
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef GROUND_DETAIL
out highp vec3 vPhase;  // in turns
#endif
#ifdef SHADOW_MAP
out vec3 vSun;
out highp vec3 vShadow;  // the map's coordinates, depth less the bias
#endif
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 light = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y) + uSun * diffuse;
    float fog = uFog.z * smoothstep(uFog.x, uFog.y, distance(world.xyz, uEye));
    vec3 base = aColor.rgb;
#ifdef CORNER_DETAIL
    vec3 u = 2.0 * fract(world.xz * kPatchWaves) - 1.0;
    base *= 1.0 + 0.03 * dot(4.0 * u * (1.0 - abs(u)), vec3(1.0));
#endif
    vScale = vec4(base * light * (1.0 - fog), aColor.a);
#ifdef SHADOW_MAP
    // A shadow leaves 35 % of the sun.
    vSun = 0.65 * base * uSun * diffuse * (1.0 - fog);
    vScale.rgb -= vSun;
    vec4 s = uShadowMatrix * world;
    vShadow = s.xyz / s.w;
    vShadow.z -= 0.0015 + 0.003 * (1.0 - diffuse);
#endif
#if defined(TEXTURED) || defined(GROUND_DETAIL)
    vAdd = uFogColor * fog;
#else
    vScale.rgb += uFogColor * fog;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
#ifdef GROUND_DETAIL
    vPhase = world.xz * kPatchWaves;
#endif
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kVertexLitFragmentBody = R"(
precision mediump float;
in vec4 vScale;
#if defined(TEXTURED) || defined(GROUND_DETAIL)
in vec3 vAdd;
#endif
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uTexture;
#endif
#ifdef GROUND_DETAIL
in highp vec3 vPhase;
#endif
#ifdef SHADOW_MAP
precision mediump sampler2DShadow;
in vec3 vSun;
in highp vec3 vShadow;
uniform sampler2DShadow uShadowMap;
#endif
out vec4 fragColor;
void main() {
    vec4 c = vScale;
#ifdef SHADOW_MAP
    float inside = float(all(greaterThan(vShadow, vec3(0.0))) && all(lessThan(vShadow, vec3(1.0))));
    c.rgb += vSun * (1.0 - inside * (1.0 - texture(uShadowMap, vShadow)));
#endif
#ifdef TEXTURED
    c *= texture(uTexture, vec2(vUv.x, 1.0 - vUv.y));
#endif
#ifdef GROUND_DETAIL
    // Wide, faint patches so the grass is not one flat colour. Each wave is close to a
    // sine of its phase: a parabola either side of each zero.
    vec3 u = 2.0 * fract(vPhase) - 1.0;
    vec3 waves = 4.0 * u * (1.0 - abs(u));
    c.rgb *= 1.0 + 0.03 * (waves.x + waves.y + waves.z);
#endif
#if defined(TEXTURED) || defined(GROUND_DETAIL)
    c.rgb += vAdd;
#endif
    fragColor = c;
}
)";

// The top level's shadows on the ground, drawn again over the ground already in the frame
// (depth equal) and only where something casts onto it: the ground itself is lit per corner,
// and this multiplies the sun's share away where the map says shadow. The ground lies well
// inside the haze's start wherever the map reaches, so multiplying the finished colour is
// exact.
inline constexpr const char* kGroundShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 aWorld;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform vec3 uToLight;
uniform vec3 uSun, uSkyLight, uGroundLight;
invariant gl_Position;
out highp vec4 vShadow;
out vec3 vDark;  // the share of the light that shadow takes away
out float vBias;
void main() {
    vec4 world = aWorld * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    float diffuse = max(dot(n, uToLight), 0.0);
    vec3 light = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y) + uSun * diffuse;
    vDark = 0.65 * uSun * diffuse / max(light, vec3(1e-3));
    vBias = 0.0015 + 0.003 * (1.0 - diffuse);
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProj * world;
}
)";

inline constexpr const char* kGroundShadowFragment = R"(#version 300 es
precision mediump float;
precision mediump sampler2DShadow;
in highp vec4 vShadow;
in vec3 vDark;
in float vBias;
uniform sampler2DShadow uShadowMap;
out vec4 fragColor;
void main() {
    highp vec3 s = vShadow.xyz / vShadow.w;
    float inside = float(all(greaterThan(s, vec3(0.0))) && all(lessThan(s, vec3(1.0))));
    float lit = texture(uShadowMap, vec3(s.xy, s.z - vBias));
    fragColor = vec4(1.0 - vDark * (inside * (1.0 - lit)), 1.0);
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
