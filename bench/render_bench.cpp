// The renderer on the demo drive scene (road, painted car, smoke, skid marks, sky), offscreen at
// 1280×720, one benchmark per quality level; and the sound mixer with a race's worth of voices.
// Frame time includes waiting for the picture (glFinish), as a swap would.
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <cmath>
#include <map>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/audio/synth.h"
#include "engine/platform/gl_window.h"
#include "engine/render/renderer.h"
#include "tests/engine/render/demo_scene.h"
#include "tests/support/test_world.h"

namespace {

void BM_RenderDemoScene(benchmark::State& state) {
    test::TestWorld world;
    test::DemoScene demo;
    world.load([&](sw::Scene& s) { demo.build(s); });
    demo.smoke->emitting = true;
    world.frames(60);
    sw::GlWindow window;
    sw::GlWindow::Options o;
    o.offscreen = true;
    o.vsync = false;
    std::string problem;
    if (!window.open(o, problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    sw::render::Renderer renderer;
    if (!renderer.init(problem)) {
        state.SkipWithError(problem.c_str());
        return;
    }
    world.engine().graphics().quality().setLevel(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i)
        renderer.render(world.engine().services(), {1280, 720});  // programs built, targets made
    glFinish();
    for (auto _ : state) {
        world.frames(1);
        renderer.render(world.engine().services(), {1280, 720});
        glFinish();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Where the time goes: a few frames more, each stage waited for.
    renderer.setProfiling(true);
    std::map<std::string, double> stages;
    for (int i = 0; i < 10; ++i) {
        renderer.render(world.engine().services(), {1280, 720});
        for (const auto& [name, ms] : renderer.stats().stageMs)
            stages[name] += ms / 10.0;
    }
    for (const auto& [name, ms] : stages)
        state.counters[name + "Ms"] = ms;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.SetLabel(world.engine().graphics().quality().current().name);
}
BENCHMARK(BM_RenderDemoScene)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MixRaceVoices(benchmark::State& state) {
    sw::audio::Mixer mixer;
    std::vector<sw::audio::Mixer::VoiceState> voices;
    const auto engine =
        std::make_shared<const sw::audio::AudioClip>("engine", sw::audio::synth::engineLoop());
    const auto music = std::make_shared<const sw::audio::AudioClip>("music", sw::audio::synth::raceMusic());
    for (int i = 0; i < state.range(0); ++i) {
        sw::audio::Mixer::VoiceState v;
        v.id = static_cast<std::uint64_t>(i + 1);
        v.clip = i == 0 ? music : engine;
        v.loop = true;
        v.pitch = 1.0f + 0.1f * static_cast<float>(i);
        voices.push_back(v);
    }
    mixer.setVoices(voices);
    std::vector<float> out(2 * 1024);
    for (auto _ : state) {
        mixer.render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixRaceVoices)->Arg(4)->Arg(16);

}  // namespace
