#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

namespace app {

struct LaunchOptions {
    bool headless = false;
    bool window = false;
    bool fullscreen = false;
    bool noSound = false;
    bool gles = false;  ///< draw on an OpenGL ES 3.0 context, as phones do
    std::string storePath;
    std::string script;
    double frameTime = 1.0 / 60.0;
    std::string scene;
    std::uint64_t seed = 1;
    std::string screenshot;  ///< a PNG of the last frame, written before exiting
    std::string bench;       ///< "render" or "startup"
    int benchFrames = 600;
    int quality = 0;     ///< quality level + 1 to force; 0 keeps the saved one
    std::string size;    ///< "WxH" of the window and offscreen pictures; empty: 1280x720
    std::string record;  ///< a file to record the run's first race into
    std::string replay;  ///< a recorded race to simulate again instead of playing
};

/// "WxH" as pixels, 320 … 7680 wide and 240 … 4320 high; nothing for any other text.
std::optional<glm::ivec2> parseSize(const std::string& text);

/// Opens the store, builds the engine and its scenes, then runs the script or the game loop.
/// Returns the process exit status.
int launch(const LaunchOptions& options);

}  // namespace app
