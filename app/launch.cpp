#include "app/launch.h"

#include <atomic>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>

#include "content/automation/game_commands.h"
#include "content/scenes/build_list.h"
#include "engine/automation/script.h"
#include "engine/automation/script_runner.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/headless_backend.h"
#include "engine/store/store.h"

namespace app {
namespace {

std::atomic<bool> gInterrupted{false};

void onSignal(int) { gInterrupted = true; }

/// The scene to start in: a build index or a scene name; −1 when it is neither.
int startScene(const sw::SceneManager& scenes, const std::string& wanted) {
    if (wanted.empty()) return 0;
    if (auto index = sw::automation::parseInteger(wanted)) {
        return *index >= 0 && *index < static_cast<long long>(scenes.buildList().size()) ? static_cast<int>(*index)
                                                                                        : -1;
    }
    return scenes.indexOf(wanted);
}

int runScript(sw::Engine& engine, const std::string& path) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (path != "-") {
        file.open(path);
        if (!file) {
            sw::log::error("cannot read the script " + path);
            return sw::automation::ScriptRunner::kMalformed;
        }
        in = &file;
    }
    std::optional<sw::automation::ScriptError> error;
    auto lines = sw::automation::parseScript(*in, error);
    if (error) {
        sw::log::error("script line " + std::to_string(error->line) + ": " + error->message);
        return sw::automation::ScriptRunner::kMalformed;
    }
    sw::automation::ScriptRunner runner(engine, std::cout);
    content::addGameCommands(runner);
    return runner.run(lines);
}

}  // namespace

int launch(const LaunchOptions& options) {
    const bool headless = options.headless || (!options.script.empty() && !options.window);
    if (!headless) {
        sw::log::error("this build has no window yet: run with --headless (and --script FILE)");
        return 1;
    }

    sw::Store store;
    std::string problem;
    const std::filesystem::path storePath =
        options.storePath.empty() ? sw::Store::defaultPath() : std::filesystem::path(options.storePath);
    if (!store.open(storePath, problem)) {
        sw::log::error(problem);
        return 1;
    }

    auto backend = std::make_unique<sw::HeadlessBackend>(static_cast<float>(options.frameTime));
    sw::Engine::Options engineOptions;
    engineOptions.seed = options.seed;
    engineOptions.repeatableLoads = true;
    int status = 0;
    {
        sw::Engine engine(store, *backend, engineOptions);
        engine.scenes().setBuildList(content::buildList());
        const int first = startScene(engine.scenes(), options.scene);
        if (first < 0) {
            sw::log::error("--scene " + options.scene + ": no such scene in the build list");
            return 2;
        }
        engine.scenes().loadImmediately(first);

        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
        if (!options.script.empty()) {
            status = runScript(engine, options.script);
        } else {
            while (!engine.quitRequested() && !gInterrupted) engine.tick();
        }
    }
    store.close();
    return status;
}

}  // namespace app
