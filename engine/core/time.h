#pragma once

#include <cstdint>

namespace sw {

// The game's clock. Only the platform backend reads the wall clock; everything else reads this.
class Time {
  public:
    static constexpr float kFixedStep = 0.02f;        ///< seconds of scaled time per physics step
    static constexpr float kMaxFrameTime = 1.0f / 3;  ///< longer frames are cut, so physics can catch up
    static constexpr int kMaxStepsPerFrame = 17;

    /// Scaled frame time; inside a physics step, the fixed step.
    [[nodiscard]] float deltaTime() const { return inFixedStep_ ? kFixedStep : deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] float smoothDeltaTime() const { return smoothDeltaTime_; }
    [[nodiscard]] float fixedDeltaTime() const { return kFixedStep; }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    void setTimeScale(float scale);  ///< 0 … 100; 0 stops physics and every scaled timer
    [[nodiscard]] std::uint64_t frameCount() const { return frameCount_; }
    [[nodiscard]] double time() const { return time_; }  ///< scaled seconds since start
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }

    /// The time scale this frame's scaled time was derived with (a change during the frame counts
    /// from the next one).
    [[nodiscard]] float frameTimeScale() const { return frameTimeScale_; }

    /// Everything the clock carries from frame to frame, so that a recorded run can be re-run
    /// from the very same clock.
    struct State {
        float smoothDeltaTime = 1.0f / 60.0f;
        float timeScale = 1.0f;
        double time = 0.0;
        double unscaledTime = 0.0;
        double fixedAccumulator = 0.0;
        std::uint64_t frameCount = 0;
    };
    [[nodiscard]] State state() const;
    void restore(const State& state);

    /// Frame start: takes the frame's unscaled length and derives the rest.
    void beginFrame(float unscaledSeconds);
    /// How many physics steps this frame owes; keeps the remainder for the next frame.
    int takeFixedSteps();
    /// How far scaled time has run into the next physics step, 0 … 1.
    [[nodiscard]] float fixedStepFraction() const;
    void setInFixedStep(bool on) { inFixedStep_ = on; }

  private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float smoothDeltaTime_ = 1.0f / 60.0f;
    float timeScale_ = 1.0f;
    float frameTimeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double fixedAccumulator_ = 0.0;
    std::uint64_t frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace sw
