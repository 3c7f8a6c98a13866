#pragma once

#include <atomic>

namespace sw {
class Engine;
class SdlBackend;
}  // namespace sw

namespace app {

/// Frames of the race scene at the chosen quality, timed on the wall clock; one JSON line out.
/// Stops early once `interrupted` holds a signal number. Returns the process exit status.
/// The race is scene `race`, come to from the scene active now (the menu) as a player does.
int benchRender(sw::Engine& engine, sw::SdlBackend& backend, int race, int frames,
                const std::atomic<int>& interrupted);

/// Milliseconds since the process started, at each step of the way to the first frame.
struct StartupTimes {
    double engineReadyMs = 0.0;
    double windowReadyMs = 0.0;
    double sceneBuiltMs = 0.0;
};

/// Draws the first frame, then frames until the whole scene shows, and prints one JSON line: how
/// long each step of start-up took.
void benchStartup(sw::Engine& engine, sw::SdlBackend& window, const StartupTimes& times);

}  // namespace app
