/*
 * Keeps the GLSL text of the renderer's programs and pairs a vertex body with a fragment body
 * under each name. A body has no #version line: build() puts the version and the defines in front
 * of it, and those defines choose between the #if branches, which is how one body yields several
 * variants. Where an entry is marked lit, the caller puts lighting() ahead of the fragment body,
 * which then uses inputs, uniforms and functions it does not declare itself. The outputs of a
 * vertex body must agree in name and type with the inputs of the fragment bodies paired with it.
 */
#include "engine/render/shader_sources.h"

#include <map>

namespace sw::render::shaders {
namespace {

// Lit surfaces: instanced model matrices in attributes 4 … 7. VERTEX_LIT lights big surfaces per
// corner; LIGHT_ONLY does the same for surfaces whose colour is made per pixel (the road).
const char* kWorldVertex = R"(
#if defined(LIGHT_ONLY) && !defined(VERTEX_LIT)
#define VERTEX_LIT 1
#endif
// The same surface drawn by two variants must land on the same depth.
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vObjectPos;
out vec4 vLightPos;
#if defined(VERTEX_LIT)
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uAmbient;
uniform vec3 uCameraPos;
uniform float uFogDensity;
uniform vec3 uSunColor;
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Transparency;
out vec4 vSunlit;    // rgb: the colour the sun gives the surface before shadowing; a: opacity
out vec4 vSkylit;    // rgb: the colour from the sky's light and the emission; a: what the fog leaves
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = normalize(mat3(model) * aNormal);
    vUv = aUv;
    vColor = aColor;
    vObjectPos = aPosition;
    // Offsetting along the normal keeps surfaces from shadowing themselves.
    vLightPos = uLightViewProj * vec4(world.xyz + vNormal * 0.04, 1.0);
    vLightPos.xyz = vLightPos.xyz * 0.5 + 0.5;
#if defined(VERTEX_LIT)
    // Big surfaces (ground, road, walls) are lit per corner: they are flat, so this is exact
    // for the sun and the sky, and it keeps the many pixels they cover cheap.
    // The whole colour is worked out here; the pixels only add the shadow and the fog.
#if defined(LIGHT_ONLY)
    vec4 albedo = vec4(1.0);
#else
    vec4 albedo = _Color * aColor;
#endif
    float diffuse = max(dot(vNormal, uSunDir), 0.0);
    vec3 ambient = mix(uGround * 0.6, mix(uSkyHorizon, uSkyZenith, 0.5), vNormal.y * 0.5 + 0.5) * uAmbient;
    float fogDistance = length(world.xyz - uCameraPos) * uFogDensity;
    vSunlit = vec4(albedo.rgb * uSunColor * diffuse, albedo.a * clamp(_Transparency, 0.0, 1.0));
    vSkylit = vec4(albedo.rgb * ambient + _EmissionColor.rgb, exp(-fogDistance * fogDistance));
#endif
    gl_Position = uViewProj * world;
}
)";

// What every lit fragment program gets from the world vertex program, and the sky, sun, shadows
// and fog they share.
const char* kLighting = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vObjectPos;
in vec4 vLightPos;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform float uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uShadowsOn;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform sampler2D uNoise;  // tiling value noise, 0 … 1

vec3 skyColor(vec3 d) {
    float up = d.y;
    vec3 above = mix(uSkyHorizon, uSkyZenith, sqrt(clamp(up, 0.0, 1.0)));
    vec3 below = mix(uSkyHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    return up >= 0.0 ? above : below;
}

// lightPos is already in the shadow map's 0 … 1 space (the sun's projection is orthographic).
// Outside the map the edge texels answer: nothing casts there, so they read as lit.
// UNSHADOWED leaves the look-up out altogether, for the parts of big surfaces where no shadow
// falls (the renderer draws those parts again, with it, where one may).
float shadowAt(vec4 lightPos) {
#if defined(UNSHADOWED)
    return 1.0;
#else
    if (uShadowsOn < 0.5) return 1.0;
    float s = texture(uShadowMap, vec3(lightPos.xy, lightPos.z - 0.001));
    return mix(1.0, s, uShadowStrength);
#endif
}

vec3 ambientLight(vec3 n) {
    return mix(uGround * 0.6, mix(uSkyHorizon, uSkyZenith, 0.5), n.y * 0.5 + 0.5) * uAmbient;
}

// Diffuse plus a normalised Blinn-Phong highlight with Schlick's Fresnel.
vec3 shade(vec3 albedo, vec3 n, vec3 v, float gloss, float metallic, float shadow) {
    vec3 l = uSunDir;
    vec3 h = normalize(l + v);
    float ndl = max(dot(n, l), 0.0);
    float power = exp2(gloss * 11.0 + 1.0);
    vec3 f0 = mix(vec3(0.04), albedo, metallic);
    float grazing = 1.0 - max(dot(h, v), 0.0);
    float grazing2 = grazing * grazing;
    vec3 fresnel = f0 + (1.0 - f0) * (grazing2 * grazing2 * grazing);
    vec3 spec = fresnel * pow(max(dot(n, h), 0.0), power) * (power + 8.0) / 25.0;
    vec3 diffuse = albedo * (1.0 - metallic);
    vec3 direct = (diffuse + spec * gloss) * uSunColor * ndl * shadow;
    vec3 reflected = skyColor(reflect(-v, n)) * f0 * gloss * 0.6;
    return direct + diffuse * ambientLight(n) + reflected * (0.5 + 0.5 * metallic);
}

vec3 applyFog(vec3 color, vec3 worldPos) {
    float d = length(worldPos - uCameraPos) * uFogDensity;
    return mix(uFogColor, color, exp(-d * d));
}
)";

