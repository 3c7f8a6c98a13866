/*
 * Keeps a camera circling a target at a yaw, a pitch and a distance that input and idle time
 * change. prepare must run first, since it finds the target and seeds the distances and rotations
 * that later steps blend from. Each Move with orbiting on then updates the angles, blends the
 * camera's rotation toward them, lets the distance follow its wanted value, and derives the
 * position last, because that needs both results. The Arrange flag decides whether that position
 * is set at once or approached by a glide.
 */
#include "game/cameras/cam_rotation.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/runtime/engine.h"

namespace game {
namespace {

// The orbit's rates are written per step of this length.
constexpr float kStep = 0.02f;

// Result is 0 to 180 degrees, without the direction of the turn. Rounding can push the dot product
// of two unit vectors just past 1, where acos gives NaN, hence the clamp.
float unsignedAngle(const glm::vec3& a, const glm::vec3& b) {
    const float d = glm::dot(glm::normalize(a), glm::normalize(b));
    return glm::degrees(std::acos(std::clamp(d, -1.0f, 1.0f)));
}

}  // namespace

// With limits -3 and 25, 370 wraps to 10 and stays, while 800 wraps only to 440 and ends at 25.
float CamRotation::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f)
        angle += 360.0f;
    if (angle > 360.0f)
        angle -= 360.0f;
    return std::clamp(angle, min, max);
}

glm::quat CamRotation::orbitRotation() const {
    // Pitch about the side axis first, then yaw about the world's up axis, no roll.
    return sw::math::fromEuler({RoationMinMax.y, RoationMinMax.x, 0.0f});
}

void CamRotation::prepare(sw::SceneObject& camera) {
    sw::Transform& t = camera.transform();
    if (targetObject == nullptr) {
        targetObject = camera.scene().findWithTag("Player");
        if (targetObject == nullptr) {
            // Placed averageDistance ahead, so the first orbit position differs from the camera's
            // own place only by targetOffset.
            targetObject = camera.scene().create("Cam Target");
            targetObject->transform().setPosition(t.position() + t.forward() * averageDistance);
        }
    }
    currentDistance = desiredDistance = averageDistance;
    position = t.position();
    rotation = currentRotation = desiredRotation = t.rotation();
    if (useCurrentLoc) {
        RoationMinMax.x = unsignedAngle({1.0f, 0.0f, 0.0f}, t.right());
        RoationMinMax.y = unsignedAngle({0.0f, 1.0f, 0.0f}, t.up());
    }
    // The offset is subtracted, so its default y of -0.75 puts the orbit position 0.75 higher.
    position =
        targetObject->transform().position() - (sw::math::forward(rotation) * currentDistance + targetOffset);
}

void CamRotation::Move(sw::SceneObject& camera) {
    if (Enable) {
        rotatearound(camera);
    } else if (!Arrange) {
        // Glide back into place once orbiting is switched on again.
        Arrange = true;
    }
}

