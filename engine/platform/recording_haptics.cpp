/*
 * Keeps each pulse as given, in call order, strength unclamped.
 */
#include "engine/platform/recording_haptics.h"

namespace sw {

void RecordingHaptics::vibrate(float strength, float seconds) {
    pulses_.push_back({strength, seconds});
}

}  // namespace sw