// With VERTEX_LIT the colour was finished at the corners, so a pixel only scales the sun's part by
// the shadow, adds the sky's part and mixes in fog: sun 0.8, shadow 0.5 and sky 0.2 give 0.6.
// Gloss and metal play no part there, so that variant has no highlight. Otherwise shade() does the
// full work, with the normal turned round on back faces. Emission is added before the fog in both,
// so glowing surfaces fade with distance too. Opacity is the product of the colour's alpha, the
// vertex alpha and the clamped transparency.
const char* kStandardFragment = R"(
uniform vec4 _Color;
uniform vec4 _EmissionColor;
uniform float _Glossiness;
uniform float _Metallic;
uniform float _Transparency;
#if defined(VERTEX_LIT)
in vec4 vSunlit;
in vec4 vSkylit;
#endif
layout(location = 0) out vec4 fragColor;
void main() {
#if defined(VERTEX_LIT)
    vec3 c = vSunlit.rgb * shadowAt(vLightPos) + vSkylit.rgb;
    fragColor = vec4(mix(uFogColor, c, vSkylit.a), vSunlit.a);
#else
    vec4 albedo = _Color * vColor;
    vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 c = shade(albedo.rgb, n, v, _Glossiness, _Metallic, shadowAt(vLightPos)) + _EmissionColor.rgb;
    fragColor = vec4(applyFog(c, vWorldPos), albedo.a * clamp(_Transparency, 0.0, 1.0));
#endif
}
)";

// uRimColor holds the colour already chosen from the two a rim material has, so nothing is decided
// here. Opacity is fixed at 1, whatever alpha that colour or the vertices carry. Gloss sets the
// width of the highlight in shade(): the catalog's 0.75 gives an exponent of 2 to the power 9.25,
// about 609, a tight spot. Its metallic of 0.8 leaves a fifth of the colour as diffuse paint, and
// for a white rim makes the head-on reflectance 0.04 * 0.2 + 0.8 = 0.808.
const char* kRimFragment = R"(
uniform vec4 uRimColor;
uniform float _Glossiness;
uniform float _Metallic;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec3 c = shade(uRimColor.rgb * vColor.rgb, n, v, _Glossiness, _Metallic, shadowAt(vLightPos));
    fragColor = vec4(applyFog(c, vWorldPos), 1.0);
}
)";

// Car paint: a two-tone base by the viewing angle (a pearl's hue shift, a metal's flop) or by
// height above the body's lowest point (_TwoToneHeight, metres; 0 for none), metallic flakes, five
// painted decals and a clear coat that reflects the sky. FLAKES, DECALS and REF switch the layers
// on; DECALS_Under puts the decals beneath the flakes, REF_Under puts the reflection beneath the
// topmost layer.
const char* kCarPaintFragment = R"(
uniform vec4 _Color;
uniform vec4 _SecondaryPaint;
uniform vec4 _EmissionColor;
uniform vec4 _ReflectionColor;
uniform vec4 _1DecalColor;
uniform vec4 _2DecalColor;
uniform vec4 _3DecalColor;
uniform vec4 _4DecalColor;
uniform vec4 _5DecalColor;
uniform float _Metallic;
uniform float _Glossiness;
uniform float _FresnelScale;
uniform float _FresnelPaintExponent;
uniform float _FlakesQuantity;
uniform float _FlakesMetallic;
uniform float _FlakesSmoothness;
uniform float _FlakesSize;
uniform float _FlakesDistance;
uniform float _ReflectionIntensity;
uniform float _ReflectionStrength;
uniform float _ReflectionExponent;
uniform float _ReflectionBlur;
uniform float _ClearCoatSmoothness;
uniform float _ClearCoatNormalScale;
uniform float _FlakesColorOverride;
uniform float _ReflectionColorOverride;
uniform float _TwoToneHeight;
uniform vec3 uRimLight;
uniform vec3 uBoundsMin;
uniform vec3 uBoundsMax;
layout(location = 0) out vec4 fragColor;

vec3 hash3(vec3 p) {
    p = fract(p * vec3(0.1031, 0.1030, 0.0973));
    p += dot(p, p.yxz + 33.33);
    return fract((p.xxy + p.yxx) * p.zyx);
}

float band(float x, float a, float b) {
    float w = fwidth(x) + 1e-4;
    return smoothstep(a - w, a + w, x) * (1.0 - smoothstep(b - w, b + w, x));
}

vec3 N;
vec3 V;
vec3 paint;
float shadow;

vec3 flakes(vec3 color) {
    float size = mix(0.004, 0.03, clamp(_FlakesSize, 0.0, 1.0));
    vec3 cell = floor(vObjectPos / size);
    vec3 h = hash3(cell);
    if (h.x > _FlakesQuantity) return color;
    vec3 fn = normalize(N + (hash3(cell + 17.0) - 0.5) * 0.9);
    float power = exp2(mix(3.0, 10.0, clamp(_FlakesSmoothness, 0.0, 1.0)));
    float glint = pow(max(dot(reflect(-uSunDir, fn), V), 0.0), power) * power * 0.12;
    vec3 base = _FlakesColorOverride == 1.0 ? _SecondaryPaint.rgb : paint;
    vec3 tint = mix(vec3(1.0), base, clamp(_FlakesMetallic, 0.0, 1.0));
    float fade = 1.0 - smoothstep(_FlakesDistance * 0.5, max(_FlakesDistance, 0.01), length(uCameraPos - vWorldPos));
    // Each flake catches the light at its own angle: a sparkle toward the sun, a glimmer elsewhere.
    vec3 flake = tint * (glint * uSunColor * shadow + 0.1 * h.y * ambientLight(fn) + 0.1 * h.z * uSunColor * shadow);
    return mix(color, color + flake, fade);
}

