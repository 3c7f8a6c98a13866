#include "engine/math/angle.h"

#include <algorithm>
#include <cassert>

#include "engine/math/scalar.h"

namespace sw::math {

float wrapAngle(float degrees) {
    const float wrapped = repeat(degrees, 360.0f);
    // repeat may return the length itself when rounding lands there; 360 is the same direction as 0.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

float deltaAngle(float current, float target) {
    float delta = repeat(target - current, 360.0f);
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float clampAngle(float angle, float min, float max) {
    assert(min <= max && "clampAngle needs min <= max");
    if (angle < -360.0f) {
        angle += 360.0f;
    }
    if (angle > 360.0f) {
        angle -= 360.0f;
    }
    return std::clamp(angle, min, std::max(min, max));
}

}  // namespace sw::math
