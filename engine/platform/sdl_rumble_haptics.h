#pragma once

#include "engine/platform/haptics.h"

namespace sw {

// Vibration through SDL: the rumble of every game controller that the platform has opened.
// Without one (or without SDL's controller subsystem) it does nothing.
class SdlRumbleHaptics : public Haptics {
  public:
    void vibrate(float strength, float seconds) override;
};

}  // namespace sw
