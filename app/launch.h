#pragma once

#include <cstdint>
#include <string>

namespace app {

struct LaunchOptions {
    bool headless = false;
    bool window = false;
    std::string storePath;
    std::string script;
    double frameTime = 1.0 / 60.0;
    std::string scene;
    std::uint64_t seed = 1;
};

/// Opens the store, builds the engine and its scenes, then runs the script or the game loop.
/// Returns the process exit status.
int launch(const LaunchOptions& options);

}  // namespace app
