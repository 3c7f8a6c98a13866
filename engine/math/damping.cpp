#include "engine/math/damping.h"

#include <algorithm>
#include <cassert>

#include "engine/math/angle.h"

namespace sw::math {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    assert(maxSpeed >= 0.0f && "smoothDamp needs a non-negative speed limit");
    if (deltaTime <= 0.0f) {
        return current;
    }
    smoothTime = std::max(0.0001f, smoothTime);
    maxSpeed = std::max(0.0f, maxSpeed);

    // Exact solution of the critically damped spring, with exp(−x) replaced by a cheap rational fit
    // that stays accurate for the step sizes a frame produces.
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    const float maxChange = maxSpeed * smoothTime;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    // With the lag capped, the spring chases a stand-in target that is maxChange away.
    const float chased = current - change;

    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = chased + (change + temp) * decay;

    // Speed carried in from earlier frames (or a long frame, where the fit is coarse) can take the
    // value past a target it was approaching; stop on the target rather than swing back from beyond.
    const bool overshot = (target > current && output > target) || (target < current && output < target);
    if (overshot) {
        output = target;
        velocity = 0.0f;
    }
    return output;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float deltaTime,
                      float maxSpeed) {
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, deltaTime,
                      maxSpeed);
}

}  // namespace sw::math
