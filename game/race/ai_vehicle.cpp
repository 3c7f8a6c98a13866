#include "game/race/ai_vehicle.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/ai_node.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "game/state/scene_names.h"
#include "vehicle/vehicle_controller.h"

namespace game {
namespace {

constexpr float kMaxSteerAngle = 65.0f;  ///< degrees
constexpr int kBackedUpNodesToPutBack = 5;
constexpr float kFinishTouchTime = 0.5f;  ///< s a touch of the line waits for the last node to count

AINode* nodeOf(sw::SceneObject* o) {
    return o ? o->get<AINode>() : nullptr;
}

}  // namespace

void AIVehicle::describe(sw::Fields& f) const {
    f.add("steerSpeed", steerSpeed);
    f.add("nextNodeDistance", nextNodeDistance);
    f.add("frontPoint", frontPoint);
    f.add("currentNode", currentNode);
    f.add("nextNode", nextNode);
    f.add("wrongNode", wrongNode);
    f.add("currentLap", currentLap);
    f.add("playerCurrentTime", playerCurrentTime);
    f.add("playerBestTime", playerBestTime);
    f.add("AIAccel", AIAccel);
    f.add("AISteer", AISteer);
    f.add("AIBrake", AIBrake);
}

void AIVehicle::start() {
    // Free drive has no clock, no finish, no warnings and no putting back.
    if (scene().name() == scenes::kFreeDrive)
        setEnabled(false);
    engine().store().writeInt(keys::Finish, 0);
    currentLap = 0;
    vehicle_ = object().get<sw::VehicleController>();
    currentNode = nextNode;
    lap_.start(nextNode);
}

void AIVehicle::onTriggerEnter(sw::SceneObject& other) {
    // The contact hands its event to the next drive step through the saved flag, but only after
    // a lap driven round the chain: a touch of the line from anywhere else is no finish. The nose
    // can reach the line in the step it passes the last node, so a touch is kept for a moment.
    if (other.tag() != "Finish")
        return;
    finishTouched_ = &other;
    finishTouchTime_ = kFinishTouchTime;
    checkFinish();
}

void AIVehicle::checkFinish() {
    if (finishTouched_ == nullptr)
        return;
    if (lap_.lapDriven(finishTouched_->transform().position())) {
        engine().store().writeInt(keys::Finish, 1);
        finishTouched_ = nullptr;
    }
}

void AIVehicle::update() {
    if (GameUI::manage != nullptr && GameUI::manage->gameStarted)
        playerCurrentTime += engine().time().deltaTime();
    driveStep();
}

void AIVehicle::driveStep() {
    GameUI* race = GameUI::manage;
    checkFinish();
    finishTouchTime_ -= engine().time().deltaTime();
    if (finishTouchTime_ <= 0.0f)
        finishTouched_ = nullptr;
    if (engine().store().readInt(keys::Finish) == 1) {
        const std::int32_t old = currentLap;
        currentLap = old + 1;
        if (old == 0 && race != nullptr)
            race->gameFinished = true;
        // Only the lap's own frame sets the best time: the flag stays up, and every later frame
        // would otherwise put one frame's time there.
        if (old == 0 && (playerBestTime == 0.0f || playerBestTime > playerCurrentTime))
            playerBestTime = playerCurrentTime;
        playerCurrentTime = 0.0f;
    }
    if (currentNode == nullptr || nextNode == nullptr || frontPoint == nullptr)
        return;

    const glm::vec3 front = frontPoint->transform().position();
    carPreviousNodes_ = std::clamp(carPreviousNodes_, 0, 6);

    // Facing more than 120 degrees away from the road's direction at the next node.
    const float d =
        std::fabs(sw::math::dot(nextNode->transform().rotation(), frontPoint->transform().rotation()));
    const bool finished = race != nullptr && race->gameFinished;
    if (race != nullptr)
        race->carWrongWay = d < 0.5f && !finished;

    sw::SceneObject* headingFor = nextNode;
    if (vehicle_ == nullptr || vehicle_->mode == sw::VehicleMode::Player) {
        followChainAsPlayer(front);
    } else {
        followChainAsDriver(front);
    }
    // Strayed too far from the node it was heading for.
    if (glm::distance(front, headingFor->transform().position()) > 5.0f * nextNodeDistance)
        putBackOnTrack();

    if (race != nullptr)
        race->carBrakeWarning = false;
    if (AINode* n = nodeOf(currentNode)) {
        const float speed = vehicle_ ? vehicle_->speedKmh() : 0.0f;
        if (brakeWarning(AISteer, speed, n->nodeSetting.brakeing)) {
            AIAccel = -std::fabs(AISteer);
            if (race != nullptr)
                race->carBrakeWarning = true;
        } else {
            AIAccel = 0.2f;
        }
        if (goNextNode_) {
            nextNode = n->nextNode;
            goNextNode_ = false;
        }
    }
    steer();
}

void AIVehicle::followChainAsPlayer(const glm::vec3& front) {
    const sw::Transform& next = nextNode->transform();
    const sw::Transform& current = currentNode->transform();
    if (glm::dot(next.forward(), next.position() - front) < 0.0f) {
        // Past the next node's plane.
        carPreviousNodes_ -= 1;
        lap_.passed(nextNode, front);
        currentNode = nextNode;
        if (AINode* respawn = nodeOf(wrongNode); respawn != nullptr && respawn->nextNode == nextNode) {
            wrongNode = nextNode;
        }
        goNextNode_ = true;
    } else if (glm::dot(current.forward(), current.position() - front) > 0.0f) {
        // Behind the current node's plane: backing up.
        AINode* n = nodeOf(currentNode);
        if (n != nullptr && n->previousNode != nullptr && n->previousNode != currentNode) {
            carPreviousNodes_ += 1;
            currentNode = n->previousNode;
            if (carPreviousNodes_ == kBackedUpNodesToPutBack)
                putBackOnTrack();
            goNextNode_ = true;
        }
    }
}

void AIVehicle::followChainAsDriver(const glm::vec3& front) {
    if (glm::distance(front, nextNode->transform().position()) < nextNodeDistance &&
        nextNode != currentNode) {
        currentNode = nextNode;
        wrongNode = nextNode;
        goNextNode_ = true;
    }
}

void AIVehicle::steer() {
    if (nextNode == nullptr)
        return;
    const glm::vec3 p = transform().inverseTransformPoint(nextNode->transform().position());
    targetAngle_ = std::clamp(std::atan2(p.x, p.z) * 57.29578f, -kMaxSteerAngle, kMaxSteerAngle);
    AISteer = sw::math::smoothStep(AISteer, targetAngle_ / 60.0f, steerSpeed / 3.0f);
}

void AIVehicle::putBackOnTrack() {
    carPreviousNodes_ = 0;
    // No respawn node yet (every race starts without one): the node the vehicle is at will do.
    sw::SceneObject* respawn = wrongNode != nullptr ? wrongNode : currentNode;
    if (respawn == nullptr)
        return;
    const glm::quat rotation = respawn->transform().rotation();
    const glm::vec3 position = respawn->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f);
    sw::RigidBody* body = vehicle_ ? vehicle_->body() : object().get<sw::RigidBody>();
    if (body != nullptr) {
        body->sleep();
        body->place(position, rotation);
    } else {
        transform().setRotation(rotation);
        transform().setPosition(position);
    }
    currentNode = respawn;
}

}  // namespace game
