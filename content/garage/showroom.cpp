/*
 * Builds the garage's 3D set: the hall, a turntable disc with a glowing ring, and one tree of
 * objects per entry of the vehicle catalogue's settings. buildShowroom makes the set first,
 * because that creates the vehicle root the cars are parented to, then adds the cars in catalogue
 * order, so an index into Showroom::cars is also the catalogue index. Rear axle, smoke and
 * material pointers are kept in each ShowroomCar so that a menu can animate and recolour a car
 * without searching the scene by name.
 */
#include "content/garage/showroom.h"

#include <algorithm>
#include <string>

#include "content/garage/showroom_hall.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/core/scene.h"
#include "engine/render/material_library.h"
#include "engine/render/mesh_factory.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/runtime/engine.h"
#include "game/garage/wheel_names.h"
#include "vehicle/vehicle_catalogue.h"

namespace content {
namespace {

using sw::render::MeshFactory;
using sw::render::MeshRenderer;

constexpr float kTurntableRadius = 3.4f;   ///< m
constexpr float kTurntableHeight = 0.12f;  ///< m, the cars stand on its top

// The turntable's finishes, made once per run: dark, brushed steel and red.
std::array<sw::render::Material*, 3> turntableThemes(sw::render::MaterialLibrary& lib) {
    struct Finish {
        const char* name;
        glm::vec4 color;
        float metallic;
    };
    constexpr Finish kFinishes[] = {{"Turntable Dark", {0.16f, 0.16f, 0.18f, 1.0f}, 0.5f},
                                    {"Turntable Steel", {0.62f, 0.64f, 0.68f, 1.0f}, 0.9f},
                                    {"Turntable Red", {0.5f, 0.06f, 0.05f, 1.0f}, 0.4f}};
    std::array<sw::render::Material*, 3> out{};
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A finish already in the library is taken as it stands, so its colours are set only when
        // it is first created.
        if ((out[i] = lib.find(kFinishes[i].name)) != nullptr)
            continue;
        sw::render::Material& m = lib.obtain(kFinishes[i].name, "Standard");
        m.setColor("_Color", kFinishes[i].color);
        m.setFloat("_Metallic", kFinishes[i].metallic);
        m.setFloat("_Glossiness", 0.75f);
        out[i] = &m;
    }
    return out;
}

void buildSet(sw::Scene& scene, Showroom& room) {
    buildShowroomHall(scene);

    sw::render::MaterialLibrary& lib = scene.engine().materials();
    room.themes = turntableThemes(lib);
    sw::render::Material& disc = *room.themes[0];
    room.turntable = scene.create("Turntable");
    // Equal radii at both ends turn the cone into a straight-sided disc.
    room.turntable->add<MeshRenderer>(
        MeshFactory::cone(kTurntableRadius, kTurntableRadius, kTurntableHeight, 64), &disc);
    sw::render::Material& ring = lib.obtain("Turntable Ring", "Standard");
    ring.setColor("_Color", {1.0f, 0.74f, 0.08f, 1.0f});
    ring.setColor("_EmissionColor", {0.5f, 0.35f, 0.03f, 1.0f});
    // A second full disc, 3.48 m in radius and 0.072 m high: wider but lower than the turntable,
    // so only its rim shows, as a lip round the foot.
    scene.create("Turntable Ring")
        ->add<MeshRenderer>(MeshFactory::cone(kTurntableRadius + 0.08f, kTurntableRadius + 0.08f,
                                              kTurntableHeight * 0.6f, 64),
                            &ring);

    room.vehicleRoot = scene.create("Vehicle Root");
    room.vehicleRoot->transform().setPosition({0.0f, kTurntableHeight, 0.0f});
}

// The index must be valid in VehicleCatalogue::cars(), as it is used there unchecked; it also
// picks the car's material names.
ShowroomCar buildCar(sw::Scene& scene, sw::SceneObject* parent, int index, const sw::VehicleSettings& s) {
    sw::render::MaterialLibrary& lib = scene.engine().materials();
    ShowroomCar car;
    car.vehicle =
        scene.create(std::string(sw::VehicleCatalogue::cars()[static_cast<std::size_t>(index)].name), parent);

    // Wheels stand on the turntable, their centres one radius up.
    std::array<sw::SceneObject*, kCarWheels> wheels{};
    const std::string prefix = car.vehicle->name() + " ";
    wheels[0] = scene.create(prefix + "Wheel FL", car.vehicle);
    wheels[0]->transform().setLocalPosition({-s.front.halfTrack, s.front.wheelRadius, s.front.position});
    wheels[1] = scene.create(prefix + "Wheel FR", car.vehicle);
    wheels[1]->transform().setLocalPosition({s.front.halfTrack, s.front.wheelRadius, s.front.position});
    // The rear wheels hang from an axle node placed at their centre height, so turning that one
    // node spins both. This is why their own local y and z are zero, unlike the front wheels'.
    car.rearWheels = scene.create(prefix + "Rear Wheels", car.vehicle);
    car.rearWheels->transform().setLocalPosition({0.0f, s.rear.wheelRadius, s.rear.position});
    wheels[2] = scene.create(prefix + "Wheel RL", car.rearWheels);
    wheels[2]->transform().setLocalPosition({-s.rear.halfTrack, 0.0f, 0.0f});
    wheels[3] = scene.create(prefix + "Wheel RR", car.rearWheels);
    wheels[3]->transform().setLocalPosition({s.rear.halfTrack, 0.0f, 0.0f});

    // Wheel names count cars from one: index 0 gives the stem "a1teker".
    const int carNumber = index + 1;
    car.model = buildCarModel(*car.vehicle, index, s, wheels, [carNumber](int set, int wheel) {
        return game::wheelName("a" + std::to_string(carNumber) + "teker", set, wheel);
    });
    car.model.body->setName(prefix + "Body");

    // This is a lookup only, so ringMat stays null if the library has no such material, whereas
    // the smoke material below is created when missing.
    car.ringMat = lib.find(vehicleMaterialName(index, "Wheels"));
    car.smokeMat = &lib.obtain(vehicleMaterialName(index, "Smoke"), "Particle");

    car.wheelSmokes = scene.create(prefix + "Wheel Smoke", car.vehicle);
    // The two emitters mirror each other just behind the rear axle and share one material, so a
    // single colour change reaches both.
    for (float side : {-1.0f, 1.0f}) {
        sw::SceneObject* puff = scene.create(prefix + (side < 0 ? "Smoke L" : "Smoke R"), car.wheelSmokes);
        puff->transform().setLocalPosition({side * s.rear.halfTrack, 0.15f, s.rear.position - 0.1f});
        auto* emitter = puff->add<sw::render::ParticleEmitter>();
        emitter->material = car.smokeMat;
        emitter->emitting = true;
        emitter->settings.rate = 45.0f;
        emitter->settings.startSpeed = 1.6f;
        emitter->settings.lifetime = 1.8f;
    }
    // Both emitters are left emitting, and this parent object is the one switch that shows or
    // hides them together.
    car.wheelSmokes->setActive(false);
    return car;
}

}  // namespace

Showroom buildShowroom(sw::Scene& scene) {
    Showroom room;
    buildSet(scene, room);
    const auto settings = sw::VehicleCatalogue::allSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        room.cars.push_back(buildCar(scene, room.vehicleRoot, static_cast<int>(i), settings[i]));
    }
    return room;
}

}  // namespace content