float decalMask(int i, vec3 p, vec3 q) {
    // p: 0 … 1 within the body's box (x across, y up, z rear to front); q: metres from its centre.
    float side = step(0.42, abs(p.x - 0.5));
    float top = step(0.6, p.y);
    if (i == 0) return band(abs(p.x - 0.5), 0.05, 0.12) * top;
    if (i == 1) return band(p.y, 0.34, 0.40) * side;
    if (i == 2) {
        float r = length(vec2(q.z, q.y - (uBoundsMax.y - uBoundsMin.y) * -0.05));
        return (1.0 - smoothstep(0.26, 0.26 + fwidth(r) + 1e-4, r)) * side;
    }
    if (i == 3) return band(fract(p.z * 6.0 + abs(p.x - 0.5) * 3.0), 0.0, 0.35) * step(0.78, p.z) * top;
    return band(p.z, 0.02, 0.09) * band(p.y, 0.3, 0.55);
}

vec3 decals(vec3 color) {
    vec3 p = (vObjectPos - uBoundsMin) / max(uBoundsMax - uBoundsMin, vec3(1e-3));
    vec3 q = vObjectPos - (uBoundsMin + uBoundsMax) * 0.5;
    vec4 colors[5] = vec4[5](_1DecalColor, _2DecalColor, _3DecalColor, _4DecalColor, _5DecalColor);
    // A decal is a plain dielectric paint (gloss 0.5, no metal), whose shading is linear in its
    // colour: shade(c) = c * gain + sheen. Worked out once, not once per decal.
    vec3 sheen = shade(vec3(0.0), N, V, 0.5, 0.0, shadow);
    vec3 gain = shade(vec3(1.0), N, V, 0.5, 0.0, shadow) - sheen;
    for (int i = 0; i < 5; ++i) {
        float m = decalMask(i, p, q) * colors[i].a;
        color = mix(color, colors[i].rgb * gain + sheen, m);
    }
    return color;
}

vec3 clearCoat(vec3 color) {
    // Orange peel: a smooth ripple of the coat's surface, from the tiling noise.
    float ripple = texture(uNoise, (vObjectPos.xz + vObjectPos.yy) * 6.0).r - 0.5;
    vec3 bump = vec3(ripple, ripple * 0.5, -ripple) * _ClearCoatNormalScale * 0.5;
    vec3 n = normalize(N + bump);
    vec3 r = reflect(-V, n);
    vec3 env = mix(skyColor(r), mix(uSkyHorizon, uSkyZenith, 0.4), clamp(_ReflectionBlur, 0.0, 1.0));
    float power = exp2(mix(4.0, 12.0, clamp(_ClearCoatSmoothness, 0.0, 1.0)));
    vec3 sun = uSunColor * pow(max(dot(r, uSunDir), 0.0), power) * power * 0.02 * shadow;
    vec3 tint = _ReflectionColorOverride == 1.0 ? _ReflectionColor.rgb : vec3(1.0);
    float nv = max(dot(n, V), 0.0);
    float fresnel = clamp(_ReflectionStrength + (1.0 - _ReflectionStrength) * pow(1.0 - nv, max(_ReflectionExponent, 0.01)), 0.0, 1.0);
    float k = clamp(fresnel * _ReflectionIntensity, 0.0, 1.0);
    return color * (1.0 - 0.5 * k) + (env + sun) * tint * k;
}

vec3 upperLayers(vec3 color) {
#if defined(DECALS_Under)
#  if defined(DECALS)
    color = decals(color);
#  endif
#  if defined(REF) && defined(REF_Under)
    color = clearCoat(color);
#  endif
#  if defined(FLAKES)
    color = flakes(color);
#  endif
#else
#  if defined(FLAKES)
    color = flakes(color);
#  endif
#  if defined(REF) && defined(REF_Under)
    color = clearCoat(color);
#  endif
#  if defined(DECALS)
    color = decals(color);
#  endif
#endif
#if defined(REF) && !defined(REF_Under)
    color = clearCoat(color);
#endif
    return color;
}

void main() {
    N = normalize(vNormal) * (gl_FrontFacing ? 1.0 : -1.0);
    V = normalize(uCameraPos - vWorldPos);
    shadow = shadowAt(vLightPos);
    float nv = max(dot(N, V), 0.0);
    float twoTone = clamp(_FresnelScale * pow(1.0 - nv, max(_FresnelPaintExponent, 0.01)), 0.0, 1.0);
    // A soft edge of about a centimetre: a pixel's width on a phone at the showroom's distance.
    float upper = step(1e-4, _TwoToneHeight) * smoothstep(-0.006, 0.006, vObjectPos.y - uBoundsMin.y - _TwoToneHeight);
    paint = mix(_Color.rgb, _SecondaryPaint.rgb, max(twoTone, upper)) * vColor.rgb;
    vec3 color = shade(paint, N, V, _Glossiness, _Metallic, shadow);
    color = upperLayers(color);
    // The back light: a bright line along the outline, where the body turns away from the eye.
    float edge = (1.0 - nv) * (1.0 - nv);
    color += uRimLight * (edge * edge * edge) * (0.6 + 0.4 * N.y);
    color += _EmissionColor.rgb;
    fragColor = vec4(applyFog(color, vWorldPos), 1.0);
}
)";

