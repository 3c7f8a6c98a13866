#pragma once

#include <vector>

#include "engine/platform/haptics.h"

namespace sw {

// Haptics that only write down what was asked of them: for headless runs and tests.
class RecordingHaptics : public Haptics {
  public:
    struct Pulse {
        float strength = 0.0f;
        float seconds = 0.0f;
    };

    void vibrate(float strength, float seconds) override;
    [[nodiscard]] const std::vector<Pulse>& pulses() const { return pulses_; }
    void clear() { pulses_.clear(); }

  private:
    std::vector<Pulse> pulses_;
};

}  // namespace sw
