/*
 * Adds a dying wobble to the camera's position: shake raises a strength, and lateUpdate turns it
 * into an offset and then drains it by unscaled time, so slowed game time does not stretch a jolt.
 */
#include "game/cameras/camera_shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"

namespace game {

void CameraShake::shake(float strength) {
    strength_ = std::max(strength_, std::clamp(strength, 0.0f, 1.0f));
}

void CameraShake::lateUpdate() {
    const float dt = engine().time().unscaledDeltaTime();
    if (strength_ <= 0.0f) {
        offset_ = glm::vec3(0.0f);
        return;
    }
    phase_ += settings.frequency * dt;
    // Three unrelated wobbles so the jolt has no fixed direction.
    const float a = settings.amplitude * strength_;
    offset_ = a * glm::vec3(std::sin(6.28f * phase_), 0.6f * std::sin(6.28f * 1.37f * phase_ + 1.0f),
                            0.4f * std::sin(6.28f * 0.71f * phase_ + 2.0f));
    transform().setPosition(transform().position() + offset_);
    // The drain is linear: with a duration of 0.3 s, a frame of 0.03 s takes off 0.1. The 0.05
    // floor keeps a zero duration from dividing by zero.
    strength_ = std::max(0.0f, strength_ - dt / std::max(settings.duration, 0.05f));
}

void CameraShake::describe(sw::Fields& f) const {
    f.add("strength", strength_);
}

}  // namespace game
