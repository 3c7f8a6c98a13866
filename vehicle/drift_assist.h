#pragma once

namespace sw {

// Helps a driver hold the drift angle they chose. Once the tail is out under power, the steering input stops
// turning the wheels directly and picks the angle instead: into the slide for a wider one, centred
// for a steady one, against it to straighten up. The assist then counter-steers the front wheels
// and trims the throttle to hold that angle, as a practised driver would with their hands and foot.
class DriftAssist {
  public:
    struct Settings {
        float engageAngle = 9.0f;     ///< degrees of body slip where a slide is taken as a drift, 1 … 45
        float releaseAngle = 4.0f;    ///< degrees of body slip where the drift is over, 0 … engageAngle
        float minSpeed = 25.0f;       ///< km/h below which it leaves the car alone, 0 … 200
        float minPedal = 0.1f;        ///< throttle below which it leaves the car alone, 0 … 1
        float holdAngle = 26.0f;      ///< degrees held with the steering centred, 0 … widestAngle
        float widestAngle = 40.0f;    ///< degrees held with full steering into the slide, 5 … 80
        float angleGain = 0.6f;       ///< wheel rad per rad of slip off the chosen angle, 0 … 10
        float settleGain = 0.3f;      ///< wheel rad per rad·s of slip off the chosen angle summed, 0 … 10
        float rateGain = 0.16f;       ///< wheel rad per rad/s the slip is changing at, 0 … 5
        float maxCorrection = 30.0f;  ///< degrees the assist may turn the wheels by, 0 … 80
        float throttleGain = 2.5f;    ///< throttle per rad of slip past the chosen angle, 0 … 20
        float minThrottle = 0.25f;    ///< share of the pedal always kept, 0 … 1
    };

    struct In {
        float slip = 0.0f;      ///< rad, + the nose points right of the travel
        float slipRate = 0.0f;  ///< rad/s
        float speedKmh = 0.0f;
        float steer = 0.0f;     ///< −1 … 1 as the driver asks, + right
        float throttle = 0.0f;  ///< −1 … 1 as the driver asks
        bool handbrake = false;
    };

    struct Out {
        float steer = 0.0f;       ///< −1 … 1 handed to the steering
        float wheelAngle = 0.0f;  ///< rad added at the front wheels, + right
        float throttle = 0.0f;    ///< −1 … 1
    };

    Settings settings;

    /// One step of `dt` seconds.
    Out step(const In& in, float dt);
    /// Holding a drift: the steering picks the angle.
    [[nodiscard]] bool engaged() const { return side_ != 0.0f; }
    /// Degrees of slip aimed at in the last step (0 when not engaged).
    [[nodiscard]] float targetAngle() const { return target_; }
    void reset() {
        side_ = 0.0f;
        target_ = 0.0f;
        settle_ = 0.0f;
    }

  private:
    float side_ = 0.0f;    ///< +1 drifting right, −1 left, 0 not drifting
    float target_ = 0.0f;  ///< degrees
    float settle_ = 0.0f;  ///< rad·s, the slip off the chosen angle summed over this drift
};

}  // namespace sw
