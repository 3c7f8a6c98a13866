#pragma once

#include <array>

#include "vehicle/tyre_smoke.h"

namespace sw {

class RaceLink;

// Counts drift into the race's shared state, once per physics step, and times each tyre's smoke.
//
// A wheel on the ground slides, with the car moving, when it is a rear wheel whose sideways slide
// passes the slide threshold, or a rear wheel while the handbrake is on, or any wheel while the
// throttle is below 0. For each sliding wheel: above 20 km/h with a sideways slide over 0.1 it
// adds 1 to the counter while the gate is open; otherwise it zeroes the counter and closes the
// gate. When a wheel stops sliding, the counter is zeroed and the gate closed once its smoke has
// faded. Every wheel on the ground clears the race's penalty flag.
class DriftCounter {
  public:
    static constexpr int kWheels = 4;
    static constexpr float kMinSpeedKmh = 20.0f;    ///< counting needs more than this
    static constexpr float kMinSlide = 0.1f;        ///< and a sideways slide of more than this
    static constexpr float kMovingSpeedKmh = 0.5f;  ///< below this the car stands still

    struct Wheel {
        bool grounded = false;
        bool rear = false;
        float sidewaysSlide = 0.0f;  ///< −1 … 1
        float smoke = 0.0f;          ///< how hard it slides for the smoke, 0 … 1
    };

    struct Step {
        std::array<Wheel, kWheels> wheels;
        float speedKmh = 0.0f;
        float throttle = 0.0f;  ///< −1 … 1
        bool handbrake = false;
    };

    /// slideThreshold: |sideways slide| that makes a rear wheel slide; fadeTime: s of smoke fade.
    void step(const Step& s, RaceLink* race, float slideThreshold, float fadeTime, float dt);

    [[nodiscard]] const TyreSmoke& smoke(int wheel) const { return smoke_[static_cast<std::size_t>(wheel)]; }
    [[nodiscard]] bool sliding(int wheel) const { return sliding_[static_cast<std::size_t>(wheel)]; }

  private:
    std::array<TyreSmoke, kWheels> smoke_;
    std::array<bool, kWheels> sliding_{};
};

}  // namespace sw
