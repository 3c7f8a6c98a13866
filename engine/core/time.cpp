#include "engine/core/time.h"

#include <algorithm>
#include <cmath>

namespace sw {

void Time::setTimeScale(float scale) {
    timeScale_ = std::isfinite(scale) ? std::clamp(scale, 0.0f, 100.0f) : 1.0f;
}

void Time::beginFrame(float unscaledSeconds) {
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0.0f)
        unscaledSeconds = 0.0f;
    unscaledDeltaTime_ = std::min(unscaledSeconds, kMaxFrameTime);
    frameTimeScale_ = timeScale_;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    // Exponential smoothing over roughly ten frames, as a frame-rate display would want.
    smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.1f;
    time_ += deltaTime_;
    unscaledTime_ += unscaledDeltaTime_;
    fixedAccumulator_ += deltaTime_;
    ++frameCount_;
}

Time::State Time::state() const {
    return {smoothDeltaTime_, timeScale_, time_, unscaledTime_, fixedAccumulator_, frameCount_};
}

void Time::restore(const State& s) {
    smoothDeltaTime_ = s.smoothDeltaTime;
    setTimeScale(s.timeScale);
    time_ = s.time;
    unscaledTime_ = s.unscaledTime;
    fixedAccumulator_ = s.fixedAccumulator;
    frameCount_ = s.frameCount;
}

float Time::fixedStepFraction() const {
    return static_cast<float>(std::clamp(fixedAccumulator_ / kFixedStep, 0.0, 1.0));
}

int Time::takeFixedSteps() {
    // The slack keeps 50 frames of exactly 0.02 s from owing 49 steps through float rounding.
    constexpr double kSlack = 1e-7;
    int steps = static_cast<int>(std::floor((fixedAccumulator_ + kSlack) / kFixedStep));
    fixedAccumulator_ -= steps * static_cast<double>(kFixedStep);
    if (fixedAccumulator_ < 0.0)
        fixedAccumulator_ = 0.0;
    if (steps > kMaxStepsPerFrame) {
        steps = kMaxStepsPerFrame;
        fixedAccumulator_ = 0.0;  // drop what cannot be caught up rather than spiral
    }
    return steps;
}

}  // namespace sw