// LIGHT_ONLY makes the corners send plain light without any surface colour, so the asphalt and
// line colours are multiplied in here, once, together with the vertex colour. The noise scales the
// asphalt between 0.9 and 1.1 of its colour, and a reading of 0.5 leaves it as it is. The centre
// line is dashed along vUv.y in periods of 6, the first half a gap and the second painted: 4 gives
// a fraction of 0.67 and paint, 7 gives 0.17 and none. Lines are mixed in before lighting, so
// shadows and fog cover them as they do the asphalt.
const char* kRoadFragment = R"(
uniform vec4 _Color;
uniform vec4 _LineColor;
uniform float _LineWidth;
uniform float _Glossiness;
in vec4 vSunlit;
in vec4 vSkylit;
layout(location = 0) out vec4 fragColor;
void main() {
    float grain = texture(uNoise, vWorldPos.xz * 0.45).r;
    vec3 albedo = _Color.rgb * (0.9 + 0.2 * grain) * vColor.rgb;
    float u = vUv.x;
    float w = fwidth(u) + 1e-4;
    float edge = smoothstep(_LineWidth + w, _LineWidth - w, min(u, 1.0 - u) - 0.02) * step(0.02, min(u, 1.0 - u));
    float dash = step(0.5, fract(vUv.y / 6.0));
    float centre = smoothstep(_LineWidth * 0.5 + w, _LineWidth * 0.5 - w, abs(u - 0.5)) * dash;
    albedo = mix(albedo, _LineColor.rgb, max(edge, centre));
    vec3 c = albedo * (vSunlit.rgb * shadowAt(vLightPos) + vSkylit.rgb);
    fragColor = vec4(mix(uFogColor, c, vSkylit.a), 1.0);
}
)";

// The showroom's floor: polished tiles under a pool of light, mirroring the backdrop round it and
// its light panels. The mirror image is where the view, bounced off the floor, meets the backdrop's
// cylinder: a few operations a pixel, where a second view of the room would draw it all again.
const char* kShowroomFloorFragment = R"(
uniform vec4 _Color;
uniform vec4 _LineColor;
uniform vec4 _LightColor;
uniform vec4 _WallColor;
uniform float _TileSize;
uniform float _PoolRadius;
uniform float _HallRadius;
uniform float _PanelCount;
uniform float _PanelWidth;
uniform float _PanelBottom;
uniform float _PanelTop;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 v = normalize(uCameraPos - vWorldPos);
    vec2 cell = vWorldPos.xz / _TileSize;
    vec2 toJoint = 0.5 - abs(fract(cell) - 0.5);
    vec2 w = fwidth(cell) + 1e-4;
    vec2 joints = 1.0 - smoothstep(vec2(0.004), vec2(0.004) + w, toJoint);
    float joint = max(joints.x, joints.y);
    // Each tile a shade of its own, as stone slabs are.
    float shade = 0.92 + 0.16 * fract(sin(dot(floor(cell), vec2(12.9898, 78.233))) * 43758.5453);
    vec3 albedo = mix(_Color.rgb * shade, _LineColor.rgb, joint);
    float pool = 1.0 - smoothstep(_PoolRadius * 0.35, _PoolRadius, length(vWorldPos.xz));
    float sun = max(uSunDir.y, 0.0) * shadowAt(vLightPos);
    vec3 lit = albedo * (uSunColor * sun * (0.3 + 0.7 * pool) + ambientLight(vec3(0.0, 1.0, 0.0)) * (0.5 + 0.5 * pool));
    // The bounced view (v mirrored in the floor) leaves the floor's point p and meets the backdrop
    // where |p + d t| = radius, d being its part along the floor.
    vec2 p = vWorldPos.xz;
    vec2 d = -v.xz;
    float a = max(dot(d, d), 1e-4);
    float b = dot(p, d);
    float t = (-b + sqrt(max(b * b - a * (dot(p, p) - _HallRadius * _HallRadius), 0.0))) / a;
    vec2 hit = p + d * t;
    float height = v.y * t;
    float across = fract(atan(hit.x, hit.y) * _PanelCount / 6.2831853 + 0.5) - 0.5;
    float blur = 0.03 + 0.012 * t;  // a polished floor, not a mirror: the farther, the softer
    float panel = (1.0 - smoothstep(_PanelWidth * 0.5 - blur, _PanelWidth * 0.5 + blur, abs(across) * 6.2831853 * _HallRadius / _PanelCount)) *
                  smoothstep(_PanelBottom - blur, _PanelBottom + blur, height) * (1.0 - smoothstep(_PanelTop - blur * 4.0, _PanelTop + blur * 4.0, height));
    vec3 wall = _WallColor.rgb * (1.0 - smoothstep(0.0, 5.0, height));
    float fresnel = 0.25 + 0.75 * pow(1.0 - v.y, 4.0);
    vec3 mirrored = mix(wall, _LightColor.rgb, panel) * fresnel * (1.0 - joint);
    fragColor = vec4(applyFog(lit + mirrored * 0.8, vWorldPos), 1.0);
}
)";

// No light or shadow is applied, yet the table marks this program as lit, because its inputs,
// applyFog() and the fog uniforms come from the lighting text. Fog changes the colour and leaves
// the opacity alone, so a distant see-through surface still lays its share of fog colour over what
// is behind it. Opacity multiplies three factors: a colour alpha of 0.8, a vertex alpha of 0.5 and
// a transparency of 1 give 0.4. Transparency is clamped, so 1.5 counts as 1. The colour is not
// premultiplied by that opacity, which the blend mode has to allow for.
const char* kUnlitFragment = R"(
uniform vec4 _Color;
uniform float _Transparency;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = _Color * vColor;
    fragColor = vec4(applyFog(c.rgb, vWorldPos), c.a * clamp(_Transparency, 0.0, 1.0));
}
)";

// The attribute locations are those of kWorldVertex, so the same meshes and instance matrices can
// feed both. uLightViewProj must be the same matrix in the two passes, or the look-up lands on the
// wrong texel. The position goes in without the 0.04 shift along the normal that kWorldVertex
// applies on the reading side: moving both alike would cancel the shift and surfaces would shadow
// themselves again. kWorldVertex also maps clip space to the map's range by hand, so a clip depth
// of 0.2 here is compared as 0.6 there.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
    gl_Position = uLightViewProj * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// What the shadow look-up reads is depth, which the rasteriser writes by itself, so the colour
