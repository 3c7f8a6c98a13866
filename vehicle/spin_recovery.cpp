#include "vehicle/spin_recovery.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sw {
namespace {

constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

}  // namespace

SpinRecovery::Out SpinRecovery::step(const In& in) {
    const Settings& s = settings;
    const float yaw = std::abs(in.yawRate) * kRadToDeg;
    const float slip = std::abs(in.travelAngle) * kRadToDeg;
    // Rolling straight backwards is no spin: the full pedal, spinning the tyres, stops the car and
    // takes it away faster than tyres held at their grip do.
    const float offLine = std::min(slip, 180.0f - slip);
    const bool driverLetsGo = std::abs(in.steer) < s.centredSteer && in.throttle >= s.minPedal;
    if (!driverLetsGo) {
        engaged_ = false;
    } else if (!engaged_) {
        // Once catching, it goes on past maxSpeed: let go at once, a car still sliding would be
        // taken for a drift and held in it.
        engaged_ = in.speedKmh <= s.maxSpeed && (yaw > s.spinYawRate || offLine > s.spinSlip);
        caught_ = 0.0f;
    } else if (yaw < s.caughtYawRate && offLine < s.caughtSlip) {
        // Full power straight away would spin the tyres up again before the car runs true.
        caught_ += in.dt;
        engaged_ = caught_ < s.settleTime;
    } else {
        caught_ = 0.0f;
    }
    if (!engaged_)
        return {in.throttle, 0.0f};
    const float share = std::clamp(1.0f - s.gain * (in.rearSlipRatio - s.slipRatio), s.minThrottle, 1.0f);
    return {in.throttle * share, s.yawDamping};
}

}  // namespace sw