void CamRotation::rotatearound(sw::SceneObject& camera) {
    sw::Engine& engine = camera.scene().engine();
    const sw::Input& input = engine.input();
    const float smoothDt = engine.time().smoothDeltaTime();
    sw::Transform& t = camera.transform();
    // A finger on a control (a slider of the paint editor) does not also turn the view.
    const bool pointerFree = !input.pointerConsumed();
    const float mouseX = input.axis("Mouse X");
    const float mouseY = input.axis("Mouse Y");

    bool turnTowardOrbit = true;
    if (Arrange) {
        // The fly-to phase: the angles as they are, no input, no idle time.
    } else if (GetInput && pointerFree && input.mouseButton(2) && input.key(sw::Key::LeftAlt) &&
               input.key(sw::Key::LeftCtrl)) {
        // Scales with the distance: at 8 with zoomSpeed 40, a mouseY of 0.5 gives 8 * -0.05 =
        // -0.4, so 7.6 is wanted.
        desiredDistance +=
            std::abs(desiredDistance) * (mouseY * -kStep * static_cast<float>(zoomSpeed) * 0.125f);
        turnTowardOrbit = false;
    } else if (GetInput && pointerFree && input.mouseButton(0)) {
        // At a sensitivity of 200 one unit of mouse movement is 200 * 0.02 = 4 degrees. Yaw runs
        // on without limit; only pitch is held to YLimit.
        RoationMinMax.x += mouseX * sensivety.x * kStep;
        RoationMinMax.y = ClampAngle(RoationMinMax.y - mouseY * sensivety.y * kStep, YLimit.x, YLimit.y);
        desiredRotation = orbitRotation();
        currentRotation = t.rotation();
        rotation = sw::math::nlerp(currentRotation, desiredRotation, zoomDampening * kStep);
        t.setRotation(rotation);
        idleTimer = 0.0f;
        idleSmooth = 0.0f;
        // The drag has already turned the camera at its own rate; the blend below would turn it a
        // second time in this step.
        turnTowardOrbit = false;
    } else {
        idleTimer += kStep;
        // The ramp grows even with idleRotation off. From zero it takes roughly 790 steps to reach
        // 1, where an idleSpeed of 200 turns 0.2 degrees per step.
        if (idleTimer > idleWait) {
            // Slowly at first: each step adds half a percent of the ramp plus a little.
            idleSmooth = sw::math::clamp01(idleSmooth + (idleSmooth + kStep) * 0.005f);
            if (idleRotation)
                RoationMinMax.x += idleSmooth * idleSpeed * 0.001f;
        }
        // Angles that prepare took from the camera are not limited there, so this brings the pitch
        // into range without a drag.
        RoationMinMax.y = ClampAngle(RoationMinMax.y, YLimit.x, YLimit.y);
    }
    if (turnTowardOrbit) {
        desiredRotation = orbitRotation();
        currentRotation = t.rotation();
        rotation = sw::math::nlerp(currentRotation, desiredRotation, smoothDt);
        t.setRotation(rotation);
    }

    // Zoom, proportional to the distance wanted; the shown distance follows.
    if (GetInput && pointerFree)
        desiredDistance += input.axis("Mouse ScrollWheel") * -kStep * static_cast<float>(zoomSpeed) *
                           std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, DistanceMinMax.x, DistanceMinMax.y);
    // With the default dampening a tenth of the gap closes per step: from 8 toward 12 it goes 8.4,
    // then 8.76.
    currentDistance = sw::math::lerp(currentDistance, desiredDistance, zoomDampening * kStep);

    const glm::vec3 target = targetObject != nullptr ? targetObject->transform().position() : position;
    position = target - (sw::math::forward(rotation) * currentDistance + targetOffset);

    if (!Arrange) {
        t.setPosition(position);
        return;
    }
    const glm::vec3 here = t.position();
    // At a smoothed frame time of 0.02 this covers 8 percent of the gap; the cap at 1 stops long
    // frames from overshooting.
    t.setPosition(here + (position - here) * std::min(1.0f, 4.0f * smoothDt));
    const glm::vec3 gap = glm::abs(t.position() - position);
    // The next step sets the position outright, so a larger Optimizer ends the glide sooner but
    // leaves a bigger last hop.
    if (gap.x < Optimizer && gap.y < Optimizer && gap.z < Optimizer)
        Arrange = false;
}

void CamRotation::describe(sw::Fields& f) const {
    f.add("Enable", Enable);
    f.add("GetInput", GetInput);
    f.add("Optimizer", Optimizer);
    f.add("Arrange", Arrange);
    f.add("idleRotation", idleRotation);
    f.add("useCurrentLoc", useCurrentLoc);
    f.add("Frame", Frame);
    f.add("targetObject", targetObject);
    f.add("targetOffset", targetOffset);
    f.add("averageDistance", averageDistance);
    f.add("DistanceMinMax", DistanceMinMax);
    f.add("YLimit", YLimit);
    f.add("sensivety", sensivety);
    f.add("zoomSpeed", zoomSpeed);
    f.add("zoomDampening", zoomDampening);
    f.add("idleWait", idleWait);
    f.add("idleSpeed", idleSpeed);
    f.add("RoationMinMax", RoationMinMax);
    f.add("currentDistance", currentDistance);
    f.add("desiredDistance", desiredDistance);
    f.add("currentRotation", currentRotation);
    f.add("desiredRotation", desiredRotation);
    f.add("rotation", rotation);
    f.add("position", position);
    f.add("idleTimer", idleTimer);
    f.add("idleSmooth", idleSmooth);
}

}  // namespace game
