#include "content/vehicles/vehicle_templates.h"

#include <array>

#include "content/garage/car_model.h"
#include "content/garage/garage_paints.h"
#include "content/vehicles/vehicle_effects.h"

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/engine_sound.h"
#include "engine/core/backend.h"
#include "engine/render/material_library.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skid_marks.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/cameras/camera_shake.h"
#include "game/cameras/vehicle_camera.h"
#include "game/garage/araba_renk_giydir.h"
#include "game/garage/teker_giris.h"
#include "game/garage/wheel_names.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/race/vehicle_prefs.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace content {
namespace {

// Only the drawn parts move: none of them carries a collider (the vehicle's own are on its root).
void putOnCarLayer(sw::SceneObject& object) {
    object.setLayer(kCarLayer);
    for (sw::SceneObject* child : object.children())
        putOnCarLayer(*child);
}

// The look, and what the garage chose: the worn paint goes on the body and the fitted wheel set
// is shown, both when the car starts.
void dress(sw::SceneObject& root, int index, const sw::VehicleSettings& settings,
           sw::VehicleController& car) {
    const CarModel model = buildCarModel(
        root, index, settings, car.wheelVisuals,
        [](int set, int wheel) { return game::wheelName("teker", set, wheel); }, kRaceCarDetail);

    auto* paint = root.add<game::ArabaRenkGiydir>();
    paint->Mat = garagePaints(root.scene().engine().materials());
    paint->PaintObject = model.body;

    auto* wheels = root.add<game::tekerGiris>();
    wheels->teker = model.wheelSets;

    putOnCarLayer(*model.body);
    for (const auto& set : model.wheelSets) {
        for (sw::SceneObject* holder : set) {
            if (holder != nullptr)
                putOnCarLayer(*holder);
        }
    }
}

// The car's tyre smoke wears the app-wide material the garage colours. A race started before the
// garage ever ran finds no such material yet: it is made here in the colour the player saved.
sw::render::Material& smokeMaterial(sw::Engine& engine, int index) {
    const std::string name = vehicleMaterialName(index, "Smoke");
    return engine.materials().obtain(name, "Particle", [&](sw::render::Material& m) {
        const glm::vec4 saved = game::readColor(engine.store(), game::keys::vehicleSmokeColor(index));
        if (saved != glm::vec4(0.0f))
            m.setColor("_TintColor", saved);
    });
}

// Smoke at each wheel, skid marks, and the engine and tyre sounds, fed by one VehicleEffects.
void addEffects(sw::SceneObject& root, int index, sw::VehicleController& car) {
    sw::Scene& scene = root.scene();
    sw::Engine& engine = scene.engine();
    auto* effects = root.add<VehicleEffects>();
    effects->car = &car;

    sw::render::Material& smoke = smokeMaterial(engine, index);
    for (int i = 0; i < kCarWheels; ++i) {
        auto* emitter = scene.create(std::string("Smoke ") + game::wheelLetter(i), &root)
                            ->add<sw::render::ParticleEmitter>();
        emitter->material = &smoke;
        // Light puffs that thin out behind the car: seen from the chase view, never hiding the car.
        emitter->settings.lifetime = 1.1f;
        emitter->settings.startSize = 0.5f;
        emitter->settings.endSize = 2.2f;
        emitter->settings.startSpeed = 1.2f;
        emitter->settings.inheritVelocity = 0.15f;
        emitter->settings.drag = 2.0f;
        effects->smoke[static_cast<std::size_t>(i)] = emitter;
    }

    auto* marks = scene.create("Skid Marks", &root)->add<sw::render::SkidMarks>();
    marks->material = &engine.materials().obtain("Skid Marks", "SkidMark");
    effects->skidMarks = marks;

    sw::SceneObject* sound = scene.create("Engine Sound", &root);
    auto* engineSound = sound->add<sw::audio::EngineSound>();
    engineSound->engineSource = scene.create("Engine", sound)->add<sw::audio::AudioSource>();
    engineSound->squealSource = scene.create("Tyre Squeal", sound)->add<sw::audio::AudioSource>();
    engineSound->settings.idleRpm = car.settings().engine.idleRpm;
    engineSound->settings.maxRpm = car.settings().engine.redlineRpm;
    effects->engineSound = engineSound;

    // A blow against a wall is heard and shakes the camera; the handset's rumble is the car's own.
    auto* impact = scene.create("Impact", sound)->add<sw::audio::AudioSource>();
    impact->setClip(engine.audio().sounds().get("impact"));
    car.onImpact = [impact](float strength) {
        impact->volume = 0.4f + 0.6f * strength;
        impact->play();
        if (game::VehicleCamera::manage != nullptr) {
            if (auto* shake = game::VehicleCamera::manage->object().get<game::CameraShake>())
                shake->shake(strength);
        }
    };
}

sw::Template raceTemplate(int index, sw::VehicleSettings settings) {
    return [index, settings](sw::SceneObject& root) {
        root.setTag("Player");
        sw::VehicleController* car = sw::buildVehicle(root, settings);
        sw::Scene& scene = root.scene();

        sw::SceneObject* front = scene.create("Front Point", &root);
        front->transform().setLocalPosition({0.0f, 0.5f, settings.body.size.z * 0.5f});
        auto* driver = root.add<game::AIVehicle>();
        driver->frontPoint = front;
        car->driver = driver;

        // Fixed views: bonnet, bumper, roof-top and a low side view.
        const float len = settings.body.size.z;
        const glm::vec3 views[] = {{0.0f, 1.05f, len * 0.15f},
                                   {0.0f, 0.45f, len * 0.52f},
                                   {0.0f, 2.6f, -len * 0.9f},
                                   {-2.6f, 0.7f, 0.4f}};
        int n = 1;
        for (const glm::vec3& p : views) {
            sw::SceneObject* view = scene.create("View " + std::to_string(n++), &root);
            view->transform().setLocalPosition(p);
            if (p.x < 0.0f)
                view->transform().setLocalEulerAngles({5.0f, 75.0f, 0.0f});
            if (p.y > 2.0f)
                view->transform().setLocalEulerAngles({12.0f, 0.0f, 0.0f});
            car->cameraView.switchViewPoints.push_back(view);
        }
        // Far and high enough that the car sits above the gauges and the road ahead shows.
        car->cameraView.distance = 5.5f + len * 0.4f;
        car->cameraView.height = 1.6f;
        car->cameraView.angle = 14.0f;

        car->raceLink = []() -> sw::RaceLink* { return game::GameUI::manage; };
        car->haptics = scene.engine().backend().haptics();
        sw::Engine& engine = scene.engine();
        car->controlPrefs = [&engine]() {
            return game::vehiclePrefs(engine.store(), game::AIControl::manage
                                                          ? game::AIControl::manage->controlMode
                                                          : sw::ControlMode::Simple);
        };
        dress(root, index, settings, *car);
        addEffects(root, index, *car);
    };
}

}  // namespace

