#include "content/garage/showroom_hall.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>

#include "engine/core/scene.h"
#include "engine/render/environment.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"

namespace content {
namespace {

using sw::render::Mesh;
using sw::render::MeshFactory;
using sw::render::MeshRenderer;

constexpr float kPi = 3.14159265f;
constexpr float kHallRadius = 12.0f;  ///< m from the turntable's centre to the backdrop
constexpr float kHallHeight = 10.0f;  ///< m: the chase of the menu's camera never looks over it
/// The panels' glow: soft, so that the menu's white titles still stand out where they pass over one.
constexpr glm::vec4 kPanelGlow{0.7f, 0.68f, 0.64f, 1.0f};
constexpr int kPanels = 10;           ///< light panels round the backdrop
constexpr float kPanelWidth = 1.1f;   ///< m
constexpr float kPanelBottom = 1.3f;  ///< m above the floor
constexpr float kPanelTop = 3.9f;     ///< m above the floor

void studioLight(sw::Scene& scene) {
    auto* light = scene.create("Environment")->add<sw::render::Environment>();
    // What the paint reflects is this "sky": a bright softbox overhead and dark walls round the
    // horizon, the look of a car in a studio (light along its top, its flanks deep).
    light->skyZenith = {0.95f, 0.95f, 0.97f};
    light->skyHorizon = {0.1f, 0.1f, 0.12f};
    light->groundColor = {0.05f, 0.05f, 0.06f};
    light->sunDirection = {0.3f, -0.85f, 0.45f};
    light->sunColor = {1.0f, 0.96f, 0.9f};
    light->sunIntensity = 1.3f;
    light->ambientIntensity = 0.75f;
    light->fogColor = {0.08f, 0.08f, 0.1f};
    light->fogDensity = 0.01f;
    light->rimLight = {0.8f, 0.88f, 1.0f};
}

void floor(sw::Scene& scene, sw::render::MaterialLibrary& lib) {
    sw::render::Material& tiles = lib.obtain("Showroom Floor", "ShowroomFloor");
    tiles.setColor("_LightColor", kPanelGlow);
    tiles.setFloat("_HallRadius", kHallRadius);
    tiles.setFloat("_PanelCount", static_cast<float>(kPanels));
    tiles.setFloat("_PanelWidth", kPanelWidth);
    tiles.setFloat("_PanelBottom", kPanelBottom);
    tiles.setFloat("_PanelTop", kPanelTop);
    // Square, just reaching the backdrop all round; its corners hide behind it.
    scene.create("Floor")->add<MeshRenderer>(
        MeshFactory::plane(2.0f * kHallRadius + 1.0f, 2.0f * kHallRadius + 1.0f), &tiles);
}

// The backdrop: a cylinder seen from inside, pale where it meets the floor and dark high up, as a
// studio's cove catches the light.
std::shared_ptr<Mesh> backdropMesh() {
    auto mesh = std::make_shared<Mesh>("Showroom Backdrop");
    constexpr int kSegments = 48;
    struct Row {
        float height;  ///< m
        float shade;
    };
    constexpr Row kRows[] = {{0.0f, 0.4f}, {1.2f, 0.3f}, {4.5f, 0.13f}, {kHallHeight, 0.04f}};
    constexpr int kRowCount = static_cast<int>(std::size(kRows));
    for (int s = 0; s <= kSegments; ++s) {
        const float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
        const glm::vec3 out(std::sin(a), 0.0f, std::cos(a));
        for (const Row& r : kRows) {
            Mesh::Vertex v;
            v.position = out * kHallRadius + glm::vec3(0.0f, r.height, 0.0f);
            v.normal = -out;
            v.color = {r.shade, r.shade, r.shade * 1.1f, 1.0f};
            mesh->addVertex(v);
        }
    }
    for (int s = 0; s < kSegments; ++s) {
        for (int r = 0; r + 1 < kRowCount; ++r) {
            const auto a = static_cast<std::uint32_t>(s * kRowCount + r);
            const auto b = static_cast<std::uint32_t>((s + 1) * kRowCount + r);
            mesh->addQuad(a, a + 1, b + 1, b);
        }
    }
    return mesh;
}

// Boxes set round the turntable's axis, each turned to face it: `count` of them at `radius`.
std::shared_ptr<Mesh> ringOf(const char* name, int count, float radius, float height, const glm::vec3& size,
                             float offsetTurn = 0.0f) {
    auto mesh = std::make_shared<Mesh>(name);
    const auto unit = MeshFactory::box({1.0f, 1.0f, 1.0f});
    for (int i = 0; i < count; ++i) {
        const float a = 2.0f * kPi * (static_cast<float>(i) + offsetTurn) / static_cast<float>(count);
        glm::mat4 m = glm::translate(glm::mat4(1.0f), {std::sin(a) * radius, height, std::cos(a) * radius});
        m = glm::rotate(m, a, glm::vec3(0.0f, 1.0f, 0.0f));
        mesh->append(*unit, glm::scale(m, size));
    }
    return mesh;
}

void backdrop(sw::Scene& scene, sw::render::MaterialLibrary& lib) {
    // The room's own surfaces are unlit: the backdrop's shading is in its corners' colours, the
    // panels and the strip glow. They give the room its light without costing any lighting.
    sw::render::Material& wall = lib.obtain("Showroom Wall", "Unlit");
    scene.create("Backdrop")->add<MeshRenderer>(backdropMesh(), &wall)->twoSided = true;

    sw::render::Material& glow = lib.obtain("Showroom Light", "Unlit");
    glow.setColor("_Color", kPanelGlow);
    scene.create("Light Panels")
        ->add<MeshRenderer>(
            ringOf("Showroom Light Panels", kPanels, kHallRadius - 0.1f, (kPanelBottom + kPanelTop) * 0.5f,
                   {kPanelWidth, kPanelTop - kPanelBottom, 0.05f}),
            &glow);
    sw::render::Material& strip = lib.obtain("Showroom Strip", "Unlit");
    strip.setColor("_Color", {0.35f, 0.6f, 1.0f, 1.0f});
    constexpr int kStripPieces = 96;
    const float pieceLength = 2.0f * kPi * (kHallRadius - 0.05f) / kStripPieces + 0.02f;
    scene.create("Floor Strip")
        ->add<MeshRenderer>(
            ringOf("Showroom Strip", kStripPieces, kHallRadius - 0.05f, 0.04f, {pieceLength, 0.06f, 0.04f}),
            &strip);
}

}  // namespace

void buildShowroomHall(sw::Scene& scene) {
    sw::render::MaterialLibrary& lib = scene.engine().materials();
    studioLight(scene);
    floor(scene, lib);
    backdrop(scene, lib);
}

}  // namespace content
