// Loading each race level and free drive as the game does (the track file read and checked, then
// the scene built: road, barriers, scenery, node chain, car and HUD), one benchmark per scene
// index. The first frame after loading runs too, so starts that build anything are counted.
#include <benchmark/benchmark.h>

#include "content/scenes/build_list.h"
#include "tests/support/test_world.h"

namespace {

void BM_BuildLevel(benchmark::State& state) {
    test::TestWorld world;
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) {
        world.loadFrom(content::buildList(), index);
        world.frames(1);
    }
    state.SetLabel(world.scene().name());
}
BENCHMARK(BM_BuildLevel)->DenseRange(1, content::kRaceLevels + 1)->Unit(benchmark::kMillisecond);

}  // namespace
