/*
 * Drives each catalogue car through a scripted run in a headless engine of its own and reads the
 * figures off its controller: settle, full throttle, coast down to 100 km/h, brake. The results
 * live in one function-local static, so they are made once, by whichever thread asks first. Two
 * atomic flags tell a caller whether asking now would mean waiting for the worker.
 */
#include "content/vehicles/vehicle_figures.h"

#include <atomic>

#include <glm/geometric.hpp>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace content {
namespace {

constexpr float kStep = 1.0f / 50.0f;  ///< s: one physics step a frame
constexpr float kTopSpeedRun = 45.0f;  ///< s of full throttle for the top speed
constexpr float kG = 9.81f;

std::atomic<bool> aside{false};  ///< a worker measures the figures
std::atomic<bool> made{false};

}  // namespace

VehicleFigures measureVehicle(const sw::VehicleSettings& settings) {
    sw::Store store;
    sw::HeadlessBackend backend(kStep);
    sw::Engine engine(store, backend, sw::Engine::Options{1, true});
    sw::VehicleController* car = nullptr;
    engine.scenes().setBuildList({{"test ground", nullptr, [&](sw::Scene& s, std::any&) {
                                       sw::SceneObject* ground = s.create("Ground");
                                       ground->transform().setPosition({0, -0.5f, 0});
                                       ground->add<sw::Collider>(sw::Collider::Box{{6000, 1, 6000}});
                                       sw::SceneObject* root = s.create("Car");
                                       // Starting near one end of the ground leaves most of its
                                       // length ahead for the full-throttle run: at 300 km/h, 45 s
                                       // cover 3750 m.
                                       root->transform().setPosition({0, 0.05f, -2900.0f});
                                       car = sw::buildVehicle(*root, settings);
                                   }}});
    engine.scenes().loadImmediately(0);
    VehicleFigures f;
    if (car == nullptr)
        return f;
    // The player's own controls with the default preferences, as a first race has them.
    car->controlPrefs = [] { return sw::PlayerControls::Prefs{}; };
    for (int i = 0; i < 25; ++i)
        engine.tick();  // settle on the springs

    engine.input().setKey(sw::Key::Up, true);
    float t = 0.0f;
    for (; t < kTopSpeedRun; t += kStep) {
        engine.tick();
        // The tick has already run but t has not advanced yet, hence t + kStep; the test for zero
        // keeps the first crossing only.
        if (f.zeroTo100 == 0.0f && car->speedKmh() >= 100.0f)
            f.zeroTo100 = t + kStep;
    }
    f.topSpeedKmh = car->speedKmh();
    engine.input().setKey(sw::Key::Up, false);

    // Down to 100 km/h on the engine's drag, then a stop on the brake pedal.
    while (car->speedKmh() > 100.0f && t < 2.0f * kTopSpeedRun) {
        engine.tick();
        // t carries on from the throttle run, so the coast lasts at most another 45 s. A car at or
        // below 100 km/h skips it and brakes from the speed it has.
        t += kStep;
    }
    const glm::vec3 from = car->transform().position();
    const float v0 = car->speedKmh() / 3.6f;
    engine.input().setKey(sw::Key::Down, true);
    float stopping = 0.0f;
    while (car->speedKmh() > 1.0f && stopping < 20.0f) {
        engine.tick();
        stopping += kStep;
    }
    engine.input().setKey(sw::Key::Down, false);
    f.stopFrom100 = glm::distance(from, car->transform().position());
    // Mean deceleration in g: 100 km/h is 27.8 m/s, and shed in 3 s that gives about 0.94.
    if (stopping > 0.0f)
        f.gripG = v0 / stopping / kG;
    return f;
}

const std::vector<VehicleFigures>& vehicleFigures() {
    static const std::vector<VehicleFigures> figures = [] {
        std::vector<VehicleFigures> out;
        for (const auto& s : sw::VehicleCatalogue::allSettings())
            out.push_back(measureVehicle(s));
        return out;
    }();
    made.store(true, std::memory_order_release);
    return figures;
}

std::future<void> measureVehicleFiguresAside() {
    // Raised before the worker starts, so a later vehicleFiguresIfMade() returns null instead of
    // blocking. The future's destructor waits for the worker, so the caller has to keep it.
    aside.store(true);
    return std::async(std::launch::async, [] { vehicleFigures(); });
}

const std::vector<VehicleFigures>* vehicleFiguresIfMade() {
    if (made.load(std::memory_order_acquire) || !aside.load())
        return &vehicleFigures();
    return nullptr;
}

}  // namespace content
