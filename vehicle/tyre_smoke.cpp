/*
 * Runs one tyre's smoke from sliding through a linear fade to nothing, reporting the end once. A
 * slide that resumes during the fade cancels it unreported.
 */
#include "vehicle/tyre_smoke.h"

#include <algorithm>

namespace sw {

bool TyreSmoke::step(bool sliding, float intensity, float fadeTime, float dt) {
    if (sliding) {
        sliding_ = true;
        fade_ = 0.0f;
        intensity_ = std::clamp(intensity, 0.0f, 1.0f);
        return false;
    }
    if (sliding_) {
        sliding_ = false;
        fadeTime_ = std::max(fadeTime, 0.0f);
        fade_ = fadeTime_;
        fadeFrom_ = intensity_;
        if (fade_ <= 0.0f) {
            intensity_ = 0.0f;
            return true;
        }
    }
    if (fade_ <= 0.0f)
        return false;
    fade_ -= dt;
    // The tolerance keeps rounding left by repeated subtraction from delaying the end by a step.
    if (fade_ <= 1e-6f) {
        fade_ = 0.0f;
        intensity_ = 0.0f;
        return true;
    }
    intensity_ = fadeFrom_ * fade_ / fadeTime_;
    return false;
}

}  // namespace sw