// carries nothing. There is no discard and no material is read: whatever is drawn with this
// program casts a full shadow, however faint its own opacity. A surface that should cast none has
// to be left out of the pass by the host.
const char* kShadowFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// A triangle that covers the screen, with texture coordinates 0 … 1 over it. AT_DEPTH places it
// at a depth of the host's, so that a depth test picks the pixels a pass shades.
const char* kFullscreenVertex = R"(
out vec2 vUv;
#if defined(AT_DEPTH)
uniform float uDepthAt;  // clip-space depth, -1 … 1
#endif
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
#if defined(AT_DEPTH)
    gl_Position = vec4(p * 2.0 - 1.0, uDepthAt, 1.0);
#else
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
#endif
}
)";

// The sky: a dome round the camera, coloured per corner (the gradient and the sun's glow are
// smooth), pushed onto the far plane, so it only fills what the scene left empty.
const char* kSkyVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uSkyZenith;
uniform vec3 uSkyHorizon;
uniform vec3 uGround;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec3 vColor;
void main() {
    vec3 d = normalize(aPosition);
    float up = d.y;
    vec3 c = up >= 0.0 ? mix(uSkyHorizon, uSkyZenith, sqrt(clamp(up, 0.0, 1.0)))
                       : mix(uSkyHorizon, uGround, clamp(-up * 4.0, 0.0, 1.0));
    float s = max(dot(d, uSunDir), 0.0);
    float s2 = s * s;
    float s4 = s2 * s2;
    c += uSunColor * (s4 * s4 * s4 * 0.25 + s4 * 0.05);
    // The far ground fades into the fog colour, as the fogged scene does.
    if (up < 0.0 && uFogDensity > 0.0) c = mix(c, uFogColor, clamp(-up * 6.0, 0.0, 1.0));
    vColor = c;
    vec4 p = uViewProj * vec4(uCameraPos + aPosition, 1.0);
    gl_Position = p.xyww;
}
)";

// The gradient, the glow and the fade into the fog were all worked out in kSkyVertex, so a pixel
// costs one interpolated read. The smoothness of the sky therefore depends on how finely the dome
// is divided. vColor is a vec3 here while other programs pass a vec4 under that name; it has to
// match kSkyVertex, or the program does not link.
const char* kSkyFragment = R"(
in vec3 vColor;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The sun's disc: a small sprite on the far plane toward the sun.
const char* kSunVertex = R"(
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunDir;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : 0),
                       float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : 0));
    vUv = corner * 2.0 - 1.0;
    vec3 p = uCameraPos + (uSunDir + (uRight * vUv.x + uUp * vUv.y) * 0.035) * 500.0;
    vec4 clip = uViewProj * vec4(p, 1.0);
    gl_Position = clip.xyww;
}
)";

const char* kSunFragment = R"(
in vec2 vUv;
uniform vec3 uSunColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = length(vUv);
    float disc = 1.0 - smoothstep(0.35, 0.45, r);
    float halo = (1.0 - smoothstep(0.3, 1.0, r)) * 0.35;
    fragColor = vec4(uSunColor * 2.0, clamp(disc + halo, 0.0, 1.0));
}
)";

// Positions arrive in world space: there is no model matrix, so whoever fills the buffer has
// already placed the geometry. The table pairs this body with kSkidFragment, while the program
// named "particle" uses kSmokeVertex instead. The two treat texture coordinates differently: here
// they pass through as they come, where kSmokeVertex stretches them to -1 … 1. Swapping one for
// the other would move the soft edges the fragment bodies work out from them. The locations 0, 2
// and 3 are those of kWorldVertex for position, texture coordinates and colour.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
    vUv = aUv;
    vColor = aColor;
    vWorldPos = aPosition;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Smoke puffs cover much of the screen, many deep: the fragment work is kept to a soft disc.
// Light and fog are worked out per corner (a puff is small against both).
const char* kSmokeVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uSunColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uAmbient;
uniform vec4 _TintColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv * 2.0 - 1.0;
    float d = length(aPosition - uCameraPos) * uFogDensity;
    // Lit from above: the top of a puff brighter than its underside.
    vec3 lit = _TintColor.rgb * mix(uAmbient + 0.35, 1.0, aUv.y) * uSunColor;
    vColor = vec4(mix(uFogColor, lit, exp(-d * d)), clamp(_TintColor.a * 2.5 * aColor.a, 0.0, 1.0));
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// r is the squared distance from the puff's centre, which needs no square root. It counts on
// kSmokeVertex having stretched vUv to -1 … 1. Opacity is full in the centre, 0.75 of it halfway
// out, as 0.5 squared is 0.25, and 0 from the circle's edge on. In the corners of the quad the dot
// product reaches 2, and without the max() the alpha would turn negative there. The colour already
// holds light and fog, so nothing else is applied; with a vertex stage that sends raw colours the
// smoke would show unlit.
const char* kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float r = dot(vUv, vUv);
    fragColor = vec4(vColor.rgb, vColor.a * max(1.0 - r, 0.0));
}
)";

// vUv.x runs across the mark from 0 to 1, and the fourth power keeps the middle even and fades
// only near the borders: 1 at 0.5, about 0.94 at 0.75, about 0.34 at 0.95 and 0 at either side.
// Coordinates must stay within that range, since 1.1 would give 1 - 1.2^4, a negative opacity.
// vUv.y is not read, so a strip may be as long as it likes. The vertices add only alpha: the
// catalog's 0.6 with a vertex alpha of 0.5 gives 0.3 in the middle. Neither light nor fog changes
// the colour.
const char* kSkidFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform vec4 _Color;
layout(location = 0) out vec4 fragColor;
void main() {
    float edge = 1.0 - pow(abs(vUv.x * 2.0 - 1.0), 4.0);
    fragColor = vec4(_Color.rgb, _Color.a * vColor.a * edge);
}
)";

