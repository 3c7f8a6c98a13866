#include "content/garage/car_model.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "content/garage/wheel_styles.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/scene.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_settings.h"

namespace content {
namespace {

using sw::render::MeshFactory;

constexpr float kTyreShowing = 0.1f;  ///< m of tyre outside the body's widest point

sw::render::Material& material(sw::Engine& engine, const std::string& name, const char* shader,
                               const glm::vec4& color) {
    return engine.materials().obtain(name, shader,
                                     [&](sw::render::Material& m) { m.setColor("_Color", color); });
}

// The bonnet's height at a fraction of the length from the nose (before the windscreen), as the
// body is built.
float bonnetTop(const MeshFactory::CarBodyShape& s, float f) {
    const float x = std::clamp((f - 0.04f) / (s.windshieldStart - 0.04f), 0.0f, 1.0f);
    return s.noseHeight + (s.beltHeight + 0.03f - s.noseHeight) * x;
}

// What tells the three cars apart besides their outline: roof rails and a small roof spoiler on
// the hatchback, a rear wing and side skirts on the coupe, a bonnet scoop, a ducktail and twin
// exhausts on the muscle car. Dark parts go into `trim`, body-coloured ones into `painted`.
void addDetails(int model, const MeshFactory::CarBodyShape& s, sw::render::Mesh& trim,
                sw::render::Mesh& painted) {
    static const auto unit = MeshFactory::box({1.0f, 1.0f, 1.0f});
    static const auto pipe = MeshFactory::cylinder(1.0f, 1.0f, 10);
    const float half = s.length * 0.5f;
    auto zAt = [&](float f) { return half - f * s.length; };
    auto box = [&](sw::render::Mesh& into, glm::vec3 centre, glm::vec3 size, glm::vec4 colour) {
        into.append(*unit, glm::scale(glm::translate(glm::mat4(1.0f), centre), size), colour);
    };
    const glm::vec4 dark{0.06f, 0.06f, 0.07f, 1.0f}, chrome{0.75f, 0.75f, 0.78f, 1.0f}, white{1, 1, 1, 1};
    const float roofHalf = s.width * s.tumblehome * 0.5f;
    switch (model) {
        case 0: {
            const float len = (s.roofEnd - s.roofStart) * s.length * 0.95f;
            const float z = zAt((s.roofStart + s.roofEnd) * 0.5f);
            for (const float side : {-1.0f, 1.0f}) {
                box(trim, {side * (roofHalf - 0.1f), s.roofHeight + 0.04f, z}, {0.05f, 0.05f, len}, dark);
            }
            box(painted, {0.0f, s.roofHeight - 0.01f, zAt(s.roofEnd) - 0.12f}, {roofHalf * 1.9f, 0.05f, 0.3f},
                white);
            break;
        }
        case 1: {
            const float tailZ = -half + 0.28f, y = s.tailHeight + 0.28f;
            box(painted, {0.0f, y, tailZ}, {s.width * 0.86f, 0.05f, 0.32f}, white);
            for (const float side : {-1.0f, 1.0f}) {
                box(trim, {side * s.width * 0.32f, s.tailHeight + 0.13f, tailZ}, {0.05f, 0.28f, 0.1f}, dark);
                box(trim, {side * (s.width * 0.5f - 0.03f), s.clearance + 0.06f, 0.0f},
                    {0.06f, 0.1f, s.wheelbase * 0.62f}, dark);
            }
            break;
        }
        default: {
            const float f = s.windshieldStart * 0.5f;
            box(trim, {0.0f, bonnetTop(s, f) + 0.04f, zAt(f)}, {0.55f, 0.12f, 0.7f}, dark);
            box(painted, {0.0f, s.tailHeight + 0.02f, -half + 0.12f}, {s.width * 0.86f, 0.1f, 0.22f}, white);
            for (const float side : {-1.0f, 1.0f}) {
                glm::mat4 m =
                    glm::translate(glm::mat4(1.0f), {side * 0.45f, s.clearance + 0.08f, -half + 0.02f});
                m = glm::rotate(m, 1.5707963f, glm::vec3(0, 1, 0));
                m = glm::scale(m, {0.3f, 0.06f, 0.06f});
                trim.append(*pipe, m, chrome);
            }
            break;
        }
    }
}

}  // namespace

CarLook carLook(int model, const sw::VehicleSettings& s) {
    CarLook look;
    look.shape.length = s.body.size.z;
    switch (model) {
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
    look.shape.width = std::min(s.body.size.x, 2.0f * (track + narrowestTyre() * 0.5f - kTyreShowing));
    look.shape.wheelRadius = s.front.wheelRadius;
    look.shape.wheelbase = s.front.position - s.rear.position;
    return look;
}

CarModel buildCarModel(sw::SceneObject& root, int index, const sw::VehicleSettings& settings,
                       const std::array<sw::SceneObject*, kCarWheels>& wheels, const WheelSetNamer& name,
                       const CarDetailSettings& detail) {
    sw::Scene& scene = root.scene();
    sw::Engine& engine = scene.engine();
    const sw::VehicleCatalogue::Car* car = sw::VehicleCatalogue::find(index);
    const int shape = car != nullptr ? car->model : index;
    const CarLook look = carLook(shape, settings);
    const MeshFactory::CarBody parts = MeshFactory::carBody(look.shape);

    // The body-coloured details are part of the body's own mesh, so every paint covers them.
    addDetails(shape, look.shape, *parts.trim, *parts.body);

    CarModel model;
    model.body = scene.create("Body", &root);
    model.body->add<sw::render::MeshRenderer>(
        parts.body, &material(engine, vehicleMaterialName(index, "Paint"), "CarPaint", look.paint));
    scene.create("Glass", model.body)
        ->add<sw::render::MeshRenderer>(
            parts.glass, &material(engine, "Car Glass", "Standard", {0.08f, 0.1f, 0.12f, 0.85f}));
    scene.create("Trim", model.body)
        ->add<sw::render::MeshRenderer>(parts.trim, &material(engine, "Car Trim", "Standard", {1, 1, 1, 1}));

    // Less mirror than the rim shader's default, so the rim colour and the faces' shapes read in a
    // dim showroom as well as in the sun.
    sw::render::Material& rims =
        engine.materials().obtain(vehicleMaterialName(index, "Wheels"), "Rim", [](sw::render::Material& m) {
            m.setColor("_Color", {1, 1, 1, 1});
            m.setFloat("_Metallic", 0.45f);
            m.setFloat("_Glossiness", 0.65f);
        });
    sw::render::Material& tyres = material(engine, "Tyre", "Standard", {0.08f, 0.08f, 0.08f, 1.0f});

    // One pair of meshes per set and axle, shared by that axle's two wheels.
    for (int set = 0; set < kWheelSets; ++set) {
        const WheelStyle& style = wheelStyle(set);
        for (int axle = 0; axle < 2; ++axle) {
            const float radius = axle == 0 ? settings.front.wheelRadius : settings.rear.wheelRadius;
            const auto tyreMesh = MeshFactory::tyre(radius, style.tyreWidth, detail.tyreSegments);
            const auto rimMesh =
                MeshFactory::rim(radius, style.tyreWidth + 0.01f, style.rim, detail.rimSegments);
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
