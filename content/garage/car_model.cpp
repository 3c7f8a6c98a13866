#include "content/garage/car_model.h"

#include <algorithm>
#include <memory>

#include "content/vehicles/vehicle_templates.h"
#include "engine/runtime/engine.h"
#include "engine/core/scene.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "vehicle/vehicle_settings.h"

namespace content {
namespace {

using sw::render::MeshFactory;

// The six wheel sets: the rim's spoke count and the tyre's width tell them apart; the rim colour
// is the vehicle's own.
struct WheelStyle {
    int spokes;
    float tyreWidth;  ///< m
};
constexpr WheelStyle kWheelStyles[kWheelSets] = {{5, 0.24f}, {3, 0.24f},  {6, 0.26f},
                                                 {8, 0.25f}, {10, 0.27f}, {4, 0.30f}};

constexpr float kNarrowestTyre = [] {  // m
    float w = kWheelStyles[0].tyreWidth;
    for (const WheelStyle& style : kWheelStyles)
        w = std::min(w, style.tyreWidth);
    return w;
}();
constexpr float kTyreShowing = 0.1f;  ///< m of tyre outside the body's widest point

sw::render::Material& material(sw::Engine& engine, const std::string& name, const char* shader,
                               const glm::vec4& color) {
    return engine.materials().obtain(name, shader, [&](sw::render::Material& m) { m.setColor("_Color", color); });
}

}  // namespace

CarLook carLook(int index, const sw::VehicleSettings& s) {
    CarLook look;
    look.shape.length = s.body.size.z;
    switch (index) {
        case 0:  // the hatchback: short, tall roof, upright tail
            look.shape.roofHeight = 1.42f;
            look.shape.roofStart = 0.4f;
            look.shape.roofEnd = 0.82f;
            look.shape.rearWindowEnd = 0.95f;
            look.paint = {0.85f, 0.12f, 0.1f, 1.0f};
            break;
        case 1:  // the coupe: low and sleek
            look.shape.roofHeight = 1.25f;
            look.shape.noseHeight = 0.58f;
            look.paint = {0.12f, 0.35f, 0.85f, 1.0f};
            break;
        default:  // the muscle car: long bonnet, wide and flat
            look.shape.roofHeight = 1.3f;
            look.shape.windshieldStart = 0.4f;
            look.shape.roofStart = 0.52f;
            look.shape.roofEnd = 0.74f;
            look.shape.noseHeight = 0.72f;
            look.paint = {0.95f, 0.75f, 0.1f, 1.0f};
            break;
    }
    // The tyres have to stand proud of the body: with the body as wide as the collision box they
    // sat inside its flanks, and the chase camera, looking over the tail, never saw them.
    const float track = std::min(s.front.halfTrack, s.rear.halfTrack);
    look.shape.width = std::min(s.body.size.x, 2.0f * (track + kNarrowestTyre * 0.5f - kTyreShowing));
    look.shape.wheelRadius = s.front.wheelRadius;
    look.shape.wheelbase = s.front.position - s.rear.position;
    return look;
}

CarModel buildCarModel(sw::SceneObject& root, int index, const sw::VehicleSettings& settings,
                       const std::array<sw::SceneObject*, kCarWheels>& wheels, const WheelSetNamer& name) {
    sw::Scene& scene = root.scene();
    sw::Engine& engine = scene.engine();
    const CarLook look = carLook(index, settings);
    const MeshFactory::CarBody parts = MeshFactory::carBody(look.shape);

    CarModel model;
    model.body = scene.create("Body", &root);
    model.body->add<sw::render::MeshRenderer>(
        parts.body, &material(engine, vehicleMaterialName(index, "Paint"), "CarPaint", look.paint));
    scene.create("Glass", model.body)
        ->add<sw::render::MeshRenderer>(
            parts.glass, &material(engine, "Car Glass", "Standard", {0.08f, 0.1f, 0.12f, 0.85f}));
    scene.create("Trim", model.body)
        ->add<sw::render::MeshRenderer>(parts.trim, &material(engine, "Car Trim", "Standard", {1, 1, 1, 1}));

    sw::render::Material& rims = material(engine, vehicleMaterialName(index, "Wheels"), "Rim", {1, 1, 1, 1});
    sw::render::Material& tyres = material(engine, "Tyre", "Standard", {0.08f, 0.08f, 0.08f, 1.0f});

    // One pair of meshes per set and axle, shared by that axle's two wheels.
    for (int set = 0; set < kWheelSets; ++set) {
        const WheelStyle& style = kWheelStyles[set];
        for (int axle = 0; axle < 2; ++axle) {
            const float radius = axle == 0 ? settings.front.wheelRadius : settings.rear.wheelRadius;
            const auto tyreMesh = MeshFactory::tyre(radius, style.tyreWidth);
            const auto rimMesh = MeshFactory::rim(radius, style.tyreWidth + 0.01f, style.spokes);
            for (int side = 0; side < 2; ++side) {
                const int w = axle * 2 + side;
                sw::SceneObject* wheel = wheels[static_cast<std::size_t>(w)];
                if (wheel == nullptr)
                    continue;
                sw::SceneObject* holder = scene.create(name(set + 1, w), wheel);
                // Rims face +X; the left wheels are the right ones turned about.
                if (side == 0)
                    holder->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
                scene.create("Tyre", holder)->add<sw::render::MeshRenderer>(tyreMesh, &tyres);
                auto* rim = scene.create("Rim", holder)->add<sw::render::MeshRenderer>(rimMesh, &rims);
                rim->twoSided = true;
                holder->setActive(set == 0);
                model.wheelSets[static_cast<std::size_t>(set)][static_cast<std::size_t>(w)] = holder;
            }
        }
    }
    return model;
}

}  // namespace content