// LAYER is tested before OVER, so it wins if both are defined. The layer's colour is already
// multiplied by its alpha and must not be multiplied again: a sharp value of 0.8 under a layer of
// 0.3 with alpha 0.5 gives 0.8 * 0.5 + 0.3 = 0.7, and a layer of zeros leaves the picture
// untouched. For the same reason OVER needs a blend that takes the source at full weight and the
// picture at one minus the source's alpha. The plain copy sets alpha to 1, as the source's own
// alpha means nothing on screen.
const char* kBlitFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
layout(location = 0) out vec4 fragColor;
#if defined(LAYER)
// The sharp picture with a premultiplied half-size layer laid over it (the depth of field's blur
// where the picture is out of focus, the motion streaks): one pass onto the screen, where a copy
// and a blend over it would be two. A same-size picture is read texel for texel: the host then
// samples it without filtering, which on a software renderer costs less than a texelFetch.
uniform sampler2D uLayer;
void main() {
    vec3 sharp = texture(uSource, vUv).rgb;
    vec4 layer = texture(uLayer, vUv);
    fragColor = vec4(sharp * (1.0 - layer.a) + layer.rgb, 1.0);
}
#elif defined(OVER)
// The premultiplied layer as it is, for the host to blend over the picture.
void main() { fragColor = texture(uSource, vUv); }
#else
void main() { fragColor = vec4(texture(uSource, vUv).rgb, 1.0); }
#endif
)";

// A nine-tap Gaussian along one direction; run twice (across, then down).
const char* kBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uStep;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 c = texture(uSource, vUv).rgb * 0.227;
    c += texture(uSource, vUv + uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv - uStep * 1.385).rgb * 0.316;
    c += texture(uSource, vUv + uStep * 3.231).rgb * 0.070;
    c += texture(uSource, vUv - uStep * 3.231).rgb * 0.070;
    fragColor = vec4(c, 1.0);
}
)";

// Camera motion blur, drawn at half size as a premultiplied layer over the sharp picture (blended
// over the depth of field's layer when there is one): where each pixel was on screen a frame ago,
// from its depth and the last frame's view; the picture is sampled along the way it moved. On a
// software renderer every operation per pixel shows, so the host folds both views into one
// reprojection and the samples are unfiltered reads (cheaper there than texelFetch).
const char* kMotionBlurFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uDepth;
uniform mat4 uReprojectRows;  // rows of: this frame's clip space → the last frame's clip space
uniform vec4 uInverseDepthRow;  // · clip position = 1 / distance along the view
uniform float uAmount;
uniform float uMaxStreak;     // longest streak, as a fraction of the screen
uniform vec2 uSharpRange;     // x: 1 / sharp distance, y: 1 / (x − 1 / fully streaked distance)
uniform float uToSource;      // source pixels per pixel drawn, about 2
uniform vec2 uScreenRows;     // the screen's row from this one's: y * x + y
uniform vec2 uDepthNudge;     // moves the depth read to the row an upright picture reads
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 here = gl_FragCoord.xy * uToSource;
    vec2 size = vec2(textureSize(uSource, 0));
    vec4 clip = vec4(vUv * 2.0 - 1.0, texture(uDepth, (floor(here + uDepthNudge * size) + 0.5) / size).r * 2.0 - 1.0, 1.0);
    vec3 prev = vec3(dot(uReprojectRows[0], clip), dot(uReprojectRows[1], clip), dot(uReprojectRows[3], clip));
    // The car a chase camera follows moves with the camera, not with the world: what is near
    // stays sharp and the streaks grow with distance.
    float streaked = clamp((uSharpRange.x - dot(uInverseDepthRow, clip)) * uSharpRange.y, 0.0, 1.0);
    vec2 motion = (vUv - (prev.xy / prev.z * 0.5 + 0.5)) * (uAmount * streaked);
    motion *= min(1.0, uMaxStreak * inversesqrt(dot(motion, motion) + 1e-12));
    vec2 step = motion * size / 6.0;
    // Each pixel starts its samples at its own fraction of a step, so a long streak reads as
    // one smear rather than six copies.
    vec2 onScreen = vec2(gl_FragCoord.x, gl_FragCoord.y * uScreenRows.x + uScreenRows.y);
    float jitter = fract(52.9829189 * fract(dot(onScreen, vec2(0.06711056, 0.00583715))));
    vec2 at = (here - step * (3.0 - jitter)) / size;
    vec2 stepUv = step / size;
    vec3 c = vec3(0.0);
    for (int i = 0; i < 6; ++i) {
        c += texture(uSource, at).rgb;
        at += stepUv;
    }
    // Opaque where the streak is a few pixels long, clear where the picture stands still
    // (premultiplied, so filtering it up does not fringe).
    float cover = clamp(length(step) * 2.0 - 0.5, 0.0, 1.0);
    fragColor = vec4(c / 6.0 * cover, cover);
}
)";

