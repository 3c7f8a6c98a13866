#pragma once

namespace sw {

// Lets a spun car catch itself when the driver straightens the wheel and keeps the throttle down,
// as an arcade car does: slow and turning round, full power only spins the rear tyres, and a tyre
// spinning far past its grip has next to none sideways, so the car would go on turning circles.
// While the car is spun, the throttle is trimmed to hold the rear tyres near their peak slip and the
// turning is eased off; the tyres bite again and the car drives off the way its nose points. A donut
// the driver steers for is theirs: with the wheel turned it leaves the car alone. Above the speed
// where the drift assist takes over, a slide is a drift and is left alone too.
class SpinRecovery {
  public:
    struct Settings {
        float maxSpeed = 25.0f;     ///< km/h above which a slide is taken for a drift, not a spin, 0 … 200
        float centredSteer = 0.3f;  ///< |steer| below which the wheel counts as straightened, 0 … 1
        float minPedal = 0.1f;      ///< throttle below which it leaves the car alone, 0 … 1
        float spinYawRate = 60.0f;  ///< degrees/s of turning that counts as a spin, 1 … 1000
        float spinSlip = 45.0f;     ///< degrees between heading and travel that count as spun, 1 … 90
        float caughtYawRate =
            15.0f;  ///< degrees/s of turning below which the car has caught, 0 … spinYawRate
        float caughtSlip =
            10.0f;  ///< degrees off the heading, ahead or astern, that count as caught, 0 … spinSlip
        float settleTime = 0.4f;   ///< s the car must run caught before the throttle is handed back, 0 … 5
        float slipRatio = 0.12f;   ///< rear slip ratio held while catching, 0.01 … 1
        float yawDamping = 2.5f;   ///< 1/s of the turning taken off while catching, 0 … 20
        float gain = 4.0f;         ///< throttle share taken off per slip ratio past that, 0 … 100
        float minThrottle = 0.0f;  ///< share of the pedal always kept, 0 … 1
    };

    struct In {
        float speedKmh = 0.0f;
        float travelAngle = 0.0f;    ///< rad between heading and travel, −π … π; 0 when nearly still
        float yawRate = 0.0f;        ///< rad/s, + turning right
        float steer = 0.0f;          ///< −1 … 1 as the driver asks
        float throttle = 0.0f;       ///< −1 … 1 as the driver asks
        float rearSlipRatio = 0.0f;  ///< the driven tyres' slip ratio, + spinning faster than the road
        float dt = 0.0f;             ///< s since the last step
    };

    struct Out {
        float throttle = 0.0f;    ///< −1 … 1 to drive with
        float yawDamping = 0.0f;  ///< 1/s of the turning to take off now
    };

    Settings settings;

    Out step(const In& in);
    /// Catching a spin: the throttle is being trimmed, and the drift assist must keep out.
    [[nodiscard]] bool engaged() const { return engaged_; }
    void reset() {
        engaged_ = false;
        caught_ = 0.0f;
    }

  private:
    bool engaged_ = false;
    float caught_ = 0.0f;  ///< s the car has run caught while engaged
};

}  // namespace sw