std::string vehicleMaterialName(int index, const char* part) {
    return "Vehicle " + std::to_string(index) + " " + part;
}

std::vector<sw::Template> carLookTemplates() {
    std::vector<sw::Template> out;
    const auto settings = sw::VehicleCatalogue::allSettings();
    for (std::size_t i = 0; i < settings.size(); ++i) {
        out.push_back([index = static_cast<int>(i), s = settings[i]](sw::SceneObject& root) {
            // The wheels stand where the race car's hang at rest.
            std::array<sw::SceneObject*, kCarWheels> wheels{};
            for (int w = 0; w < kCarWheels; ++w) {
                const sw::VehicleSettings::Axle& a = w < 2 ? s.front : s.rear;
                sw::SceneObject* wheel =
                    root.scene().create(std::string("Wheel ") + game::wheelLetter(w), &root);
                wheel->transform().setLocalPosition(
                    {w % 2 == 0 ? -a.halfTrack : a.halfTrack, a.mountHeight - a.restLength, a.position});
                wheels[static_cast<std::size_t>(w)] = wheel;
            }
            buildCarModel(
                root, index, s, wheels,
                [](int set, int wheel) { return game::wheelName("teker", set, wheel); }, kRaceCarDetail);
            // No rival races: a ghost is a look back at a lap, not a car to chase on the map.
            putOnCarLayer(root);
        });
    }
    return out;
}

std::vector<sw::Template> raceVehicleTemplates() {
    std::vector<sw::Template> out;
    const auto settings = sw::VehicleCatalogue::allSettings();
    for (std::size_t i = 0; i < settings.size(); ++i)
        out.push_back(raceTemplate(static_cast<int>(i), settings[i]));
    return out;
}

}  // namespace content
