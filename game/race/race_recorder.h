#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/race/race_recording.h"

namespace sw {
class VehicleController;
}

namespace game {

// Added to a race scene when it is built, to record the race into a RaceRecording or to drive it
// again from one. Recording, it keeps the saved state and the clock as the scene starts, each
// frame's length and time scale, the player's inputs and a hash of the race's state every physics
// step. Replaying, it puts the clock back, hands the car the recorded inputs and compares each
// step's hash with the recorded one; the frames are fed by the replay's own backend.
class RaceRecorder : public sw::Behaviour {
  public:
    enum class Mode { Record, Replay };

    RaceRecorder(Mode mode, RaceRecording& recording);

    // The run so far, for tools and the replay's report.
    std::int32_t frames = 0;
    std::int32_t steps = 0;                ///< physics steps of the race
    std::int32_t firstDifferentStep = -1;  ///< replaying: 0-based step whose state first differed; −1: none
    float lapTime = 0.0f;                  ///< s, the lap finished; 0 before the finish
    std::int32_t driftCoins = 0;           ///< banked drift coins
    bool finished = false;

    /// Hash of the race's state now: the car's simulated pose and motion, its wheels, drivetrain
    /// and nitro, the lap clock and the drift score.
    [[nodiscard]] static std::uint64_t stateHash();

    [[nodiscard]] const char* typeName() const override { return "RaceRecorder"; }
    void describe(sw::Fields& f) const override;

  private:
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void update() override;
    void lateUpdate() override;

    Mode mode_;
    RaceRecording& recording_;
    std::size_t nextInput_ = 0;
};

}  // namespace game
