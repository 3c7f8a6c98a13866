#include "vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sw {
namespace {

constexpr float kRadPerSecToRpm = 60.0f / (2.0f * std::numbers::pi_v<float>);
/// s between automatic changes, so one change settles before the next is judged.
constexpr float kShiftSettle = 0.4f;

}  // namespace

Drivetrain::Drivetrain(const VehicleSettings& settings) : s_(settings), rpm_(settings.engine.idleRpm) {}

float Drivetrain::ratioOf(int gear) const {
    const auto& g = s_.gearbox;
    if (gear <= 0)
        return -g.reverseRatio * g.finalDrive;
    const int top = static_cast<int>(g.forwardRatios.size());
    return g.forwardRatios[static_cast<std::size_t>(std::min(gear, top) - 1)] * g.finalDrive;
}

float Drivetrain::reflectedInertia() const {
    if (!engaged_)
        return 0.0f;
    const float r = totalRatio();
    return 0.5f * s_.engine.inertia * r * r;
}

float Drivetrain::curveTorque(float rpm) const {
    const auto& curve = s_.engine.torqueCurve;
    if (curve.empty())
        return 0.0f;
    if (rpm <= curve.front().rpm)
        return curve.front().torque;
    for (std::size_t i = 1; i < curve.size(); ++i) {
        if (rpm <= curve[i].rpm) {
            const float t = (rpm - curve[i - 1].rpm) / (curve[i].rpm - curve[i - 1].rpm);
            return curve[i - 1].torque + t * (curve[i].torque - curve[i - 1].torque);
        }
    }
    return curve.back().torque;
}

float Drivetrain::engineTorque(float rpm, float accel, bool nitro) const {
    const float drive = accel * curveTorque(rpm) * (nitro ? 1.0f + s_.nitro.torqueBoost : 1.0f);
    return drive - (1.0f - accel) * s_.engine.friction * std::max(rpm, 0.0f);
}

void Drivetrain::selectReverse() {
    gear_ = targetGear_ = 0;
    shiftTimer_ = 0.0f;
}

void Drivetrain::selectForward() {
    if (gear_ != 0)
        return;
    gear_ = targetGear_ = 1;
    shiftTimer_ = 0.0f;
}

void Drivetrain::shiftTo(int gear) {
    targetGear_ = gear;
    shiftTimer_ = s_.gearbox.shiftTime;
    sinceShift_ = 0.0f;
    if (shiftTimer_ <= 0.0f)
        gear_ = gear;
}

void Drivetrain::autoShift(float accel, float wheelRpm, float groundSpeed, bool nitro) {
    const auto& g = s_.gearbox;
    const int top = static_cast<int>(g.forwardRatios.size());
    if (gear_ < 1 || shifting() || sinceShift_ < kShiftSettle)
        return;
    // What the road speed alone would give the engine in a gear: spinning wheels rev the engine,
    // but the next gear must still pull at the car's real speed.
    auto roadRpm = [&](int gear) { return groundSpeed * ratioOf(gear) * kRadPerSecToRpm; };
    // Nitro holds the gear to the limiter: the boosted engine pulls hardest there, and a change
    // would only throw the push away for the shift time.
    const float upAt = nitro ? s_.engine.redlineRpm - 150.0f : g.upshiftRpm;
    if (engaged_ && wheelRpm >= upAt && gear_ < top && accel > 0.05f &&
        roadRpm(gear_ + 1) >= g.downshiftRpm + 200.0f) {
        shiftTo(gear_ + 1);
    } else if (gear_ > 1 && wheelRpm < g.downshiftRpm && roadRpm(gear_) < g.downshiftRpm) {
        // Only if the lower gear would not send the engine straight back up past the change point.
        if (std::max(wheelRpm, roadRpm(gear_)) * ratioOf(gear_ - 1) / ratioOf(gear_) <
            g.upshiftRpm - 300.0f) {
            shiftTo(gear_ - 1);
        }
    }
}

Drivetrain::Torque Drivetrain::step(float dt, float accel, bool nitro, bool held, float leftSpeed,
                                    float rightSpeed, float wheelInertia, float groundSpeed) {
    const auto& e = s_.engine;
    accel = std::clamp(accel, 0.0f, 1.0f);
    float fuel = accel;
    if (cutTimer_ > 0.0f) {
        cutTimer_ -= dt;
        fuel = 0.0f;
    }
    sinceShift_ += dt;
    if (shiftTimer_ > 0.0f) {
        shiftTimer_ -= dt;
        if (shiftTimer_ <= 0.0f) {
            shiftTimer_ = 0.0f;
            gear_ = targetGear_;
        }
    }

    float crank = 0.0f;
    const float ratio = totalRatio();
    const float wheelRpm = 0.5f * (leftSpeed + rightSpeed) * ratio * kRadPerSecToRpm;
    const float slipRpm = e.idleRpm + fuel * (e.launchRpm - e.idleRpm);
    if (held || shifting()) {
        // Clutch out: the engine spins up or down on its own inertia. A change cuts the fuel, so
        // that the engine falls toward the next gear's speed instead of flaring to the limiter.
        engaged_ = false;
        const float t = engineTorque(rpm_, held ? fuel : 0.0f, false);
        rpm_ += t / e.inertia * dt * kRadPerSecToRpm;
    } else if (fuel > 0.0f && wheelRpm < slipRpm) {
        // Pulling away: the clutch slips and holds the engine near the launch speed.
        engaged_ = false;
        rpm_ = std::max(wheelRpm, rpm_ + (slipRpm - rpm_) * std::min(1.0f, 10.0f * dt));
        crank = engineTorque(rpm_, fuel, nitro);
    } else if (wheelRpm < e.idleRpm) {
        // Rolling slower than idle off the throttle: declutched, so the engine neither stalls nor brakes.
        engaged_ = false;
        rpm_ += (e.idleRpm - rpm_) * std::min(1.0f, 5.0f * dt);
    } else {
        engaged_ = true;
        rpm_ = wheelRpm;
        crank = engineTorque(rpm_, fuel, nitro);
    }
    rpm_ = std::clamp(rpm_, e.idleRpm, e.redlineRpm + 1500.0f);
    if (rpm_ >= e.redlineRpm && cutTimer_ <= 0.0f)
        cutTimer_ = std::max(e.limiterCut, dt);
    if (!held)
        autoShift(accel, wheelRpm, groundSpeed, nitro);

    const float total = crank * ratio * s_.gearbox.efficiency;
    // Clutch-type limited slip: the pack passes torque from the faster wheel to the slower, up to
    // its capacity, as much as would bring both to one speed within this sub-step.
    const float capacity = s_.differential.preload + s_.differential.lockRatio * std::abs(total);
    const float evening = (leftSpeed - rightSpeed) * wheelInertia / (2.0f * dt);
    const float transfer = std::clamp(evening, -capacity, capacity);
    return {0.5f * total - transfer, 0.5f * total + transfer};
}

}  // namespace sw
