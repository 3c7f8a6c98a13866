#pragma once

namespace sw {

// The handset's vibration motor; on a desktop, a game controller's rumble.
class Haptics {
  public:
    virtual ~Haptics() = default;
    /// strength 0 … 1, for the given seconds; does nothing where there is no motor.
    virtual void vibrate(float strength, float seconds) = 0;
};

}  // namespace sw
