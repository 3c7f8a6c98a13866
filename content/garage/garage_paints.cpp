#include "content/garage/garage_paints.h"

#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/material.h"
#include "engine/render/material_library.h"

namespace content {
namespace {

struct Paint {
    glm::vec4 color;
    float metallic;
    float glossiness;
    bool flakes;  ///< metal flakes under the clear coat
};

// Paints 1 … 3 are the free ones: plain red, white and black. The ones for sale are the showier.
constexpr Paint kPaints[kGaragePaints] = {
    {{0.80f, 0.08f, 0.06f, 1.0f}, 0.25f, 0.75f, false},  // 1 red
    {{0.90f, 0.90f, 0.88f, 1.0f}, 0.10f, 0.70f, false},  // 2 white
    {{0.03f, 0.03f, 0.04f, 1.0f}, 0.30f, 0.85f, false},  // 3 black
    {{0.08f, 0.25f, 0.85f, 1.0f}, 0.60f, 0.80f, true},   // 4 metallic blue
    {{0.95f, 0.72f, 0.05f, 1.0f}, 0.30f, 0.75f, false},  // 5 yellow
    {{1.00f, 0.40f, 0.04f, 1.0f}, 0.40f, 0.75f, true},   // 6 orange
    {{0.06f, 0.50f, 0.18f, 1.0f}, 0.50f, 0.80f, true},   // 7 racing green
    {{0.42f, 0.12f, 0.68f, 1.0f}, 0.60f, 0.80f, true},   // 8 purple
    {{0.70f, 0.72f, 0.75f, 1.0f}, 0.70f, 0.85f, true},   // 9 silver
    {{0.90f, 0.66f, 0.22f, 1.0f}, 0.70f, 0.80f, true},   // 10 gold
    {{1.00f, 0.32f, 0.58f, 1.0f}, 0.40f, 0.75f, true},   // 11 pink
    {{0.04f, 0.58f, 0.60f, 1.0f}, 0.50f, 0.80f, true},   // 12 teal
    {{0.55f, 0.88f, 0.08f, 1.0f}, 0.40f, 0.75f, false},  // 13 lime
    {{0.22f, 0.24f, 0.27f, 1.0f}, 0.80f, 0.40f, false},  // 14 satin gunmetal
};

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
        const Paint& p = kPaints[i];
        sw::render::Material& m = materials.obtain(name, "CarPaint");
        m.setColor("_Color", p.color);
        m.setColor("_SecondaryPaint", glm::vec4(glm::vec3(p.color) * 0.35f, 1.0f));
        m.setFloat("_Metallic", p.metallic);
        m.setFloat("_Glossiness", p.glossiness);
        m.enableKeyword("REF");
        m.setKeyword("FLAKES", p.flakes);
        // A fine sparkle: thick flakes read as grain on a phone's screen.
        m.setFloat("_FlakesQuantity", 0.2f);
        m.setFloat("_FlakesSize", 0.3f);
        out[static_cast<std::size_t>(i)] = &m;
    }
    return out;
}

}  // namespace content
