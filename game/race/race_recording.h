#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/store/store_value.h"

namespace game {

// A race as its inputs: what it takes to simulate it again, step for step. The run is re-made
// from the saved state as it was when the race scene was built, the clock as it stood then, each
// frame's length and time scale, and the player's inputs of every physics step. A hash of the
// race's state after every step lets a re-run say where it first went another way.
//
// The file is one JSON object. Floats are written as the hex of their 32 bits, so that nothing is
// lost to decimal printing. On the same build a re-run is bit-exact; another build (other compiler
// flags) may differ, which is why the build is written down.
struct RaceRecording {
    static constexpr int kFormat = 1;

    struct Frame {
        float seconds = 0.0f;  ///< unscaled frame time
        float timeScale = 1.0f;
    };
    struct Inputs {
        float throttle = 0.0f;
        float steer = 0.0f;
        bool handbrake = false;
        bool nitro = false;
        bool autopilot = false;  ///< the autopilot drove (which the drift assist leaves alone)
    };

    std::string build;  ///< the binary that recorded it
    std::uint64_t seed = 0;
    int level = 0;  ///< scene build index
    std::string scene;
    // For people reading the file; the race takes them from `store`.
    int vehicle = 0;
    int paint = 0;
    int wheels = 0;
    std::vector<std::pair<std::string, sw::StoreValue>> store;  ///< when the scene was built
    sw::Time::State clock;
    std::vector<Frame> frames;
    std::vector<Inputs> inputs;        ///< one per physics step the player drove
    std::vector<std::uint64_t> steps;  ///< the state hash after each physics step of the race
    float lapTime = 0.0f;              ///< s; 0 when the lap was not finished
    std::int32_t driftCoins = 0;

    bool save(const std::filesystem::path& path, std::string& problem) const;
    static std::optional<RaceRecording> load(const std::filesystem::path& path, std::string& problem);
};

}  // namespace game
