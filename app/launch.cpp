#include "app/launch.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/bench_modes.h"
#include "app/process_stats.h"
#include "app/race_replay.h"
#include "content/automation/game_commands.h"
#include "content/scenes/build_list.h"
#include "content/vehicles/vehicle_figures.h"
#include "engine/automation/render_commands.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/core/log.h"
#include "engine/platform/headless_backend.h"
#include "engine/platform/offscreen_capture.h"
#include "engine/platform/sdl_backend.h"
#include "engine/runtime/engine.h"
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
    const sw::render::Image image = frames.capture(engine.services(), problem);
    if (image.empty() || !image.writePng(path, problem)) {
        sw::log::error("--screenshot: " + problem);
        return false;
    }
    return true;
}

}  // namespace

std::optional<glm::ivec2> parseSize(const std::string& text) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return std::nullopt;
    const auto number = [](const std::string& digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        return std::stoi(digits);
    };
    const auto w = number(text.substr(0, x)), h = number(text.substr(x + 1));
    if (!w || !h || *w < 320 || *w > 7680 || *h < 240 || *h > 4320)
        return std::nullopt;
    return glm::ivec2(*w, *h);
}

int launch(const LaunchOptions& options) {
    if (!options.replay.empty())
        return replayRace(options);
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

    const glm::ivec2 pictureSize = parseSize(options.size).value_or(glm::ivec2(1280, 720));
    std::unique_ptr<sw::Backend> backend;
    sw::SdlBackend* window = nullptr;
    if (headless) {
        backend = std::make_unique<sw::HeadlessBackend>(static_cast<float>(options.frameTime));
    } else {
        sw::SdlBackend::Options o;
        o.window.fullscreen = options.fullscreen;
        o.window.es = options.gles;
        o.window.width = pictureSize.x;
        o.window.height = pictureSize.y;
        // The start-up benchmark starts as a player does, sound and all.
        o.sound = !options.noSound && (!bench || options.bench == "startup");
        // The music and engine loops take a while to synthesise: made on workers behind the first
        // frames rather than when they are first heard.
        o.soundsAhead = {"menuMusic", "raceMusic", "engine", "squeal"};
        o.progressiveStart =
            options.bench != "render" && options.script.empty() && options.screenshot.empty();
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
        // Headless, the UI is laid out (and tapped) on the screen the pictures will have.
        engine.graphics().setScreenSize(pictureSize);
        // Declared after the engine, so it runs before the engine goes on every way out of this block:
        // SDL's audio thread must not read the engine's mixer once it is gone.
        struct SoundCloser {
            sw::SdlBackend* window;
            ~SoundCloser() {
                if (window != nullptr)
                    window->closeSound();
            }
        } soundCloser{window};
        const double beforeWindowMs = millisecondsSinceStart();
        if (window != nullptr && !window->open(engine.services(), problem)) {
            sw::log::error("cannot open the game's window: " + problem +
                           ". Run with --headless (and --script FILE) to play without a display, or start a "
                           "virtual display first (Xvfb :1 & DISPLAY=:1 sideways).");
            return 1;
        }
        // The showroom's bars come from driving each car for a while on a test ground of its own
        // (tens of milliseconds): in a player's run they are measured on a worker while the menu is
        // built and first drawn, and the bars fill in the frame they are made (ShowroomBars); a
        // script or a screenshot finds them made at once. Not before the window is open: opening it
        // can fork (D-Bus starting a session bus), and a thread busy allocating across a fork can
        // leave the child stuck on a lock that thread held. Headless, nothing runs beside it.
        std::future<void> figures;
        if (!headless && options.script.empty() && options.screenshot.empty())
            figures = content::measureVehicleFiguresAside();
        if (options.quality > 0)
            engine.graphics().quality().pin(options.quality - 1);
        engine.scenes().setBuildList(content::buildList());
        std::optional<RaceRecordingSession> recording;
        if (!options.record.empty())
            recording.emplace(engine, options.record, options.seed);
        const int fallback = options.bench == "render" && engine.scenes().buildList().size() > 1 ? 1 : 0;
        const int first = startScene(engine.scenes(), options.scene, fallback);
        if (first < 0) {
            sw::log::error("--scene " + options.scene + ": no such scene in the build list");
            return 2;
        }
        // A race started from the command line counts down from its first frame: drawn whole at once.
        if (window != nullptr && first != 0)
            window->renderer().setProgressiveStart(false);
        const double windowMs = millisecondsSinceStart();
        // The render benchmark starts where a player does, in the menu, and goes to its race.
        engine.scenes().loadImmediately(options.bench == "render" ? 0 : first);
        const double sceneMs = millisecondsSinceStart();

        std::unique_ptr<sw::OffscreenCapture> offscreen;
        sw::render::FrameSource* frames = window;
        if (frames == nullptr) {
            offscreen = std::make_unique<sw::OffscreenCapture>(pictureSize, options.gles);
            frames = offscreen.get();
        }

        if (options.bench == "render") {
            status = benchRender(engine, *window, first, options.benchFrames, gInterrupted);
        } else if (options.bench == "startup") {
            benchStartup(engine, *window, {beforeWindowMs, windowMs, sceneMs});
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
        if (recording && !recording->finish() && status == 0)
            status = 1;
    }
    // The exit status tells a tool whether what the run changed is saved.
    if (!store.commitAndWait() && status == 0) {
        sw::log::error("the saved state " + storePath.string() +
                       " could not be written; this run's changes are lost");
        status = sw::automation::ScriptRunner::kNotSaved;
    }
    store.close();
    if (gInterrupted != 0)
        return 128 + gInterrupted;
    return status;
}

}  // namespace app