// Depth of field, drawn at half size as a premultiplied layer over the sharp picture: opaque as far
// as a pixel lies out of focus. Each filtered tap is the mean of four texels, so four taps on the
// diagonals blur over a square of sixteen at the widest. DEPTH_ONLY copies the depth each pixel
// reads into the layer's own depth buffer first: the blur is then drawn at the distances where it
// starts, and the depth test leaves the pixels in focus out (a software renderer shades both
// sides of a branch, so the early exit below spares nothing there).
const char* kDofFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform sampler2D uDepth;
// Where two of the picture's rows meet, uDepthNudge moves the depth read into the one an upright
// picture's read takes, so a picture drawn upside down blurs the same.
uniform vec2 uDepthNudge;
#if defined(DEPTH_ONLY)
void main() { gl_FragDepth = texture(uDepth, vUv + uDepthNudge).r; }
#else
uniform vec2 uNearFar;
uniform vec2 uTexel;  // one texel of the picture read
uniform vec4 uCoc;    // x: focus distance, y: half the sharp depth (m), z: blur pixels per metre, w: most
layout(location = 0) out vec4 fragColor;
float coc(vec2 uv) {
    float z = texture(uDepth, uv).r * 2.0 - 1.0;
    float dist = 2.0 * uNearFar.x * uNearFar.y / (uNearFar.y + uNearFar.x - z * (uNearFar.y - uNearFar.x));
    return clamp((abs(dist - uCoc.x) - uCoc.y) * uCoc.z, 0.0, uCoc.w);
}
void main() {
    float r = coc(vUv + uDepthNudge);
    // Under half a pixel of blur the sharp picture shows; the layer covers it fully only at the
    // widest blur, as it is never less blurred than a disc of a pixel or two.
    float cover = clamp((r - 0.5) / max(uCoc.w - 0.5, 0.5), 0.0, 1.0);
    if (cover <= 0.0) { fragColor = vec4(0.0); return; }
    // The taps are not weighted by their own depth: a sharp edge in front spreads a pixel or two
    // onto the blurred background at most, which a race's picture does not show, and the four
    // depth reads that would prevent it cost as much as the colour ones.
    vec2 d = uTexel * min(r, 1.5) / 1.5;
    vec3 c = texture(uSource, vUv - d).rgb + texture(uSource, vUv + vec2(-d.x, d.y)).rgb +
             texture(uSource, vUv + vec2(d.x, -d.y)).rgb + texture(uSource, vUv + d).rgb;
    fragColor = vec4(c * (0.25 * cover), cover);
}
#endif
)";

// Lens flare: soft discs along the line from the sun through the screen's centre; uVisible says
// how much of the sun the scene lets through (from an occlusion query).
const char* kFlareVertex = R"(
uniform vec2 uSunUv;
uniform vec2 uOffset;
uniform float uSize;
uniform float uAspect;
uniform float uVisible;
out vec2 vUv;
out float vVisible;
void main() {
    vec2 corner = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : 0),
                       float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : 0));
    vUv = corner;
    vVisible = uVisible;
    vec2 centre = uSunUv + uOffset;
    vec2 p = centre * 2.0 - 1.0 + (corner * 2.0 - 1.0) * vec2(uSize / uAspect, uSize);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// A small square on the far plane where the sun is: counted by an occlusion query, it tells
// whether anything stands in front of the sun.
const char* kProbeVertex = R"(
uniform vec4 uRect;
void main() {
    vec2 corner = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : 0),
                       float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : 0));
    gl_Position = vec4((uRect.xy + corner * uRect.zw) * 2.0 - 1.0, 1.0, 1.0);
}
)";

// An occlusion query counts the samples that pass the depth test, so the colour has no say in the
// result. With colour writes on and no blending, though, it would leave a black square where the
// sun is. A discard here would take samples out of the count. The square lies exactly at depth 1,
// so over a buffer cleared to 1 the test has to accept equal depths, or the sun would read as
// hidden even in an empty sky.
const char* kProbeFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
)";

// Alpha is a constant 1 and the shape lies in the brightness alone, so the discs suit additive
// blending, where black adds nothing; ordinary alpha blending would paint a dark square round
// each. The second factor makes a disc brighter toward its rim: 0.6 of the tint up to half the
// radius, 0.8 at a radius of 0.725 and the full tint from 0.95. vVisible is the same at each
// corner, so it dims the whole disc evenly, and at 0 the flare disappears without a separate test.
const char* kFlareFragment = R"(
in vec2 vUv;
in float vVisible;
uniform vec3 uTint;
uniform float uStrength;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    float disc = smoothstep(1.0, 0.6, r) * (0.6 + 0.4 * smoothstep(0.5, 0.95, r));
    fragColor = vec4(uTint * disc * uStrength * vVisible, 1.0);
}
)";

// The minimap: its camera's picture shown as a disc with a rim.
const char* kMinimapFragment = R"(
in vec2 vUv;
uniform sampler2D uSource;
uniform float uCircular;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 p = vUv * 2.0 - 1.0;
    float r = length(p);
    vec3 c = texture(uSource, vUv).rgb;
    if (uCircular < 0.5) { fragColor = vec4(c, 1.0); return; }
    float w = fwidth(r);
    float inside = 1.0 - smoothstep(1.0 - w, 1.0, r);
    float rim = smoothstep(0.9 - w, 0.9, r);
    c = mix(c, vec3(0.95), rim);
    fragColor = vec4(c, inside);
}
)";

// No vertex buffer is read: the host draws six vertices as triangles, and gl_VertexID picks the
// corners (0,0), (1,0), (1,1) and then (0,0), (1,1), (0,1). Both triangles wind the same way as
// long as the width and height in uRect.zw are positive. uRect is given in fractions of the screen
// from its lower left: 0.7, 0.1, 0.25, 0.25 covers clip space from (0.4, -0.8) to (0.9, -0.3).
// kMinimapFragment measures its circle in texture coordinates, so the map is round only if the
// rectangle is square in pixels, not in fractions.
const char* kMinimapVertex = R"(
uniform vec4 uRect;
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID == 1 || gl_VertexID == 2 || gl_VertexID == 4) ? 1 : 0),
                       float((gl_VertexID == 2 || gl_VertexID == 4 || gl_VertexID == 5) ? 1 : 0));
    vUv = corner;
    gl_Position = vec4((uRect.xy + corner * uRect.zw) * 2.0 - 1.0, 0.0, 1.0);
}
)";

