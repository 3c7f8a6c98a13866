/*
 * Places the race camera once a frame in lateUpdate, which first refreshes the state the views
 * share and then hands over to the one view that Switch selects. That state is the trackside post,
 * the target's distance from it and the flag that says whether the post is still waiting for the
 * target. Each view turns the camera onward from the rotation it finds, so a change of view swings
 * round instead of snapping. Without a target nothing is updated.
 */
#include "game/cameras/vehicle_camera.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/math/damping.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/physics/physics_world.h"
#include "engine/render/blur_effect.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/motion_blur.h"
#include "engine/runtime/engine.h"
#include "game/race/ai_control.h"
#include "game/race/ai_node.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "vehicle/vehicle_controller.h"

namespace game {

VehicleCamera* VehicleCamera::manage = nullptr;

void VehicleCamera::describe(sw::Fields& f) const {
    f.add("smooth", smooth);
    f.add("distance", distance);
    f.add("height", height);
    f.add("angle", angle);
    f.add("lineOfSightMask", lineOfSightMask);
    f.add("target", target);
    f.add("cameraSwitchView.count",
          static_cast<std::int32_t>(cameraSwitchView ? cameraSwitchView->size() : 0));
    f.add("farCameraView", farCameraView);
    f.add("farCameraPosition", farCameraPosition);
    f.add("velocity", velocity);
    f.add("Xsmooth", Xsmooth);
    f.add("farDistance", farDistance);
    f.add("zAngleAmount", zAngleAmount);
    f.add("currentDistance", currentDistance);
    f.add("Switch", Switch);
}

void VehicleCamera::awake() {
    manage = this;
    farCameraPosition = transform().position();
}

void VehicleCamera::onDestroy() {
    // Another camera may have woken since and taken over manage, so only this camera's own entry
    // is cleared.
    if (manage == this)
        manage = nullptr;
}

void VehicleCamera::start() {
    farCameraView = true;
    // Without an AIControl the post stays where the camera stood at wake-up.
    if (AIControl::manage != nullptr)
        farCameraPosition = tracksidePoint(AIControl::manage->firstAINode, 5.0f, 10.0f);
}

int VehicleCamera::switchViewCount() const {
    // Always the current vehicle's own count: the set-up hands the camera that same list.
    const sw::VehicleController* v = AIControl::CurrentVehicle;
    return v ? static_cast<int>(v->cameraView.switchViewPoints.size()) : 0;
}

void VehicleCamera::CameraSwitch() {
    // With 3 view points the index runs -1, 0, 1, 2, 3 and back to -1, where 3 equals the count
    // and so means trackside. With no points it alternates between -1 and 0, chase and trackside.
    Switch += 1;
    if (Switch > switchViewCount())
        Switch = -1;
}

sw::SceneObject* VehicleCamera::nearestNode(const glm::vec3& at) const {
    sw::SceneObject* best = nullptr;
    float bestDistance = 0.0f;
    for (AINode* n : scene().behavioursOf<AINode>()) {
        const float d = glm::distance(n->object().transform().position(), at);
        // The first node is taken outright, so bestDistance needs no large starting value.
        if (best == nullptr || d < bestDistance) {
            best = &n->object();
            bestDistance = d;
        }
    }
    return best;
}

glm::vec3 VehicleCamera::tracksidePoint(sw::SceneObject* from, float minUp, float maxUp) {
    sw::SceneObject* node = from;
    // The step limit also ends the walk on a closed circuit, where following nextNode would go
    // round for ever.
    for (int step = 0; step < 6 && node != nullptr; ++step) {
        AINode* n = node->get<AINode>();
        if (n == nullptr || n->nextNode == nullptr)
            break;  // a broken chain: stay at the last node reached
        node = n->nextNode;
    }
    // With no node to start from, the present post is returned and the camera keeps its place.
    if (node == nullptr)
        return farCameraPosition;
    sw::Engine& e = engine();
    const glm::vec3 offset(e.randomRange(-5.0f, 5.0f), e.randomRange(minUp, maxUp),
                           e.randomRange(-5.0f, 5.0f));
    return node->transform().position() + offset;
}

void VehicleCamera::setFieldOfView(float degrees) {
    if (auto* camera = object().get<sw::render::Camera>())
        camera->fieldOfView = degrees;
}

void VehicleCamera::setFlareStrength(float strength) {
    scene().forEachBehaviourOf<sw::render::Environment>(
        [strength](sw::render::Environment& env) { env.flareStrength = strength; });
}

void VehicleCamera::lateUpdate() {
    if (target == nullptr)
        return;
    const float dt = engine().time().deltaTime();
    const GameUI* race = GameUI::manage;

    // Set again every frame, so once the race is finished CameraSwitch cannot lead away from index
    // 4 for longer than until the next update.
    if (race != nullptr && race->gameFinished)
        Switch = 4;
    farDistance = glm::distance(farCameraPosition, target->transform().position());
    // The flag drops when the target comes within 100 m of the post, whichever view is showing,
    // and tracksideView picks a new post only once it has dropped and the target is over 120 m
    // away. The target thus has to come near a post and leave it again, and the 20 m between the
    // limits keeps posts from changing back and forth.
    if (farDistance < 100.0f && farCameraView)
        farCameraView = false;

    if (auto* blur = object().get<sw::render::BlurEffect>())
        blur->setEnabled(race != nullptr && race->gamePaused);
    if (auto* motion = object().get<sw::render::MotionBlur>()) {
        const sw::VehicleController* v = AIControl::CurrentVehicle;
        const bool busy = (v != nullptr && v->isShifting()) || (race != nullptr && race->driftAmount > 25);
        // Blur builds up at five times the rate at which it clears: in a 0.02 s frame it closes a
        // tenth of the gap to 0.5, but only a fiftieth of the gap to 0.
        motion->blurAmount = busy ? sw::math::lerp(motion->blurAmount, 0.5f, 5.0f * dt)
                                  : sw::math::lerp(motion->blurAmount, 0.0f, dt);
    }

    if (Switch == -1) {
        chaseView(dt);
    } else if (Switch < switchViewCount()) {
        fixedView(dt);
    } else {
        tracksideView(dt);
    }
}

void VehicleCamera::chaseView(float dt) {
    setFlareStrength(0.3f);
    const float speed = AIControl::CurrentVehicle ? AIControl::CurrentVehicle->speedKmh() : 0.0f;
    // The view widens with speed: 150 km/h gives 75 degrees, and from 300 km/h it stays at 90.
    setFieldOfView(std::clamp(speed / 10.0f + 60.0f, 60.0f, 90.0f));
    currentDistance = distance;

    const glm::vec3 mine = transform().eulerAngles();
    const glm::vec3 theirs = target->transform().eulerAngles();
    // smoothDampAngle keeps its running rate in velocity between frames. The yaw rate is used
    // again below to shift the camera sideways, so this call has to come before that.
    const float yaw = sw::math::smoothDampAngle(mine.y, theirs.y, velocity.y, smooth, dt);
    const float pitch = sw::math::smoothDampAngle(mine.x, theirs.x + angle, velocity.x, smooth, dt);
    // The rotation is set before the position because the offset from the pivot is taken along the
    // new view axis.
    transform().setEulerAngles({pitch, yaw, AccelerationAngle()});

    // A steady yaw rate of 60 degrees a second brings Xsmooth to 60, a sideways part of 0.2, which
    // is 1 m at a distance of 5.
    Xsmooth = sw::math::lerp(Xsmooth, velocity.y, 10.0f * dt);
    // Backwards along the view axis, bent toward the camera's right as the yaw swings.
    const glm::vec3 d = transform().rotation() * glm::vec3(Xsmooth / 300.0f, 0.0f, -1.0f);
    const glm::vec3 pivot = target->transform().position() + glm::vec3(0.0f, height, 0.0f);
    const float c = AdjustLineOfSight(pivot, d);
    transform().setPosition(pivot + d * c);
}

float VehicleCamera::AccelerationAngle() {
    const float dt = engine().time().deltaTime();
    zAngleAmount = std::clamp(zAngleAmount, -45.0f, 45.0f);
    // A tilt of 0.5 aims at a roll of -35 degrees. Each call moves the roll on by one step, so a
    // second call in the same frame would speed it up.
    zAngleAmount = sw::math::lerp(zAngleAmount, -70.0f * engine().input().acceleration().x, 2.0f * dt);
    return zAngleAmount;
}

float VehicleCamera::AdjustLineOfSight(const glm::vec3& pivot, const glm::vec3& direction) {
    // An empty mask turns the test off, and the length check keeps a direction of almost no length
    // away from normalize.
    if (lineOfSightMask == 0 || glm::dot(direction, direction) < 1e-12f)
        return currentDistance;
    sw::PhysicsWorld::RayQuery query;
    query.layers = lineOfSightMask;
    query.cache = &lineOfSightRays_;
    auto hit =
        sw::PhysicsWorld::of(scene()).rayCast(pivot, glm::normalize(direction), currentDistance, query);
    return hit ? hit->distance : currentDistance;
}

void VehicleCamera::fixedView(float dt) {
    setFlareStrength(0.3f);
    setFieldOfView(60.0f);
    // lateUpdate checks the index against the current vehicle's list; here it is checked against
    // the list this camera holds, which is null until it is set.
    if (cameraSwitchView == nullptr || Switch >= static_cast<int>(cameraSwitchView->size()))
        return;
    const sw::SceneObject* point = (*cameraSwitchView)[static_cast<std::size_t>(Switch)];
    // The position is copied outright so that the camera keeps up with the moving vehicle, while
    // the rotation is eased.
    transform().setPosition(point->transform().position());
    transform().setRotation(
        sw::math::nlerp(transform().rotation(), point->transform().rotation(), 5.0f * dt));
}

void VehicleCamera::tracksideView(float dt) {
    if (farDistance > 120.0f && !farCameraView) {
        sw::SceneObject* from = nullptr;
        // A driver on the current vehicle already knows its next node; failing that, the node
        // closest to the target serves. The walk in tracksidePoint then carries the post further
        // along the track.
        if (AIControl::CurrentVehicle != nullptr) {
            if (auto* driver = AIControl::CurrentVehicle->object().get<AIVehicle>())
                from = driver->nextNode;
        }
        if (from == nullptr)
            from = nearestNode(target->transform().position());
        farCameraPosition = tracksidePoint(from, 10.0f, 15.0f);
        farCameraView = true;
    }
    setFlareStrength(0.0f);
    // The lens narrows with distance to keep the target large: 40 m gives 30 degrees, and from 80
    // m on it stays at 10.
    setFieldOfView(std::clamp(50.0f - 0.5f * farDistance, 10.0f, 120.0f));
    const glm::quat look = sw::math::lookRotation(target->transform().position() - transform().position());
    transform().setPosition(farCameraPosition);
    transform().setRotation(sw::math::slerp(transform().rotation(), look, 15.0f * dt));
}

}  // namespace game
