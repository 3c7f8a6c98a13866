/*
 * Drives a car's physics body from a player, an autopilot or an AI driver. awake() fits the rigid
 * body to the tuning, builds the simulation on it and registers that simulation with the physics
 * world; until then the per-step and per-frame work returns early. fixedUpdate() narrows the input
 * sources down to one set of controls and passes it through the driver aids before the simulation
 * gets it. The collision callback records the wall that was touched and gives feedback, and later
 * steps act on that record in scrape(). update() reads the wheel state back for display.
 */
#include "vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/haptics.h"
#include "engine/runtime/engine.h"
#include "vehicle/driver_link.h"
#include "vehicle/race_link.h"

namespace sw {
namespace {

/// km/h below which a car on its roof or with no wheel down counts as stuck.
constexpr float kStuckSpeedKmh = 3.0f;
/// Cosine of the tilt from upright past which the car is on its side or roof.
constexpr float kUprightCosine = 0.3f;
/// s between two collision pulses, so that scraping along a wall is not one long buzz.
constexpr float kVibrationGap = 0.5f;
/// A contact whose normal is flatter than this (its up part) is a wall, not the ground.
constexpr float kWallNormalY = 0.6f;
/// m beyond the contact that the scrape probe reaches, so a side still sliding along is found.
constexpr float kScrapeMargin = 0.35f;

// Replaces NaN and both infinities with the fallback. It has to run before std::clamp, which would
// let a NaN through.
float finite(float v, float fallback = 0.0f) {
    return std::isfinite(v) ? v : fallback;
}

// Inertia of a solid box about its own axes, then scaled per axis. For 1080 kg and a size of 1.7 ×
// 0.7 × 3.9 m, k is 90 and the result before scaling is about (1413, 1629, 304): rolling about the
// long z axis is by far the easiest.
glm::vec3 boxInertia(const VehicleSettings::Body& b) {
    const glm::vec3 s = b.size;
    const float k = b.mass / 12.0f;
    return glm::vec3(k * (s.y * s.y + s.z * s.z), k * (s.x * s.x + s.z * s.z), k * (s.x * s.x + s.y * s.y)) *
           b.inertiaScale;
}

}  // namespace

void VehicleController::CameraView::describe(Fields& f) const {
    f.add("switchViewPoints", switchViewPoints);
    f.add("distance", distance);
    f.add("height", height);
    f.add("angle", angle);
}

// A single problem discards the whole tuning, not just the field at fault. The name is saved first
// because assigning the defaults would overwrite it, and problems_ keeps the reasons for
// settingsProblems().
VehicleController::VehicleController(VehicleSettings settings) : settings_(std::move(settings)) {
    problems_ = settings_.problems();
    if (!problems_.empty()) {
        for (const std::string& p : problems_)
            log::error("vehicle \"" + settings_.name + "\": " + p);
        log::error("vehicle \"" + settings_.name + "\": the default tuning is used instead");
        std::string name = settings_.name;
        settings_ = VehicleSettings{};
        settings_.name = std::move(name);
    }
}

// Covers destruction without onDestroy() having run. After onDestroy() world_ is null, so the
// simulation is not removed twice.
VehicleController::~VehicleController() {
    if (world_ != nullptr && sim_)
        world_->removeAction(*sim_);
}

// The order matters: the body gets its mass, inertia and damping and is refreshed before the
// simulation is built on it, and the simulation exists before the world is given it as an action.
void VehicleController::awake() {
    body_ = object().get<RigidBody>();
    if (body_ == nullptr) {
        log::error("vehicle \"" + object().name() + "\" has no RigidBody; one is added");
        body_ = object().add<RigidBody>();
    }
    // The body is made to match the tuning, whatever the template gave it.
    body_->mass = settings_.body.mass;
    body_->centerOfMass = settings_.body.centerOfMass;
    body_->inertia = boxInertia(settings_.body);
    body_->canSleep = false;
    body_->linearDamping = 0.0f;
    body_->angularDamping = 0.02f;
    body_->refresh();
    body_->onCollision = [this](const RigidBody::Collision& c) { onCollision(c); };

    sim_ = std::make_unique<VehicleSimulation>(settings_, *body_);
    world_ = &sw::PhysicsWorld::of(scene());
    world_->addAction(*sim_);
}

// Takes the simulation out of the world while sim_ still exists, then clears the collision
// callback, which captures this and must not outlive the controller.
void VehicleController::onDestroy() {
    if (world_ != nullptr && sim_)
        world_->removeAction(*sim_);
    world_ = nullptr;
    if (body_ != nullptr)
        body_->onCollision = nullptr;
}

// The simulation's speed is in m/s, so 10 m/s reads as 36 km/h. This getter and the three after it
// fall back to the values of a car at rest until awake() has made the simulation.
float VehicleController::speedKmh() const {
    return sim_ ? sim_->speed() * 3.6f : 0.0f;
}
int VehicleController::currentGear() const {
    return sim_ ? sim_->drivetrain().gear() : 1;
}
float VehicleController::engineRpm() const {
    return sim_ ? sim_->drivetrain().rpm() : settings_.engine.idleRpm;
}
bool VehicleController::isShifting() const {
    return sim_ && sim_->drivetrain().shifting();
}

// An index out of range, or a call before awake(), gives 0 rather than reading past the wheels.
float VehicleController::wheelSidewaysSlide(int wheel) const {
    if (!sim_ || wheel < 0 || wheel >= VehicleSimulation::kWheels)
        return 0.0f;
    return sim_->wheel(wheel).sidewaysSlide;
}

// The new pilot is checked before it replaces the old one, so a refused path leaves the current
// autopilot driving.
bool VehicleController::enableAutopilot(Autopilot::Path path) {
    auto pilot = std::make_unique<Autopilot>(std::move(path));
    if (std::string problem = pilot->problem(); !problem.empty()) {
        log::error("autopilot: " + problem);
        return false;
    }
    autopilot_ = std::move(pilot);
    return true;
}

// Resetting the controls makes the player start afresh instead of from input state left over from
// before.
void VehicleController::disableAutopilot() {
    autopilot_.reset();
    controls.reset();
}

// Dereferences body_ and sim_ unchecked; fixedUpdate() calls it after testing both.
Autopilot::State VehicleController::autopilotState() const {
    Autopilot::State s;
    const glm::quat q = body_->rotation();
    s.position = body_->position();
    s.forward = q * glm::vec3(0, 0, 1);
    s.right = q * glm::vec3(1, 0, 0);
    s.velocity = body_->velocity();
    s.yawRate = glm::dot(body_->angularVelocity(), q * glm::vec3(0, 1, 0));
    s.steerRange = sim_->steerRange(speedKmh(), sim_->bodySlip());
    // The assist fades in with speed: nothing up to 2 m/s, half at 4 m/s, the full setting from 6
    // m/s.
    s.counterSteerAssist =
        settings_.steering.counterSteerAssist * std::clamp((sim_->speed() - 2.0f) / 4.0f, 0.0f, 1.0f);
    s.frontSlip = sim_->frontSlipAngle();
    s.lockAngle = settings_.steering.lockAngle;
    return s;
}

// Splits the velocity along the car's own forward and right axes. Moving 10 m/s forward and 10 m/s
// to the right gives a travel angle of 45°, held in radians.
SpinRecovery::In VehicleController::recoveryState(float steer, float throttle, float dt) const {
    SpinRecovery::In s;
    const glm::quat q = body_->rotation();
    const glm::vec3 v = body_->velocity();
    const float along = glm::dot(v, q * glm::vec3(0, 0, 1));
    const float across = glm::dot(v, q * glm::vec3(1, 0, 0));
    s.speedKmh = speedKmh();
    // Nearly still, the travel has no direction worth comparing with the heading.
    s.travelAngle = along * along + across * across > 1.0f ? std::atan2(across, along) : 0.0f;
    s.yawRate = glm::dot(body_->angularVelocity(), q * glm::vec3(0, 1, 0));
    s.steer = steer;
    s.throttle = throttle;
    s.dt = dt;
    // Averages the slip over the rear wheels that touch the ground, so a wheel in the air does not
    // distort it. Wheels 0 and 1 are skipped as the front pair.
    int driven = 0;
    for (int i = 2; i < VehicleSimulation::kWheels; ++i) {
        if (sim_->wheel(i).grounded) {
            s.rearSlipRatio += sim_->wheel(i).slipRatio;
            ++driven;
        }
    }
    if (driven > 0)
        s.rearSlipRatio /= static_cast<float>(driven);
    return s;
}

// One physics step: settle the mode, pick the input source, bound the inputs, update the nitro
// reserve, apply the aids, then hand over to the simulation. prefs_ is refreshed here and kept as
// a member because onCollision() reads it too.
void VehicleController::fixedUpdate() {
    if (!sim_ || body_ == nullptr)
        return;
    const float dt = engine().time().fixedDeltaTime();
    RaceLink* race = raceLink ? raceLink() : nullptr;
    prefs_ = controlPrefs ? controlPrefs() : PlayerControls::Prefs{};

    // The race overrides the mode on every step, so setting AICar from outside does not last while
    // the race runs. Before the start the mode is left as it was.
    if (race != nullptr) {
        if (race->raceFinished()) {
            mode = VehicleMode::AICar;
        } else if (race->raceStarted() && mode == VehicleMode::AICar) {
            mode = VehicleMode::Player;
        }
    }

    const bool held = race != nullptr && !race->raceStarted();
    PlayerControls::Output in;
    if (mode == VehicleMode::AICar) {
        if (driver != nullptr) {
            in.throttle = driver->aiAccel();
            in.steer = driver->aiSteer();
            in.handbrake = driver->aiBrake();
        }
        controls.reset();
    } else if (autopilot_ && held) {
        // Waiting at the line: the autopilot only revs the engine, and learns nothing of standing.
        in.throttle = 1.0f;
        controls.reset();
    } else if (autopilot_) {
        const Autopilot::Output pilot = autopilot_->drive(autopilotState(), dt);
        in = {pilot.throttle, pilot.steer, pilot.handbrake, pilot.nitro};
        controls.reset();
    } else {
        in = controls.read(engine().input(), touchButtons, prefs_, speedKmh(), dt);
    }
    // The hook runs before the clamps, so inputs it replaces are bounded like the rest. It may
    // also change piloted, which decides further down whether the aids for the player's hands
    // apply.
    bool piloted = autopilot_ != nullptr;
    if (mode == VehicleMode::Player && playerInputs)
        playerInputs(in, piloted);
    // Throttle is kept while the car is held, so the engine can rev at the line; steering and
    // nitro are suppressed.
    throttleInput = std::clamp(finite(in.throttle), -1.0f, 1.0f);
    steerInput = held ? 0.0f : std::clamp(finite(in.steer), -1.0f, 1.0f);
    handbrakeInput = in.handbrake;
    nitroInput = in.nitro && !held;

    // Asking for nitro without throttle burns nothing, and the reserve refills meanwhile.
    nitroActive_ = nitroInput && shiftBoost > 0.0f && throttleInput > 0.0f;
    if (nitroActive_) {
        shiftBoost = std::max(0.0f, shiftBoost - settings_.nitro.drainRate * dt);
    } else {
        shiftBoost = std::min(100.0f, shiftBoost + settings_.nitro.refillRate * dt);
    }
    // shiftBoost is public, so its range is enforced here whatever was written to it. A value that
    // is not finite becomes a full reserve.
    shiftBoost = std::clamp(finite(shiftBoost, 100.0f), 0.0f, 100.0f);

    // The assist helps the player's own hands only: the autopilot and AI drivers hold their drifts
    // themselves.
    const bool byHand = mode == VehicleMode::Player && !piloted && !held;
    DriftAssist::Out out{steerInput, 0.0f, throttleInput};
    SpinRecovery::Out caught{throttleInput, 0.0f};
    if (byHand) {
        caught = recovery_.step(recoveryState(steerInput, throttleInput, dt));
    } else {
        recovery_.reset();
    }
    // A spin being caught is no drift to hold.
    if (prefs_.driftAssist && byHand && !recovery_.engaged()) {
        // While recovery is not engaged the drift assist works from the driver's own throttle;
        // otherwise the throttle from the recovery step is used.
        out = assist_.step(
            {sim_->bodySlip(), sim_->bodySlipRate(), speedKmh(), steerInput, throttleInput, handbrakeInput},
            dt);
    } else {
        assist_.reset();
        out.throttle = caught.throttle;
    }
    // Outside the player's own driving the damping is still 0, and dampYaw() returns at once.
    dampYaw(caught.yawDamping, dt);
    scrape(dt);
    // scrapeFromSpeed is in m/s, hence the factor 3.6 to compare it with km/h.
    if (scraping_ && out.throttle > 0.0f && speedKmh() >= settings_.assists.scrapeFromSpeed * 3.6f)
        out.throttle *= settings_.assists.scrapeThrottle;
    sim_->setControls({out.throttle, out.steer, handbrakeInput, nitroActive_, held, out.wheelAngle});
    if (body_->isSleeping() && (throttleInput != 0.0f || steerInput != 0.0f))
        body_->wakeUp();

    countDrift(race, dt);
    selfRight(dt);
    vibrationCooldown_ = std::max(0.0f, vibrationCooldown_ - dt);
    impactCooldown_ = std::max(0.0f, impactCooldown_ - dt);
}

// The impulse is the yaw to remove divided by the inverse inertia about the car's up axis. With a
// rate of 5 and a step of 0.02 s, a tenth of the yaw goes. Capping the share at 1 stops a large
// rate from reversing the turn.
void VehicleController::dampYaw(float rate, float dt) {
    if (!(rate > 0.0f) || sim_->groundedWheels() == 0)
        return;
    const glm::vec3 up = body_->rotation() * glm::vec3(0, 1, 0);
    const float inverse = glm::dot(up, body_->inverseInertiaWorld() * up);
    if (!(inverse > 0.0f))
        return;
    const float yaw = glm::dot(body_->angularVelocity(), up);
    body_->applyAngularImpulse(-up * (std::min(rate * dt, 1.0f) * yaw / inverse));
}

void VehicleController::scrape(float dt) {
    if (!scraping_ || world_ == nullptr)
        return;
    // Still against the wall: a probe from the centre toward it meets a steep face close by.
    PhysicsWorld::RayQuery query;
    // The ray starts inside the car, so its own body has to be ignored.
    query.ignore = body_;
    const auto hit = world_->rayCast(body_->worldCenterOfMass(), -wallNormal_, wallReach_, query);
    if (!hit || std::abs(hit->normal.y) > kWallNormalY) {
        scraping_ = false;
        return;
    }
    const glm::vec3 v = body_->velocity();
    const float speed = glm::length(v);
    // Crawling, backing or turning away from the wall is no scrape: it would hold a car that is
    // trying to get off it.
    if (speed < settings_.assists.scrapeFromSpeed || glm::dot(v, wallNormal_) > 0.5f * speed)
        return;
    // Capped at the current speed, so the drag can stop the car but not push it backwards. At 6
    // m/s² and 0.02 s it takes 0.12 m/s, which for 1080 kg is an impulse of about 130.
    const float lose = std::min(settings_.assists.scrapeDeceleration * dt, speed);
    body_->applyCentralImpulse(-v / speed * (lose * settings_.body.mass));
}

// Feeds the counter the driver's bounded inputs, not the throttle as cut by the aids. Smoke grows
// with combined slip: 1 gives none, 2.5 gives half, 4 and beyond give full.
void VehicleController::countDrift(RaceLink* race, float dt) {
    DriftCounter::Step s;
    for (int i = 0; i < VehicleSimulation::kWheels; ++i) {
        const VehicleSimulation::Wheel& w = sim_->wheel(i);
        auto& out = s.wheels[static_cast<std::size_t>(i)];
        out.grounded = w.grounded;
        out.rear = !w.front;
        out.sidewaysSlide = w.sidewaysSlide;
        // Thicker smoke the further past its grip the tyre is.
        out.smoke = std::clamp((w.combinedSlip - 1.0f) / 3.0f, 0.0f, 1.0f);
    }
    s.speedKmh = speedKmh();
    s.throttle = throttleInput;
    s.handbrake = handbrakeInput;
    drift_.step(s, race, settings_.assists.slideThreshold, settings_.assists.smokeFadeTime, dt);
}

// Counts time only while the car is both stuck and nearly still. One step with wheels down and
// upright, or faster than 3 km/h, starts the wait again. The upright limit of 0.3 is a tilt of
// about 72.5°.
void VehicleController::selfRight(float dt) {
    const glm::quat q = body_->rotation();
    const glm::vec3 up = q * glm::vec3(0, 1, 0);
    const bool stuck = up.y < kUprightCosine || sim_->groundedWheels() == 0;
    if (!stuck || speedKmh() > kStuckSpeedKmh) {
        stuckTime_ = 0.0f;
        return;
    }
    stuckTime_ += dt;
    if (stuckTime_ < settings_.assists.selfRightDelay)
        return;
    stuckTime_ = 0.0f;
    // Back on its wheels where it lies, keeping its heading, a little above the ground.
    glm::vec3 heading = q * glm::vec3(0, 0, 1);
    // Flattening the heading drops pitch and roll, so only the compass direction survives.
    heading.y = 0.0f;
    if (glm::length(heading) < 1e-3f)
        heading = -(q * glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 1);  // nose straight up or down
    if (glm::length(heading) < 1e-3f)
        heading = glm::vec3(0, 0, 1);
    body_->setVelocity(glm::vec3(0.0f));
    body_->setAngularVelocity(glm::vec3(0.0f));
    body_->place(body_->position() + glm::vec3(0, 1.5f, 0), math::lookRotation(glm::normalize(heading)));
}

// The wall is recorded before the impulse test, so even a light rub starts a scrape. With a
// contact 0.9 m from the centre of mass along the wall's normal, the probe reaches 1.25 m.
void VehicleController::onCollision(const RigidBody::Collision& c) {
    const bool wall = std::abs(c.normal.y) < kWallNormalY;
    if (wall && body_ != nullptr) {
        glm::vec3 flat(c.normal.x, 0.0f, c.normal.z);
        if (glm::length(flat) > 1e-3f) {
            wallNormal_ = glm::normalize(flat);
            wallReach_ =
                std::max(0.0f, glm::dot(body_->worldCenterOfMass() - c.point, wallNormal_)) + kScrapeMargin;
            scraping_ = true;
        }
    }
    if (c.impulse < settings_.assists.vibrationImpulse)
        return;
    // A blow right at the threshold gives 0.25, and one four times as hard gives the full 1.
    const float strength = std::clamp(c.impulse / (4.0f * settings_.assists.vibrationImpulse), 0.25f, 1.0f);
    // onImpact has its own cooldown, so it still fires when there are no haptics or the player has
    // vibration off. Ground hits skip it but can still vibrate.
    if (wall && onImpact && impactCooldown_ <= 0.0f) {
        onImpact(strength);
        impactCooldown_ = kVibrationGap;
    }
    if (haptics == nullptr || vibrationCooldown_ > 0.0f)
        return;
    // The saved flag is inverted: 0, or never set, vibrates.
    if (prefs_.vibrationActive != 0)
        return;
    haptics->vibrate(strength, 0.1f + 0.2f * strength);
    vibrationCooldown_ = kVibrationGap;
}

void VehicleController::update() {
    if (!sim_)
        return;
    for (int i = 0; i < VehicleSimulation::kWheels; ++i) {
        SceneObject* visual = wheelVisuals[static_cast<std::size_t>(i)];
        if (visual == nullptr)
            continue;
        const VehicleSimulation::Wheel& w = sim_->wheel(i);
        visual->transform().setLocalPosition(w.mount - glm::vec3(0.0f, w.suspensionLength, 0.0f));
        // Spin about the axle is applied first and steering second. The other way round, the
        // steered wheel would wobble as it rolls.
        visual->transform().setLocalRotation(glm::angleAxis(w.steerAngle, glm::vec3(0, 1, 0)) *
                                             glm::angleAxis(w.rotation, glm::vec3(1, 0, 0)));
    }
}

void VehicleController::describe(Fields& f) const {
    f.add("mode", mode, mode == VehicleMode::Player ? "Player" : "AICar");
    f.add("throttleInput", throttleInput);
    f.add("steerInput", steerInput);
    f.add("handbrakeInput", handbrakeInput);
    f.add("nitroInput", nitroInput);
    f.add("speed", speedKmh());
    f.add("gear", static_cast<std::int32_t>(currentGear()));
    f.add("rpm", engineRpm());
    f.add("shiftBoost", shiftBoost);
    f.add("shifting", isShifting());
    f.nest("cameraView", cameraView);
    // The link need not be a Behaviour; when it is not, or there is no driver, a null object is
    // reported.
    const auto* driverBehaviour = dynamic_cast<const Behaviour*>(driver);
    f.add("driver", driverBehaviour ? &driverBehaviour->object() : static_cast<const SceneObject*>(nullptr));
    f.add("autopilot", autopilot_ != nullptr);
    f.add("settings", settings_.name);
}

}  // namespace sw