// User interface quads: solid, glyphs and icons (signed distances in the font's atlas) and
// rounded boxes, all in one batch. Fills arrive as geometry already cut to shape.
const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What vUv means depends on the define: atlas coordinates for glyphs, pixels from the rectangle's
// corner for rounded boxes. In the atlas 0.5 is the outline, and fwidth() softens it over about a
// pixel at any text size; the floor of 1e-3 keeps the two edges of smoothstep() apart where the
// distance is flat. For a box of half size 50 by 20 and radius 8, the middle of the right side
// gives 8 - 8 = 0 and so half opacity, while the extreme corner gives 11.3 - 8 = 3.3 and is clear.
// The radius must not exceed the smaller half size.
const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
uniform sampler2D uFont;
layout(location = 0) out vec4 fragColor;
float sdBox(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
// vShape: for rounded boxes y = corner radius and zw = half size, in pixels.
void main() {
    vec4 c = vColor;
    // Each batch is one kind of thing: glyphs (icons among them), plain quads or rounded boxes,
    // so a plain quad never pays for a texture read.
#if defined(UI_GLYPH)
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d), 1e-3);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
#elif defined(UI_ROUNDED)
    // uv holds the pixel position inside the rectangle, shape.zw its half size, shape.y the radius.
    vec2 half_ = vShape.zw;
    float d = sdBox(vUv - half_, half_ - vec2(vShape.y)) - vShape.y;
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#if !defined(UI_SOLID)
    if (c.a <= 0.003) discard;
#endif
    fragColor = c;
}
)";

// Each entry lists the vertex body, the fragment body, whether the fragment needs the lighting
// text and, for a few, a define that goes into each build. The lit flag follows what the fragment
// uses, not how it looks: "unlit" has it for its inputs and the fog. Set on a body that declares
// its own vUv, it would declare that input twice; cleared on one that relies on the shared text,
// it would leave names undeclared. "road" needs LIGHT_ONLY because its fragment reads vSunlit in
// all its variants. ShaderCatalog refers to these keys by name, so a renamed key has to change
// there too.
const std::map<std::string, Program>& programs() {
    static const std::map<std::string, Program> p = {
        {"standard", {kWorldVertex, kStandardFragment, true}},
        {"rim", {kWorldVertex, kRimFragment, true}},
        {"carpaint", {kWorldVertex, kCarPaintFragment, true}},
        {"road", {kWorldVertex, kRoadFragment, true, "LIGHT_ONLY"}},
        {"unlit", {kWorldVertex, kUnlitFragment, true}},
        {"showroomfloor", {kWorldVertex, kShowroomFloorFragment, true}},
        {"shadow", {kShadowVertex, kShadowFragment, false}},
        {"sky", {kSkyVertex, kSkyFragment, false}},
        {"sun", {kSunVertex, kSunFragment, false}},
        {"particle", {kSmokeVertex, kParticleFragment, false}},
        {"skid", {kParticleVertex, kSkidFragment, false}},
        {"blit", {kFullscreenVertex, kBlitFragment, false}},
        {"blur", {kFullscreenVertex, kBlurFragment, false}},
        {"motionblur", {kFullscreenVertex, kMotionBlurFragment, false, "AT_DEPTH"}},
        {"dof", {kFullscreenVertex, kDofFragment, false, "AT_DEPTH"}},
        {"flare", {kFlareVertex, kFlareFragment, false}},
        {"probe", {kProbeVertex, kProbeFragment, false}},
        {"minimap", {kMinimapVertex, kMinimapFragment, false}},
        {"ui", {kUiVertex, kUiFragment, false}},
    };
    return p;
}

}  // namespace

// The match is exact, capitals included: "road" is found, the catalog's shader name "Road" is not.
// Unknown names give nullptr, which ShaderLibrary turns into a message. The pointer leads into a
// static map that does not change after it is filled, so it may be kept while the program runs.
const Program* find(const std::string& name) {
    auto it = programs().find(name);
    return it == programs().end() ? nullptr : &it->second;
}

// Belongs between the header build() writes and the fragment body, because GLSL needs functions
// and inputs declared before their use. It goes in uncompiled, so UNSHADOWED still takes effect:
// the define ends up ahead of this text.
const char* lighting() {
    return kLighting;
}

// The names come out in the map's alphabetical order, from "blit" to "unlit", and include programs
// no catalog entry mentions, such as "shadow" and "ui". The list is made on the first call and the
// same one is returned afterwards.
const std::vector<std::string>& names() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& [k, v] : programs())
            out.push_back(k);
        return out;
    }();
    return n;
}

// Puts the header, the defines and the body together in the order GLSL demands. On desktop, DECALS
// and REF give the version line, "#define DECALS 1", "#define REF 1" and then the body. The body
// must not be null and must not have a #version line of its own. Line numbers in a compiler's log
// count this header: one line on desktop or four on ES, and one more for each define.
std::string build(const char* body, const std::vector<std::string>& defines, bool es) {
    // The version has to come before anything else. ES gives fragment programs no default
    // precision for floats, nor any stage one for sampler2DShadow, so the lit programs would not
    // compile without these lines. Using highp in both stages also keeps uniforms that both
    // declare, such as uCameraPos, at matching precision, which ES requires when linking.
    std::string s = es ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                         "sampler2DShadow;\n"
                       : "#version 330 core\n";
    // These must precede the body, whose #if lines are decided as they are read. The names go in
    // as given, so an entry should be a bare identifier: "X 2" would define X as "2 1".
    for (const std::string& d : defines)
        s += "#define " + d + " 1\n";
    s += body;
    return s;
}

}  // namespace sw::render::shaders
