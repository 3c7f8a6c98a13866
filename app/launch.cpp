#include "app/launch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/process_stats.h"
#include "content/automation/game_commands.h"
#include "content/automation/race_commands.h"
#include "content/scenes/build_list.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/offscreen_capture.h"
#include "engine/platform/sdl_backend.h"
#include "engine/render/render_commands.h"
#include "engine/store/store.h"

namespace app {
namespace {

// The number of the signal that asked the game to stop; 0 while none has.
std::atomic<int> gInterrupted{0};

void onSignal(int signal) {
    gInterrupted = signal;
}

// SIGINT and SIGTERM end the game between frames, the store written. Without SA_RESTART, so that a
// script blocked reading its next line wakes up too.
void stopOnSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

/// The scene to start in: a build index or a scene name; −1 when it is neither.
int startScene(const sw::SceneManager& scenes, const std::string& wanted, int fallback) {
    if (wanted.empty())
        return fallback;
    if (auto index = sw::automation::parseInteger(wanted)) {
        return *index >= 0 && *index < static_cast<long long>(scenes.buildList().size())
                   ? static_cast<int>(*index)
                   : -1;
    }
    return scenes.indexOf(wanted);
}

int runScript(sw::Engine& engine, const std::string& path, sw::render::FrameSource& frames) {
    sw::automation::ScriptRunner runner(engine, std::cout);
    runner.stopOn(gInterrupted);
    content::addGameCommands(runner);
    sw::render::addRenderCommands(runner, frames);
    // Standard input runs as it arrives: a tool keeps the pipe open and reads each answer.
    if (path == "-")
        return runner.runLive(std::cin);
    std::ifstream file(path);
    if (!file) {
        sw::log::error("cannot read the script " + path);
        return sw::automation::ScriptRunner::kMalformed;
    }
    std::optional<sw::automation::ScriptError> error;
    auto lines = sw::automation::parseScript(file, error);
    if (error) {
        sw::log::error("script line " + std::to_string(error->line) + ": " + error->message);
        return sw::automation::ScriptRunner::kMalformed;
    }
    return runner.run(lines);
}

bool writeScreenshot(sw::Engine& engine, sw::render::FrameSource& frames, const std::string& path) {
    std::string problem;
    const sw::render::Image image = frames.capture(engine, problem);
    if (image.empty() || !image.writePng(path, problem)) {
        sw::log::error("--screenshot: " + problem);
        return false;
    }
    return true;
}

// Frames of the race scene at the chosen quality, timed on the wall clock; one JSON line out.
// The autopilot drives, so the frames are those of a race: the car moving, the view streaking
// and smoke behind the wheels.
int benchRender(sw::Engine& engine, sw::SdlBackend& backend, int frames) {
    for (int i = 0; i < 30; ++i)
        engine.tick();  // shaders compiled, targets made, countdown running
    const bool driving = content::setAutopilot(true);
    // Past the countdown and up to speed before the clock starts. The countdown's own frames
    // (the car held at the line, nothing streaking) are timed on the way, for comparison.
    const auto start = std::chrono::steady_clock::now();
    const auto countdownEnd = start + std::chrono::milliseconds(2500);
    int countdownFrames = 0;
    while (driving && std::chrono::steady_clock::now() - start < std::chrono::seconds(5) &&
           !engine.quitRequested() && !gInterrupted) {
        engine.tick();
        if (std::chrono::steady_clock::now() < countdownEnd)
            ++countdownFrames;
    }
    const double countdownFps = countdownFrames / 2.5;
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(frames));
    long long drawCalls = 0, triangles = 0;
    const double cpuStart = app::cpuMilliseconds();
    for (int i = 0; i < frames && !engine.quitRequested() && !gInterrupted; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.tick();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        drawCalls += backend.renderer().stats().drawCalls;
        triangles += backend.renderer().stats().triangles;
    }
    if (ms.empty())
        return 1;
    // Steadier than the wall clock on a shared machine: the work the frames took, all threads.
    const double cpuPerFrame = (app::cpuMilliseconds() - cpuStart) / static_cast<double>(ms.size());
    // Where the time goes: a few frames more, each stage of the renderer waited for.
    backend.renderer().setProfiling(true);
    nlohmann::ordered_json stages = nlohmann::ordered_json::object();
    std::map<std::string, double> sums;
    constexpr int kProfiled = 20;
    for (int i = 0; i < kProfiled; ++i) {
        engine.tick();
        for (const auto& [name, stageMs] : backend.renderer().stats().stageMs)
            sums[name] += stageMs / kProfiled;
    }
    backend.renderer().setProfiling(false);
    for (const auto& [name, stageMs] : sums)
        stages[name] = stageMs;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
    const auto pct = [&](double p) {
        return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
    };
    const auto n = static_cast<double>(ms.size());
    nlohmann::ordered_json out = {
        {"bench", "render"},
        {"scene", engine.scenes().activeName()},
        {"quality", engine.graphics().quality().current().name},
        {"size", {engine.graphics().screenSize().x, engine.graphics().screenSize().y}},
        {"display", backend.window().offscreen() ? "offscreen" : "window"},
        {"context", backend.renderer().contextVersion()},
        {"driving", driving},
        {"frames", ms.size()},
        {"fps", 1000.0 / mean},
        {"countdownFps", countdownFps},
        {"frameMs", {{"mean", mean}, {"p50", pct(0.5)}, {"p95", pct(0.95)}, {"max", sorted.back()}}},
        {"cpuMsPerFrame", cpuPerFrame},
        {"drawCallsPerFrame", static_cast<double>(drawCalls) / n},
        {"trianglesPerFrame", static_cast<double>(triangles) / n},
        {"shaderVariants", backend.renderer().stats().shaderVariants},
        {"peakMemoryMB", peakMemoryMB()},
        {"stageMs", stages},
    };
    std::cout << out.dump() << std::endl;
    return 0;
}

}  // namespace

