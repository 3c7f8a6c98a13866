#include "engine/render/progressive_start.h"

#include <algorithm>

namespace sw::render {

void ProgressiveStart::begin() {
    phase_ = Phase::UiOnly;
    admitted_.clear();
    admittedOne_ = heldBack_ = false;
}

void ProgressiveStart::stop() {
    phase_ = Phase::Off;
    admitted_.clear();
}

bool ProgressiveStart::admit(const void* program, int state) {
    if (phase_ == Phase::Off || phase_ == Phase::Lifting)
        return true;
    if (phase_ == Phase::UiOnly) {
        heldBack_ = true;
        return false;
    }
    const std::pair<const void*, int> key{program, state};
    if (admitted_.count(key) != 0)
        return true;
    // The driver compiles a program's variant at its first draw, on this thread: the time since the
    // frame's first new program is what those took.
    const auto now = std::chrono::steady_clock::now();
    if (admittedOne_ &&
        std::chrono::duration<double, std::milli>(now - firstNew_).count() >= settings_.newProgramsMs) {
        heldBack_ = true;
        return false;
    }
    if (!admittedOne_)
        firstNew_ = now;
    admittedOne_ = true;
    admitted_.insert(key);
    return true;
}

float ProgressiveStart::veil() const {
    switch (phase_) {
        case Phase::Off:
            return 0.0f;
        case Phase::Lifting:
            return static_cast<float>(liftLeft_ + 1) /
                   static_cast<float>(std::max(1, settings_.fadeFrames) + 1);
        default:
            return 1.0f;
    }
}

void ProgressiveStart::endFrame() {
    switch (phase_) {
        case Phase::UiOnly:
            phase_ = Phase::Warming;
            break;
        case Phase::Warming:
            // A frame that drew its whole view: every program it needs is built.
            if (!heldBack_) {
                phase_ = Phase::Lifting;
                liftLeft_ = std::max(1, settings_.fadeFrames) - 1;
            }
            break;
        case Phase::Lifting:
            if (liftLeft_-- == 0)
                stop();
            break;
        case Phase::Off:
            break;
    }
    admittedOne_ = heldBack_ = false;
}

}  // namespace sw::render
