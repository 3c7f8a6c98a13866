#include "vehicle/drift_assist.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sw {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

}  // namespace

DriftAssist::Out DriftAssist::step(const In& in, float dt) {
    const Settings& s = settings;
    const float slipDeg = in.slip / kDegToRad;
    if (in.speedKmh < s.minSpeed || in.throttle < s.minPedal) {
        // Slow, coasting or braking: the driver has the wheel, and a slide let go of straightens up.
        side_ = 0.0f;
    } else if (side_ == 0.0f && std::abs(slipDeg) > s.engageAngle) {
        side_ = slipDeg > 0.0f ? 1.0f : -1.0f;
    } else if (side_ != 0.0f && slipDeg * side_ < s.releaseAngle) {
        side_ = 0.0f;
    }
    if (side_ == 0.0f || in.handbrake) {
        // With the handbrake pulled the driver is throwing the car in: the wheel is theirs.
        target_ = 0.0f;
        settle_ = 0.0f;
        return {in.steer, 0.0f, in.throttle};
    }

    // Into the slide widens it, centred holds it, against it straightens the car up.
    const float into = std::clamp(in.steer * side_, -1.0f, 1.0f);
    target_ = into >= 0.0f ? s.holdAngle + into * (s.widestAngle - s.holdAngle) : s.holdAngle * (1.0f + into);
    const float error = (slipDeg * side_ - target_) * kDegToRad;  // + too wide
    const float limit = s.maxCorrection * kDegToRad;
    // Holding a drift takes the wheels turned by some amount that depends on the speed, the car and
    // the grip; a gain on the error alone high enough to find it swings the tail at low speed. The
    // summed error finds that amount over a fraction of a second instead, so the gain can stay low.
    if (s.settleGain > 0.0f)
        settle_ = std::clamp(settle_ + error * dt, -limit / s.settleGain, limit / s.settleGain);
    // Too wide: turn the wheels further with the slide; too narrow: less.
    const float wheel =
        std::clamp(-side_ * (s.angleGain * error + s.settleGain * settle_ + s.rateGain * in.slipRate * side_),
                   -limit, limit);
    float throttle = in.throttle;
    if (throttle > 0.0f) {
        // Power swings the tail out, lifting lets it grip: trim the pedal toward the chosen angle.
        const float share = std::clamp(1.0f - s.throttleGain * error, s.minThrottle, 1.0f);
        throttle *= share;
    }
    return {0.0f, wheel, throttle};
}

}  // namespace sw
