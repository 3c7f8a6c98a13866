// The cost of one physics step (0.02 s of game time) with N cars driving on a 20,000-triangle
// road: what the frame runs per step, that is the cars' physics-step call-outs (inputs, the
// autopilot that keeps them on the road, drift counting, smoke), then the world step (every car's
// suspension rays, tyres and drivetrain in each sub-step, Bullet's collision detection and solver,
// the trigger and contact scans) and the trigger dispatch.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/triangle_mesh.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kRadius = 300.0f;  ///< m, the road is one big loop
constexpr int kLengthwise = 1000;  ///< quads along the loop
constexpr int kAcross = 10;        ///< quads across the 12 m road: 20,000 triangles in all
constexpr float kWidth = 12.0f;

glm::vec3 centre(int i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / kLengthwise;
    return {kRadius * std::cos(a), 0.0f, kRadius * std::sin(a)};
}

// A ribbon round the loop with a gentle crown and small bumps, so that no two triangles are alike.
std::shared_ptr<sw::TriangleMesh> road() {
    auto mesh = std::make_shared<sw::TriangleMesh>();
    for (int i = 0; i < kLengthwise; ++i) {
        const glm::vec3 c = centre(i);
        const glm::vec3 out = glm::normalize(c);
        for (int j = 0; j <= kAcross; ++j) {
            const float u = static_cast<float>(j) / kAcross - 0.5f;
            const float crown = -0.15f * u * u * 4.0f;
            const float bumps = 0.03f * std::sin(0.37f * static_cast<float>(i * 7 + j * 3));
            mesh->vertices.push_back(c + out * (u * kWidth) + glm::vec3(0.0f, crown + bumps, 0.0f));
        }
    }
    const auto row = static_cast<std::uint32_t>(kAcross + 1);
    for (int i = 0; i < kLengthwise; ++i) {
        const auto a = static_cast<std::uint32_t>(i) * row;
        const auto b = static_cast<std::uint32_t>((i + 1) % kLengthwise) * row;
        for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kAcross); ++j) {
            mesh->indices.insert(mesh->indices.end(), {a + j, b + j, a + j + 1, a + j + 1, b + j, b + j + 1});
        }
    }
    return mesh;
}

sw::Autopilot::Path loop() {
    sw::Autopilot::Path p;
    p.closed = true;
    for (int i = 0; i < kLengthwise; i += 10)
        p.points.push_back({centre(i), false});
    return p;
}

// A headless engine with the road, eleven trigger gates along it and `cars` cars on the
// autopilot, spread round the loop and already up to speed.
class RoadWorld {
  public:
    explicit RoadWorld(int cars) : backend_(sw::Time::kFixedStep) {
        engine_ = std::make_unique<sw::Engine>(store_, backend_, sw::Engine::Options{1, true});
        const auto mesh = road();
        std::vector<sw::SceneDefinition> list;
        list.push_back({"bench", nullptr, [this, cars, mesh](sw::Scene& s, std::any&) {
                            s.create("Road")->add<sw::Collider>(sw::Collider::Mesh{mesh});
                            for (int g = 0; g < 11; ++g) {
                                sw::SceneObject* gate = s.create("Gate");
                                gate->transform().setPosition(centre(g * kLengthwise / 11) +
                                                              glm::vec3(0, 2, 0));
                                gate->add<sw::Collider>(sw::Collider::Box{{kWidth, 4, 1}}, true);
                            }
                            for (int c = 0; c < cars; ++c) {
                                const int at = c * kLengthwise / std::max(cars, 1) + 5;
                                const glm::vec3 heading = glm::normalize(centre(at + 1) - centre(at));
                                sw::SceneObject* root = s.instantiate({}, centre(at) + glm::vec3(0, 0.1f, 0),
                                                                      sw::math::lookRotation(heading), "Car");
                                sw::VehicleController* car = sw::buildVehicle(*root, sw::presets::coupe());
                                car->enableAutopilot(loop());
                                cars_.push_back(car);
                            }
                        }});
        engine_->scenes().setBuildList(std::move(list));
        engine_->scenes().loadImmediately(0);
        // Ten seconds of driving first: the cars are on their way, not parked.
        for (int i = 0; i < 500; ++i)
            engine_->tick();
    }

    sw::Scene& scene() { return *engine_->scene(); }
    sw::PhysicsWorld& physics() { return sw::PhysicsWorld::of(*engine_->scene()); }
    [[nodiscard]] float slowest() const {
        float s = 1e9f;
        for (const auto* c : cars_)
            s = std::min(s, c->speedKmh());
        return s;
    }

  private:
    sw::Store store_;
    sw::HeadlessBackend backend_;
    std::unique_ptr<sw::Engine> engine_;
    std::vector<sw::VehicleController*> cars_;
};

void FixedStep(benchmark::State& state) {
    RoadWorld world(static_cast<int>(state.range(0)));
    sw::Scene& scene = world.scene();
    sw::PhysicsWorld& physics = world.physics();
    for (auto _ : state) {
        scene.runFixedUpdate();
        physics.step(sw::Time::kFixedStep);
        for (const auto& [a, b] : physics.takeTriggerEntries())
            scene.dispatchTriggerEnter(*a, *b);
    }
    state.counters["slowest_kmh"] = world.slowest();
}

}  // namespace

BENCHMARK(FixedStep)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
