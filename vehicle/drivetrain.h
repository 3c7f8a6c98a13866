#pragma once

#include "vehicle/vehicle_settings.h"

namespace sw {

// Engine, clutch, automatic gearbox and limited-slip differential of a rear-wheel-drive car.
// It turns the throttle and the speeds of the two driven wheels into drive torque on each,
// within one wheel sub-step.
class Drivetrain {
  public:
    struct Torque {
        float left = 0.0f;   ///< N·m on the rear left wheel
        float right = 0.0f;  ///< N·m on the rear right wheel
    };

    explicit Drivetrain(const VehicleSettings& settings);

    /// accel: throttle 0 … 1; held: the clutch stays open (waiting at the line, the engine revs
    /// freely); wheel speeds in rad/s, + rolling forward; wheelInertia: kg·m² of each driven
    /// wheel including reflectedInertia(); groundSpeed: rad/s the driven wheels would turn at
    /// rolling at the car's speed.
    Torque step(float dt, float accel, bool nitro, bool held, float leftSpeed, float rightSpeed,
                float wheelInertia, float groundSpeed);

    void selectReverse();
    void selectForward();

    [[nodiscard]] int gear() const { return gear_; }  ///< 0 reverse, 1 … forward gears
    [[nodiscard]] bool reversing() const { return gear_ == 0; }
    [[nodiscard]] float rpm() const { return rpm_; }
    [[nodiscard]] bool shifting() const { return shiftTimer_ > 0.0f; }
    [[nodiscard]] bool clutchEngaged() const { return engaged_; }
    /// kg·m² the engine adds to each driven wheel while the clutch is in.
    [[nodiscard]] float reflectedInertia() const;
    /// Crank torque (N·m) at an engine speed and throttle; negative is engine braking.
    [[nodiscard]] float engineTorque(float rpm, float accel, bool nitro) const;
    /// Full-throttle torque from the curve (flat past its ends).
    [[nodiscard]] float curveTorque(float rpm) const;
    /// Engine turns per wheel turn in the current gear; negative in reverse.
    [[nodiscard]] float totalRatio() const { return ratioOf(gear_); }

  private:
    [[nodiscard]] float ratioOf(int gear) const;
    void shiftTo(int gear);
    void autoShift(float accel, float wheelRpm, float groundSpeed, bool nitro);

    const VehicleSettings& s_;
    int gear_ = 1;
    int targetGear_ = 1;
    float shiftTimer_ = 0.0f;
    float sinceShift_ = 10.0f;
    float rpm_;
    float cutTimer_ = 0.0f;
    bool engaged_ = false;
};

}  // namespace sw
