/*
 * Builds one fixed scene in a single call and keeps pointers to the parts a caller may want to
 * look at or change afterwards. Materials are fetched by name from the engine's library, while the
 * meshes are made here and shared between objects of the same form. The car's parts are children
 * of one object, so moving it carries them along; the road, cones and skid marks are placed on
 * their own.
 */
#pragma once

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skid_marks.h"
#include "engine/runtime/engine.h"

namespace test {

// A small drive scene for the renderer's pictures: ground, a bending road with kerbs, a painted
// car on four wheels, cones, skid marks and tyre smoke, under the default sky. The car stands at
// the origin facing +Z; the camera looks at it from behind and to the left.
struct DemoScene {
    // These pointers are null until build has run. The objects belong to the scene passed to it,
    // so they must not be used once that scene has ended.
    sw::render::Camera* camera = nullptr;
    sw::render::MeshRenderer* body = nullptr;
    sw::render::ParticleEmitter* smoke = nullptr;
    sw::render::SkidMarks* skids = nullptr;
    sw::SceneObject* car = nullptr;

    void build(sw::Scene& s) {
        using namespace sw::render;
        // obtain returns the existing material if the name is already known, so a second build in
        // the same engine sets the same materials again.
        auto& lib = s.engine().materials();
        s.create("Environment")->add<Environment>();

        sw::SceneObject* cam = s.create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({-3.5f, 2.0f, -6.5f});
        cam->transform().lookAt({0.0f, 0.6f, 0.5f});
        camera = cam->add<Camera>();

        Material& grass = lib.obtain("Grass", "Standard");
        grass.setColor("_Color", {0.32f, 0.5f, 0.22f, 1});
        grass.setFloat("_Glossiness", 0.05f);
        s.create("Ground")->add<MeshRenderer>(MeshFactory::plane(600, 600, 4), &grass);

        std::vector<glm::vec3> points;
        std::vector<float> widths;
        // 51 points, 5 m apart, from z = -50 to z = 200, so the road also runs beneath the car and
        // behind the camera.
        for (int i = -10; i <= 40; ++i) {
            const float z = static_cast<float>(i) * 5.0f;
            // Straight up to z = 20, then a parabola: x is 30 at z = 60 and 120 at z = 100. Value
            // and slope are both zero at z = 20, so the bend begins without a kink.
            const float x = z > 20.0f ? std::pow((z - 20.0f) / 40.0f, 2.0f) * 30.0f : 0.0f;
            // Lifted 2 cm, because two surfaces at the same height would compete for the same
            // depth.
            points.push_back({x, 0.02f, z});
            widths.push_back(10.0f);
        }
        Material& asphalt = lib.obtain("Asphalt", "Road");
        // The last argument leaves the strip open; true would join its last point to its first.
        s.create("Road")->add<MeshRenderer>(MeshFactory::roadStrip(points, widths, false), &asphalt);
        Material& kerb = lib.obtain("Kerb", "Standard");
        s.create("Kerbs")->add<MeshRenderer>(MeshFactory::kerbs(points, widths, false), &kerb);

        car = s.create("Car");
        // One shape gives the measurements for body, wheels and smoke, so they keep fitting
        // together if its defaults change.
        const MeshFactory::CarBodyShape shape;
        const auto parts = MeshFactory::carBody(shape);
        Material& paint = lib.obtain("Paint 1", "CarPaint");
        paint.setColor("_Color", {0.85f, 0.08f, 0.06f, 1});
        paint.enableKeyword("FLAKES");
        paint.enableKeyword("REF");
        sw::SceneObject* bodyObject = s.create("Body", car);
        body = bodyObject->add<MeshRenderer>(parts.body, &paint);
        Material& glass = lib.obtain("Glass", "Standard");
        glass.setColor("_Color", {0.05f, 0.07f, 0.09f, 1});
        glass.setFloat("_Glossiness", 0.9f);
        glass.setFloat("_Metallic", 0.2f);
        s.create("Glass", car)->add<MeshRenderer>(parts.glass, &glass);
        Material& trim = lib.obtain("Trim", "Standard");
        trim.setColor("_EmissionColor", {0.15f, 0.15f, 0.1f, 1});
        s.create("Trim", car)->add<MeshRenderer>(parts.trim, &trim);

        Material& rubber = lib.obtain("Tyre", "Standard");
        rubber.setColor("_Color", {0.06f, 0.06f, 0.06f, 1});
        rubber.setFloat("_Glossiness", 0.2f);
        Material& rim = lib.obtain("Vehicle 0 Rim", "Rim");
        const auto tyre = MeshFactory::tyre(shape.wheelRadius, 0.24f);
        const auto rimMesh = MeshFactory::rim(shape.wheelRadius, 0.22f, {});
        // Distance from the car's centre line to the middle of a wheel. The skid marks and the
        // smoke use it too, which lines them up with the tyres.
        const float track = shape.width * 0.5f - 0.06f;
        for (int i = 0; i < 4; ++i) {
            // Even wheels are on the left (-X) and odd ones on the right; 0 and 1 are in front, 2
            // and 3 at the back.
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float axle = i < 2 ? shape.wheelbase * 0.5f : -shape.wheelbase * 0.5f;
            sw::SceneObject* wheel = s.create(i < 2 ? "Front Wheel" : "Rear Wheel", car);
            // The centre is one radius up, so the tyre just touches the car's ground level.
            wheel->transform().setLocalPosition({side * track, shape.wheelRadius, axle});
            // Rims face outward: the left wheels are the right ones turned about.
            if (side < 0)
                wheel->transform().setLocalEulerAngles({0, 180, 0});
            wheel->add<MeshRenderer>(tyre, &rubber);
            // A child of the wheel, so it takes on the half turn given to the left wheels.
            auto* r = s.create("Rim", wheel)->add<MeshRenderer>(rimMesh, &rim);
            r->twoSided = true;
        }

        Material& cone = lib.obtain("Cone", "Standard");
        cone.setColor("_Color", {1.0f, 0.45f, 0.05f, 1});
        const auto coneMesh = MeshFactory::cone(0.25f, 0.03f, 0.7f);
        for (int i = 0; i < 12; ++i) {
            auto* c = s.create("Cone");
            // Six pairs: i / 2 is an integer division, so cones 0 and 1 stand at z = 6 and cones
            // 10 and 11 at z = 36. At 5.6 m from the centre they are 0.6 m outside the straight
            // part of the 10 m road.
            c->transform().setPosition(
                {(i % 2 == 0 ? -5.6f : 5.6f), 0.0f, 6.0f + static_cast<float>(i / 2) * 6.0f});
            c->add<MeshRenderer>(coneMesh, &cone);
        }

        Material& skidMaterial = lib.obtain("Skid", "SkidMark");
        skids = s.create("Skid Marks")->add<SkidMarks>();
        skids->material = &skidMaterial;
        // Forty points for each track, from z = -2 back to z = -17.6, weaving up to 1.2 m to the
        // side.
        for (int i = 0; i < 40; ++i) {
            const float z = -2.0f - static_cast<float>(i) * 0.4f;
            const float x = std::sin(static_cast<float>(i) * 0.12f) * 1.2f;
            // The first argument picks the track: points with the same number are joined, and the
            // two wheels stay apart.
            skids->addPoint(0, {x - track, 0.02f, z}, {0, 1, 0}, 0.9f);
            skids->addPoint(1, {x + track, 0.02f, z}, {0, 1, 0}, 0.9f);
        }

        Material& smokeMaterial = lib.obtain("Vehicle 0 Smoke", "Particle");
        smokeMaterial.setColor("_TintColor", {0.8f, 0.8f, 0.8f, 0.2f});
        sw::SceneObject* puff = s.create("Smoke", car);
        // The same spot as the left rear wheel, 15 cm above the ground.
        puff->transform().setLocalPosition({-track, 0.15f, -shape.wheelbase * 0.5f});
        smoke = puff->add<ParticleEmitter>();
        smoke->material = &smokeMaterial;
        // Only the rate is set here; no smoke appears until a caller turns emitting on and time
        // advances.
        smoke->settings.rate = 40.0f;
    }
};

}  // namespace test
