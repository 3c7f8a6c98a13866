#include "engine/math/rotation.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>

#include "engine/math/angle.h"
#include "engine/math/scalar.h"

namespace sw::math {
namespace {

constexpr glm::vec3 kRight(1.0f, 0.0f, 0.0f);
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Below this length a direction is treated as having none.
constexpr float kTinyLength = 1e-6f;

}  // namespace

float dot(const glm::quat& a, const glm::quat& b) {
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

glm::quat angleAxis(float degrees, const glm::vec3& axis) {
    const float length = glm::length(axis);
    if (length < kTinyLength) {
        return glm::identity<glm::quat>();
    }
    return glm::angleAxis(glm::radians(degrees), axis / length);
}

glm::quat nlerp(const glm::quat& a, glm::quat b, float t) {
    t = clamp01(t);
    if (dot(a, b) < 0.0f) {
        b = -b;
    }
    return glm::normalize(a * (1.0f - t) + b * t);
}

glm::quat slerp(const glm::quat& a, glm::quat b, float t) {
    t = clamp01(t);
    float cosine = dot(a, b);
    if (cosine < 0.0f) {
        b = -b;
        cosine = -cosine;
    }
    // Nearly equal rotations: sin(θ) vanishes and the weights lose precision, while the chord is as
    // good as the arc.
    if (cosine > 0.9995f) {
        return glm::normalize(a * (1.0f - t) + b * t);
    }
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    const float weightA = std::sin((1.0f - t) * theta) / sine;
    const float weightB = std::sin(t * theta) / sine;
    return glm::normalize(a * weightA + b * weightB);
}

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    const float fromLength = glm::length(from);
    const float toLength = glm::length(to);
    if (fromLength < kTinyLength || toLength < kTinyLength) {
        return glm::identity<glm::quat>();
    }
    const glm::vec3 f = from / fromLength;
    const glm::vec3 t = to / toLength;
    const float cosine = glm::dot(f, t);
    if (cosine < -0.999999f) {
        // Opposite directions: any axis across them will do. Prefer one that turns +Z about +Y, so
        // that facing backwards keeps the up axis up.
        glm::vec3 axis = glm::cross(f, kRight);
        if (glm::length(axis) < 1e-3f) {
            axis = glm::cross(f, kUp);
        }
        return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
    }
    // Half-way quaternion: (1 + cos θ, sin θ·axis) normalised has half the angle of the turn.
    const glm::vec3 axis = glm::cross(f, t);
    return glm::normalize(glm::quat(1.0f + cosine, axis.x, axis.y, axis.z));
}

glm::quat lookRotation(const glm::vec3& forwardDirection, const glm::vec3& upHint) {
    const float forwardLength = glm::length(forwardDirection);
    if (forwardLength < kTinyLength) {
        return glm::identity<glm::quat>();
    }
    const glm::vec3 z = forwardDirection / forwardLength;
    const float upLength = glm::length(upHint);
    const glm::vec3 side = upLength < kTinyLength ? glm::vec3(0.0f) : glm::cross(upHint / upLength, z);
    const float sideLength = glm::length(side);
    if (sideLength < 1e-5f) {
        return fromToRotation(kForward, z);
    }
    const glm::vec3 x = side / sideLength;
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float angle(const glm::quat& a, const glm::quat& b) {
    const glm::quat difference = glm::conjugate(a) * b;
    const float sine = glm::length(glm::vec3(difference.x, difference.y, difference.z));
    // The absolute w folds q and −q (the same rotation) onto the short way round.
    return glm::degrees(2.0f * std::atan2(sine, std::abs(difference.w)));
}

glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
    assert(maxDegrees >= 0.0f && "rotateTowards needs a non-negative step");
    maxDegrees = std::max(maxDegrees, 0.0f);
    const float total = angle(from, to);
    if (total <= maxDegrees) {
        return to;
    }
    return slerp(from, to, maxDegrees / total);
}

glm::quat fromEuler(const glm::vec3& degrees) {
    const glm::quat pitch = glm::angleAxis(glm::radians(degrees.x), kRight);
    const glm::quat yaw = glm::angleAxis(glm::radians(degrees.y), kUp);
    const glm::quat roll = glm::angleAxis(glm::radians(degrees.z), kForward);
    // The right-most factor acts on a vector first.
    return yaw * pitch * roll;
}

glm::vec3 toEuler(const glm::quat& rotation) {
    // With R = yaw·pitch·roll (glm matrices are indexed [column][row]):
    //   R·Z = (cos p·sin y, −sin p, cos p·cos y)
    //   row 1 of R·X and R·Y = (sin r·cos p, cos r·cos p)
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    const float cosPitch = std::sqrt(m[0].y * m[0].y + m[1].y * m[1].y);
    const float pitch = std::atan2(-m[2].y, cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (cosPitch > 1e-4f) {
        yaw = std::atan2(m[2].x, m[2].z);
        roll = std::atan2(m[0].y, m[1].y);
    } else {
        // Straight up or down, R·X = (cos(y ∓ r), 0, −sin(y ∓ r)): only the combined turn is known.
        yaw = std::atan2(-m[0].z, m[0].x);
    }
    return {wrapAngle(glm::degrees(pitch)), wrapAngle(glm::degrees(yaw)), wrapAngle(glm::degrees(roll))};
}

glm::vec3 forward(const glm::quat& rotation) {
    return rotation * kForward;
}

glm::vec3 right(const glm::quat& rotation) {
    return rotation * kRight;
}

glm::vec3 up(const glm::quat& rotation) {
    return rotation * kUp;
}

}  // namespace sw::math
