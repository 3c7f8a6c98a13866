#include "content/garage/garage_paints.h"

#include <string>

#include <glm/common.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/material_library.h"

namespace content {
namespace {

using glm::vec3;

/// How a paint is finished; each one is a set of the car-paint shader's parameters.
enum class Finish {
    Solid,     ///< one colour under a glossy clear coat
    Metallic,  ///< darker toward the edges, a sharp highlight and reflections in its own colour
    Pearl,     ///< the colour turns to a second hue as the body curves away from the eye
    Matte,     ///< no clear coat: no highlight, no reflection
    Flake,     ///< coarse flakes of a second colour that sparkle in the light
    TwoTone,   ///< the second colour above the waist: roof, pillars and the top of the tail
};

struct Paint {
    Finish finish;
    vec3 color;
    vec3 second;  ///< the pearl's turned hue, the flakes' colour or the upper colour
};

// Paints 1 … 3 are the free ones: plain red, white and black. The ones for sale are the showier.
// Paint 14 stays dark, as its swatch shows.
constexpr Paint kPaints[kGaragePaints] = {
    {Finish::Solid, {0.80f, 0.08f, 0.06f}, {}},                        // 1 red
    {Finish::Solid, {0.90f, 0.90f, 0.88f}, {}},                        // 2 white
    {Finish::Solid, {0.03f, 0.03f, 0.04f}, {}},                        // 3 black
    {Finish::Metallic, {0.08f, 0.25f, 0.85f}, {}},                     // 4 metallic blue
    {Finish::TwoTone, {0.95f, 0.72f, 0.05f}, {0.03f, 0.03f, 0.035f}},  // 5 yellow, black top
    {Finish::Flake, {1.00f, 0.36f, 0.03f}, {1.0f, 0.85f, 0.35f}},      // 6 orange, gold flakes
    {Finish::TwoTone, {0.05f, 0.36f, 0.14f}, {0.92f, 0.88f, 0.74f}},   // 7 racing green, cream top
    {Finish::Pearl, {0.42f, 0.10f, 0.70f}, {0.05f, 0.62f, 0.85f}},     // 8 purple turning teal
    {Finish::Metallic, {0.70f, 0.72f, 0.75f}, {}},                     // 9 silver
    {Finish::Metallic, {0.90f, 0.62f, 0.18f}, {}},                     // 10 gold
    {Finish::Pearl, {1.00f, 0.42f, 0.66f}, {1.0f, 0.80f, 0.30f}},      // 11 pink turning gold
    {Finish::Flake, {0.03f, 0.42f, 0.46f}, {0.85f, 0.95f, 1.0f}},      // 12 teal, silver flakes
    {Finish::Matte, {0.50f, 0.80f, 0.06f}, {}},                        // 13 matte lime
    {Finish::Matte, {0.20f, 0.22f, 0.25f}, {}},                        // 14 matte gunmetal
};

constexpr float kWaist = 0.68f;  ///< m above the body's lowest point: just under the side windows

glm::vec4 opaque(vec3 c) {
    return {c, 1.0f};
}

void apply(const Paint& p, sw::render::Material& m) {
    m.setColor("_Color", opaque(p.color));
    // Every finish but the matte one is clear-coated; the shader's defaults are the solid paint's
    // coat, the others change what tells them apart.
    m.setKeyword("REF", p.finish != Finish::Matte);
    m.setKeyword("FLAKES", p.finish == Finish::Flake || p.finish == Finish::Metallic);
    m.setColor("_SecondaryPaint", opaque(p.color * 0.45f));
    m.setFloat("_FresnelScale", 0.4f);
    m.setFloat("_FresnelPaintExponent", 3.0f);
    m.setFloat("_Metallic", 0.05f);
    m.setFloat("_Glossiness", 0.8f);
    m.setFloat("_ClearCoatSmoothness", 0.85f);
    m.setFloat("_ReflectionIntensity", 0.6f);
    m.setFloat("_ReflectionStrength", 0.05f);
    m.setFloat("_ReflectionBlur", 0.15f);
    m.setFloat("_ReflectionColorOverride", 0.0f);
    m.setFloat("_FlakesColorOverride", 0.0f);
    m.setFloat("_TwoToneHeight", 0.0f);
    switch (p.finish) {
        case Finish::Solid:
            break;
        case Finish::Metallic:
            // The flop of a metal base: bright face on, deep toward the edges; the coat reflects the
            // room in the paint's own colour; a fine metal grain under it.
            m.setColor("_SecondaryPaint", opaque(p.color * 0.3f));
            m.setFloat("_FresnelScale", 0.85f);
            m.setFloat("_FresnelPaintExponent", 1.6f);
            m.setFloat("_Metallic", 0.4f);
            m.setFloat("_Glossiness", 0.92f);
            m.setFloat("_ClearCoatSmoothness", 1.0f);
            m.setFloat("_ReflectionIntensity", 0.9f);
            m.setFloat("_ReflectionStrength", 0.18f);
            m.setFloat("_ReflectionBlur", 0.0f);
            m.setFloat("_ReflectionColorOverride", 1.0f);
            m.setColor("_ReflectionColor", opaque(glm::mix(vec3(1.0f), p.color, 0.65f) * 1.3f));
            m.setFloat("_FlakesQuantity", 0.3f);
            m.setFloat("_FlakesSize", 0.0f);
            m.setFloat("_FlakesMetallic", 1.0f);
            m.setFloat("_FlakesSmoothness", 0.6f);
            m.setFloat("_FlakesDistance", 6.0f);
            break;
        case Finish::Pearl:
            m.setColor("_SecondaryPaint", opaque(p.second));
            m.setFloat("_FresnelScale", 1.0f);
            m.setFloat("_FresnelPaintExponent", 1.7f);
            m.setFloat("_Metallic", 0.25f);
            m.setFloat("_Glossiness", 0.88f);
            m.setFloat("_ReflectionIntensity", 0.75f);
            m.setFloat("_ReflectionColorOverride", 1.0f);
            m.setColor("_ReflectionColor", opaque(glm::mix(vec3(1.0f), p.second, 0.5f)));
            break;
        case Finish::Matte:
            m.setColor("_SecondaryPaint", opaque(p.color * 0.7f));
            m.setFloat("_FresnelScale", 0.3f);
            m.setFloat("_Glossiness", 0.08f);
            m.setFloat("_Metallic", 0.0f);
            break;
        case Finish::Flake:
            m.setColor("_SecondaryPaint", opaque(p.second));
            m.setFloat("_FresnelScale", 0.0f);
            m.setFloat("_Metallic", 0.35f);
            m.setFloat("_Glossiness", 0.85f);
            m.setFloat("_FlakesColorOverride", 1.0f);
            m.setFloat("_FlakesQuantity", 0.3f);
            m.setFloat("_FlakesSize", 0.45f);
            m.setFloat("_FlakesMetallic", 0.9f);
            m.setFloat("_FlakesSmoothness", 0.55f);
            m.setFloat("_FlakesDistance", 14.0f);
            break;
        case Finish::TwoTone:
            m.setColor("_SecondaryPaint", opaque(p.second));
            m.setFloat("_FresnelScale", 0.0f);
            m.setFloat("_TwoToneHeight", kWaist);
            break;
    }
}

}  // namespace

std::array<sw::render::Material*, kGaragePaints> garagePaints(sw::render::MaterialLibrary& materials) {
    std::array<sw::render::Material*, kGaragePaints> out{};
    for (int i = 0; i < kGaragePaints; ++i) {
        const std::string name = "Car Paint " + std::to_string(i + 1);
        // Made once per run: a paint someone tuned since (the paint editor) stays as it is.
        if (sw::render::Material* known = materials.find(name)) {
            out[static_cast<std::size_t>(i)] = known;
            continue;
        }
        sw::render::Material& m = materials.obtain(name, "CarPaint");
        apply(kPaints[i], m);
        out[static_cast<std::size_t>(i)] = &m;
    }
    return out;
}

}  // namespace content
