#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sw::math {

// Quaternion and Euler-angle helpers. Rotations are unit quaternions; angles are in degrees. Euler
// angles are (x pitch, y yaw, z roll), applied roll about Z first, then pitch about X, then yaw about
// Y. A positive yaw turns +Z toward +X; a positive pitch turns +Z toward −Y (nose down); a positive roll
// turns +X toward +Y.

[[nodiscard]] float dot(const glm::quat& a, const glm::quat& b);

// The rotation by degrees about axis (need not be unit length); identity for a zero axis.
[[nodiscard]] glm::quat angleAxis(float degrees, const glm::vec3& axis);

// Component-wise interpolation, normalised, taking the short way; t clamped to 0…1. Cheaper than
// slerp, with an uneven angular speed.
[[nodiscard]] glm::quat nlerp(const glm::quat& a, glm::quat b, float t);

// Spherical interpolation at an even angular speed, taking the short way; t clamped to 0…1.
[[nodiscard]] glm::quat slerp(const glm::quat& a, glm::quat b, float t);

// The rotation whose +Z axis points along forward and whose +Y axis is as close to up as possible.
// A zero forward gives the identity; a forward parallel to up gives the shortest turn of +Z onto
// forward.
[[nodiscard]] glm::quat lookRotation(const glm::vec3& forward,
                                     const glm::vec3& up = glm::vec3(0.0f, 1.0f, 0.0f));

// The shortest rotation that turns direction from onto direction to; identity if either has no length.
[[nodiscard]] glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

// The angle of the rotation that takes a to b, in degrees, 0…180.
[[nodiscard]] float angle(const glm::quat& a, const glm::quat& b);

// Turns from toward to by at most maxDegrees (≥ 0), never past it.
[[nodiscard]] glm::quat rotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

// Euler angles in degrees to a rotation, in the order described above.
[[nodiscard]] glm::quat fromEuler(const glm::vec3& degrees);

// A rotation to Euler angles in degrees, each in [0, 360) as editors show them; pitch comes out in
// [0, 90] or [270, 360). Looking straight up or down, yaw and roll turn about the same axis: the whole
// turn is then reported as yaw and roll is 0.
[[nodiscard]] glm::vec3 toEuler(const glm::quat& rotation);

// The rotated +Z, +X and +Y axes.
[[nodiscard]] glm::vec3 forward(const glm::quat& rotation);
[[nodiscard]] glm::vec3 right(const glm::quat& rotation);
[[nodiscard]] glm::vec3 up(const glm::quat& rotation);

}  // namespace sw::math
