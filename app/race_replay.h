#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/launch.h"
#include "game/race/race_recording.h"

namespace sw {
class Engine;
}

namespace app {

/// A name for the running binary: a hash of its bytes. Replays re-run bit for bit only on the
/// build that recorded them.
std::string buildId();

// `--record FILE`: the first race scene of the run is recorded, from its first frame until it
// goes or the run ends, and written to the file at the end.
class RaceRecordingSession {
  public:
    RaceRecordingSession(sw::Engine& engine, std::filesystem::path file, std::uint64_t seed);
    /// Writes the file; false (logged) when no race was recorded or it could not be written.
    bool finish();

  private:
    std::filesystem::path file_;
    game::RaceRecording recording_;
    bool started_ = false;
};

/// `--replay FILE`: simulates the recorded race again on a store of its own (the saved game is
/// not touched), headless, and prints one JSON line comparing the re-run with the recording.
/// Exit status 0 when every step matched, 1 when one differed, 2 when the file cannot be used.
int replayRace(const LaunchOptions& options);

}  // namespace app
