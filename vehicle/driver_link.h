#pragma once

namespace sw {

// The vehicle's driver as the controller sees it: the throttle, steering and brake it drives
// with while it is in AI mode. The game's driver and lap timer implements it.
class DriverLink {
  public:
    virtual ~DriverLink() = default;
    [[nodiscard]] virtual float aiAccel() const = 0;  ///< −1 … 1; below 0 brakes
    [[nodiscard]] virtual float aiSteer() const = 0;  ///< −1 … 1 (larger values are clamped); + is right
    [[nodiscard]] virtual bool aiBrake() const = 0;   ///< the handbrake
};

}  // namespace sw