int launch(const LaunchOptions& options) {
    const bool bench = !options.bench.empty();
    if (bench && options.bench != "render" && options.bench != "startup") {
        sw::log::error("--bench " + options.bench + ": the benchmarks are \"render\" and \"startup\"");
        return 2;
    }
    const bool headless = !bench && (options.headless || (!options.script.empty() && !options.window));
    stopOnSignals();
    // Reading a folder gives an empty script that would pass for one that ran.
    if (std::error_code ec; options.script != "-" && std::filesystem::is_directory(options.script, ec)) {
        sw::log::error("cannot read the script " + options.script + ": it is a folder");
        return sw::automation::ScriptRunner::kMalformed;
    }

    sw::Store store;
    std::string problem;
    const std::filesystem::path storePath =
        options.storePath.empty() ? sw::Store::defaultPath() : std::filesystem::path(options.storePath);
    if (!store.open(storePath, problem)) {
        sw::log::error(problem);
        return 1;
    }

    std::unique_ptr<sw::Backend> backend;
    sw::SdlBackend* window = nullptr;
    if (headless) {
        backend = std::make_unique<sw::HeadlessBackend>(static_cast<float>(options.frameTime));
    } else {
        sw::SdlBackend::Options o;
        o.window.fullscreen = options.fullscreen;
        o.window.es = options.gles;
        o.sound = !options.noSound && !bench;
        // Benchmarks measure the renderer, not the display's refresh rate.
        o.window.vsync = !bench;
        if (bench)
            o.frameCap = 0;
        // A benchmark without a display still measures, offscreen.
        if (bench && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
            o.window.offscreen = true;
        if (bench || !options.script.empty())
            o.fixedFrameTime = static_cast<float>(options.frameTime);
        auto sdl = std::make_unique<sw::SdlBackend>(o);
        window = sdl.get();
        backend = std::move(sdl);
    }

    sw::Engine::Options engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.repeatableLoads = headless || bench || !options.script.empty();
    int status = 0;
    {
        sw::Engine engine(store, *backend, engineOptions);
        // Declared after the engine, so it runs before the engine goes on every way out of this block:
        // SDL's audio thread must not read the engine's mixer once it is gone.
        struct SoundCloser {
            sw::SdlBackend* window;
            ~SoundCloser() {
                if (window != nullptr)
                    window->closeSound();
            }
        } soundCloser{window};
        // The music and engine loops take a while to synthesise: let them be made while the window
        // opens rather than in the first frames.
        if (window != nullptr && !options.noSound && !bench)
            engine.audio().sounds().prepareInBackground({"menuMusic", "raceMusic", "engine", "squeal"});
        const double beforeWindowMs = millisecondsSinceStart();
        if (window != nullptr && !window->open(engine, problem)) {
            sw::log::error("cannot open the game's window: " + problem +
                           ". Run with --headless (and --script FILE) to play without a display, or start a "
                           "virtual display first (Xvfb :1 & DISPLAY=:1 sideways).");
            return 1;
        }
        if (options.quality > 0)
            engine.graphics().quality().setLevel(options.quality - 1);
        engine.scenes().setBuildList(content::buildList());
        const int fallback = options.bench == "render" && engine.scenes().buildList().size() > 1 ? 1 : 0;
        const int first = startScene(engine.scenes(), options.scene, fallback);
        if (first < 0) {
            sw::log::error("--scene " + options.scene + ": no such scene in the build list");
            return 2;
        }
        const double windowMs = millisecondsSinceStart();
        engine.scenes().loadImmediately(first);
        const double sceneMs = millisecondsSinceStart();

        std::unique_ptr<sw::OffscreenCapture> offscreen;
        sw::render::FrameSource* frames = window;
        if (frames == nullptr) {
            offscreen = std::make_unique<sw::OffscreenCapture>(glm::ivec2(1280, 720), options.gles);
            frames = offscreen.get();
        }

        if (options.bench == "render") {
            status = benchRender(engine, *window, options.benchFrames);
        } else if (options.bench == "startup") {
            engine.tick();
            nlohmann::ordered_json out = {{"bench", "startup"},
                                          {"scene", engine.scenes().activeName()},
                                          {"display", window->window().offscreen() ? "offscreen" : "window"},
                                          {"firstFrameMs", millisecondsSinceStart()},
                                          // The way there: process start to the engine, window and
                                          // renderer open, scene built; the rest is the first frame.
                                          {"engineReadyMs", beforeWindowMs},
                                          {"windowReadyMs", windowMs},
                                          {"sceneBuiltMs", sceneMs},
                                          {"peakMemoryMB", peakMemoryMB()}};
            std::cout << out.dump() << std::endl;
        } else if (!options.script.empty()) {
            status = runScript(engine, options.script, *frames);
        } else {
            // With --screenshot the first frame is the picture, headless or not.
            engine.tick();
            while (options.screenshot.empty() && !engine.quitRequested() && !gInterrupted)
                engine.tick();
        }
        if (!options.screenshot.empty() && !writeScreenshot(engine, *frames, options.screenshot) &&
            status == 0)
            status = 1;
    }
    // The exit status tells a tool whether what the run changed is saved.
    if (!store.commitAndWait() && status == 0) {
        sw::log::error("the saved state " + storePath.string() + " could not be written; this run's changes are lost");
        status = sw::automation::ScriptRunner::kNotSaved;
    }
    store.close();
    if (gInterrupted != 0)
        return 128 + gInterrupted;
    return status;
}

}  // namespace app
