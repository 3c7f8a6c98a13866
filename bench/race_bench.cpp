// The headless figures of a race, one per level of the build list: building the level's scene, one
// race frame with the autopilot driving a lap (the game's logic and physics, nothing drawn), the
// same frame with more cars on the track, and what an automation script's `until` costs a frame
// on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "content/automation/race_commands.h"
#include "content/scenes/build_list.h"
#include "engine/automation/dumps.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/ai_control.h"
#include "game/race/ai_path.h"
#include "game/race/game_ui.h"
#include "vehicle/vehicle_builder.h"
#include "vehicle/vehicle_controller.h"

namespace {

// An engine on an in-memory store with the game's build list, as a headless run has it.
struct HeadlessGame {
    sw::Store store;
    sw::HeadlessBackend backend{1.0f / 60.0f};
    std::unique_ptr<sw::Engine> engine;
    HeadlessGame() {
        sw::Engine::Options o;
        o.repeatableLoads = true;
        engine = std::make_unique<sw::Engine>(store, backend, o);
        engine->scenes().setBuildList(content::buildList());
    }
    /// The race of `level` loaded, past its countdown and driving, with `extraCars` more cars
    /// spread round the track on the autopilot.
    void race(int level, int extraCars = 0) {
        cars.clear();
        engine->scenes().loadImmediately(level);
        engine->tick();
        content::setAutopilot(true);
        if (extraCars > 0)
            addCars(extraCars);
        for (int i = 0; i < 240; ++i)
            engine->tick();
    }

    // Cars built as the player's is (body, wheels, tyres, drivetrain) and driven by the same
    // autopilot along the track's line, each starting at its own point of the lap. They have no
    // model, effects or sound: what they add to a headless frame is their logic and physics.
    void addCars(int count) {
        const sw::VehicleController* player = game::AIControl::CurrentVehicle;
        if (player == nullptr || game::AIControl::manage == nullptr)
            return;
        const sw::Autopilot::Path path = game::autopilotPath(game::AIControl::manage->firstAINode);
        const auto n = static_cast<int>(path.points.size());
        if (n < 2)
            return;
        sw::Scene& scene = *engine->scene();
        for (int c = 1; c <= count; ++c) {
            const int at = c * n / (count + 1);
            const glm::vec3 here = path.points[static_cast<std::size_t>(at)].position;
            const glm::vec3 next = path.points[static_cast<std::size_t>((at + 1) % n)].position;
            glm::vec3 heading = next - here;
            heading.y = 0.0f;
            heading = glm::length(heading) > 1e-3f ? glm::normalize(heading) : glm::vec3(0.0f, 0.0f, 1.0f);
            sw::SceneObject* root = scene.instantiate({}, here + glm::vec3(0.0f, 0.5f, 0.0f),
                                                      sw::math::lookRotation(heading), "Car");
            sw::VehicleController* car = sw::buildVehicle(*root, player->settings());
            car->enableAutopilot(path);
            cars.push_back(car);
        }
    }
    std::vector<sw::VehicleController*> cars;  ///< the added ones, of the current race
};

void levelArgs(benchmark::internal::Benchmark* b) {
    const auto list = content::buildList();
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (list[i].name.rfind("level", 0) == 0)
            b->Arg(static_cast<int>(i));
    }
}

void BM_LevelBuild(benchmark::State& state) {
    HeadlessGame game;
    const int level = static_cast<int>(state.range(0));
    state.SetLabel(game.engine->scenes().buildList()[static_cast<std::size_t>(level)].name);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.engine->scenes().loadImmediately(level);
        const auto t1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        state.PauseTiming();
        game.engine->scenes().loadImmediately(0);  // the old level goes outside the timing
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelBuild)->Apply(levelArgs)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

void BM_RaceFrame(benchmark::State& state) {
    HeadlessGame game;
    const int level = static_cast<int>(state.range(0));
    game.race(level);
    state.SetLabel(game.engine->scene()->name());
    // Only frames of a lap being driven count: once the line is crossed the race starts again.
    // After the finish the car coasts, stops against a wall or the results stop the clock, and a
    // run that long would mostly time those cheaper frames, differently on every level.
    int laps = 0;
    for (auto _ : state) {
        game.engine->tick();
        if (game::GameUI::manage != nullptr && game::GameUI::manage->gameFinished) {
            state.PauseTiming();
            game.race(level);
            ++laps;
            state.ResumeTiming();
        }
    }
    state.counters["laps"] = laps;
}
BENCHMARK(BM_RaceFrame)->Apply(levelArgs)->Unit(benchmark::kMicrosecond);

// A race frame with N cars on the track, the player's and N - 1 more on the autopilot (level 1,
// lap frames only, as above).
void BM_RaceCars(benchmark::State& state) {
    HeadlessGame game;
    constexpr int kLevel = 1;
    const int extra = static_cast<int>(state.range(0)) - 1;
    game.race(kLevel, extra);
    int laps = 0;
    for (auto _ : state) {
        game.engine->tick();
        if (game::GameUI::manage != nullptr && game::GameUI::manage->gameFinished) {
            state.PauseTiming();
            game.race(kLevel, extra);
            ++laps;
            state.ResumeTiming();
        }
    }
    state.counters["laps"] = laps;
    // The added cars are driving, not stuck: the mean speed they are at when the run ends.
    float kmh = 0.0f;
    for (const auto* car : game.cars)
        kmh += car->speedKmh() / static_cast<float>(game.cars.size());
    state.counters["others_kmh"] = kmh;
}
BENCHMARK(BM_RaceCars)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

// What `until GameUI.gameFinished true` adds to each frame it waits.
void BM_UntilPoll(benchmark::State& state) {
    HeadlessGame game;
    game.race(1);
    for (auto _ : state) {
        auto v = sw::automation::fieldValue(*game.engine->scene(), "GameUI", "gameFinished");
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_UntilPoll)->Unit(benchmark::kMicrosecond);

}  // namespace
