// The headless figures of a race, one per level of the build list: building the level's scene, one
// race frame with the autopilot driving a lap (the game's logic and physics, nothing drawn), and
// what an automation script's `until` costs a frame on top.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "content/automation/race_commands.h"
#include "content/scenes/build_list.h"
#include "engine/automation/dumps.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/game_ui.h"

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
    /// The race of `level` loaded, past its countdown and driving.
    void race(int level) {
        engine->scenes().loadImmediately(level);
        engine->tick();
        content::setAutopilot(true);
        for (int i = 0; i < 240; ++i)
            engine->tick();
    }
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
