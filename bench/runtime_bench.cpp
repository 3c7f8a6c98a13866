// One frame of the runtime with a scene of 200 objects and 100 behaviours that do nothing: the
// frame's own overhead, which every scene pays.
#include <benchmark/benchmark.h>

#include "engine/core/behaviour.h"
#include "engine/core/scene.h"
#include "engine/platform/headless_backend.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"

namespace {

class Idle : public sw::Behaviour {
  public:
    const char* typeName() const override { return "Idle"; }

  private:
    void update() override { benchmark::ClobberMemory(); }
};

void BM_EmptyFrame(benchmark::State& state) {
    sw::Store store;
    sw::HeadlessBackend backend(1.0f / 60.0f);
    sw::Engine engine(store, backend, {});
    engine.scenes().setBuildList({{"bench", nullptr, [](sw::Scene& s, std::any&) {
                                       for (int i = 0; i < 200; ++i) {
                                           sw::SceneObject* o = s.create("object " + std::to_string(i));
                                           if (i % 2 == 0)
                                               o->add<Idle>();
                                       }
                                   }}});
    engine.scenes().loadImmediately(0);
    engine.tick();
    for (auto _ : state)
        engine.tick();
}
BENCHMARK(BM_EmptyFrame);

}  // namespace
