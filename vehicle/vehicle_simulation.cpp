/*
 * Moves one car through a physics step by turning wheel contacts, engine torque and air resistance
 * into impulses on its rigid body. Each step first reads the body's pose, velocity and mass
 * properties into members, then casts the wheel rays, whose compression gives the suspension load.
 * Load and steering angle fix each tyre's contact frame, and the tyre solve runs several times
 * over those frames. Slip damping, nitro and aerodynamic forces follow. The order matters: each
 * stage reads wheel or slip state that an earlier one wrote in the same step.
 */
#include "vehicle/vehicle_simulation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace sw {
namespace {

constexpr float kAirDensity = 1.225f;  ///< kg/m³
/// m/s: below this the slips are measured against it rather than the ground speed, so that
/// a car at rest has small, well-behaved slips instead of huge ones.
constexpr float kMinSlipSpeed = 1.0f;
/// A ray hit steeper than this (cosine against the car's up) is a wall, not ground.
constexpr float kMinGroundCosine = 0.3f;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

// Static load in newtons on one wheel of the axle, from how far forward the centre of mass lies
// between the axles. With the defaults the share is 1.3 / 2.6 = 0.5, giving 0.5 × 1300 × 9.81 ×
// 0.5 ≈ 3188 N. The clamp leaves either axle at least 5 % of the weight, even with the centre of
// mass outside the wheelbase.
float nominalLoad(const VehicleSettings& s, bool front) {
    const float base = s.front.position - s.rear.position;
    const float share = std::clamp((s.body.centerOfMass.z - s.rear.position) / base, 0.05f, 0.95f);
    return 0.5f * s.body.mass * 9.81f * (front ? share : 1.0f - share);
}

}  // namespace

// Settings and body are kept by reference, so both must outlive this object. Starting from the
// body's current placement count keeps the first step from taking earlier placements for a new
// one.
VehicleSimulation::VehicleSimulation(const VehicleSettings& settings, RigidBody& body)
    : s_(settings),
      body_(body),
      drivetrain_(settings),
      tyres_{TyreModel(settings.front.tyre, nominalLoad(settings, true)),
             TyreModel(settings.rear.tyre, nominalLoad(settings, false))},
      placements_(body.placements()) {
    // Index order is front left, front right, rear left, rear right. Other code relies on it: the
    // anti-roll bars pair 0 with 1 and 2 with 3, and the drivetrain is handed wheels 2 and 3.
    for (int i = 0; i < kWheels; ++i) {
        Wheel& w = wheels_[static_cast<std::size_t>(i)];
        w.front = i < 2;
        w.left = i % 2 == 0;
        const VehicleSettings::Axle& a = w.front ? s_.front : s_.rear;
        w.mount = glm::vec3(w.left ? -a.halfTrack : a.halfTrack, a.mountHeight, a.position);
        w.suspensionLength = a.restLength;
    }
}

// Counts contacts as castWheels() last left them, so within a step the result is current once the
// rays have been cast.
int VehicleSimulation::groundedWheels() const {
    return static_cast<int>(
        std::count_if(wheels_.begin(), wheels_.end(), [](const Wheel& w) { return w.grounded; }));
}

// Blends a grip range and a slide range by body slip. With the defaults at 50 km/h, the turn needs
// about 5.8°, so grip gives 10.8° with the slip allowance; the slide range is 36 − 27/3 = 27°. A
// body slip of 6° is half of slideAngle, which gives about 18.9°.
float VehicleSimulation::steerRange(float speedKmh, float bodySlip) const {
    const VehicleSettings::Steering& st = s_.steering;
    // The angle of a turn that pulls gripAcceleration at this speed, on the wheelbase.
    const float v = std::max(speedKmh / 3.6f, 0.1f);
    const float base = s_.front.position - s_.rear.position;
    const float turn = std::atan(base * st.gripAcceleration / (v * v)) / kDegToRad;
    const float grip = std::clamp(turn + st.slipAllowance, st.highSpeedAngle, st.maxAngle);
    const float fade = std::clamp(speedKmh / st.slideFadeSpeed, 0.0f, 1.0f);
    // The slide range is held at or above the grip range, so sliding can widen the steering but
    // not narrow it.
    const float slide = std::max(grip, st.maxAngle + fade * (st.highSpeedAngle - st.maxAngle));
    const float sliding = std::clamp(std::abs(bodySlip) / kDegToRad / st.slideAngle, 0.0f, 1.0f);
    return grip + sliding * (slide - grip);
}

// Mass felt by a push at the point along a unit direction: the reciprocal of the inverse mass plus
// the rotation the lever arm causes. A push through the centre of mass meets the full mass, an
// offset one less. Uses the mass properties stepAction() stored for this step, and returns 0 for a
// body that cannot be moved.
float VehicleSimulation::effectiveMass(const glm::vec3& point, const glm::vec3& direction) const {
    const glm::vec3 arm = glm::cross(point - centerOfMass_, direction);
    const float inverse = inverseMass_ + glm::dot(arm, inverseInertia_ * arm);
    return inverse > 1e-9f ? 1.0f / inverse : 0.0f;
}

void VehicleSimulation::castWheels(PhysicsWorld& world, const glm::vec3& origin, const glm::quat& rotation) {
    const glm::vec3 down = rotation * glm::vec3(0.0f, -1.0f, 0.0f);
    PhysicsWorld::RayQuery query;
    query.ignore = &body_;
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        const VehicleSettings::Axle& a = w.front ? s_.front : s_.rear;
        const glm::vec3 mount = origin + rotation * w.mount;
        // The ray runs from the mount to the bottom of the tyre at full extension. With the
        // defaults that is 0.63 m, so a hit at 0.55 m means 0.08 m of compression and a suspension
        // length of 0.22 m.
        const float reach = a.restLength + a.wheelRadius;
        query.cache = &rayCaches_[i];
        const auto hit = world.rayCast(mount, down, reach, query);
        // The dot product is the cosine between the surface normal and the car's up, so ground is
        // judged relative to the car and not to the world. A rejected hit leaves the wheel
        // airborne.
        if (hit && -glm::dot(hit->normal, down) > kMinGroundCosine) {
            w.grounded = true;
            w.contactPoint = hit->point;
            w.contactNormal = hit->normal;
            w.ground = hit->object;
            w.compression = std::max(0.0f, reach - hit->distance);
            w.suspensionLength = std::max(a.restLength - w.compression, 0.0f);
        } else {
            w.grounded = false;
            w.ground = nullptr;
            w.compression = 0.0f;
            w.suspensionLength = a.restLength;
            // An airborne wheel gets a contact at the fully extended tyre's lowest point, and zero
            // compression, so that nothing from its last landing lingers.
            w.contactPoint = mount + down * reach;
            w.contactNormal = -down;
        }
    }
}

// Works out all four spring forces before applying any impulse, because the anti-roll bars need
// both wheels of an axle and an early impulse would change the velocities the later dampers read.
void VehicleSimulation::applySuspension(float h, const glm::vec3& up) {
    std::array<float, kWheels> force{};
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const Wheel& w = wheels_[i];
        if (!w.grounded)
            continue;
        const VehicleSettings::Axle& a = w.front ? s_.front : s_.rear;
        const glm::vec3 mount = w.contactPoint + up * (w.suspensionLength + a.wheelRadius);
        const float rate = -glm::dot(body_.pointVelocity(mount), up);  // + compressing
        // The rate is negative while extending, so damping then reduces the force. Past the travel
        // the bump stop adds to the spring: at 0.20 m with the default 0.18 m travel and no
        // movement, 8400 N of spring plus 8400 N of stop make 16800 N.
        float f = a.stiffness * w.compression + (rate > 0.0f ? a.bumpDamping : a.reboundDamping) * rate;
        if (w.compression > a.travel) {
            // The bump stop: much stiffer, and it soaks up the blow.
            f += 10.0f * a.stiffness * (w.compression - a.travel) +
                 2.0f * a.bumpDamping * std::max(rate, 0.0f);
        }
        force[i] = f;
    }
    for (std::size_t axle = 0; axle < 2; ++axle) {
        const std::size_t l = axle * 2;
        const std::size_t r = l + 1;
        const float bar = (axle == 0 ? s_.front : s_.rear).antiRoll;
        // Load moves towards the more compressed side: 0.10 m left against 0.06 m right with a
        // 12000 N/m bar adds 480 N on the left and takes 480 N off the right. An airborne wheel
        // counts as zero compression and receives no force itself.
        const float roll = bar * (wheels_[l].compression - wheels_[r].compression);
        if (wheels_[l].grounded)
            force[l] += roll;
        if (wheels_[r].grounded)
            force[r] -= roll;
    }
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        // Ground can push but not pull, so a fast rebound that makes the sum negative gives no
        // load, and the tyre solve then treats the wheel as carrying nothing.
        w.load = w.grounded ? std::max(force[i], 0.0f) : 0.0f;
        if (w.load > 0.0f)
            body_.applyImpulse(w.contactNormal * (w.load * h), w.contactPoint);
    }
}

// Adds the player's share of the steering range, the self-steer towards the front axle's travel,
// and the drift assist. It reads speed_ and bodySlip_, so both must be updated first in the step.
float VehicleSimulation::steeringAngle(const glm::vec3& forward, const glm::vec3& right,
                                       const glm::quat& rotation, const glm::vec3& origin) {
    const glm::vec3 frontAxle = origin + rotation * glm::vec3(0.0f, 0.0f, s_.front.position);
    const glm::vec3 v = body_.pointVelocity(frontAxle);
    const float along = glm::dot(v, forward);
    // The front slip is dropped at or below 0.5 m/s forwards, which also covers reversing, where
    // following the travel would swing the wheels towards full lock.
    frontSlip_ = along > 0.5f ? std::atan2(glm::dot(v, right), along) : 0.0f;
    // The assist fades in with speed: parking needs none, and a slide needs all of it.
    const float blend = std::clamp((speed_ - 2.0f) / 4.0f, 0.0f, 1.0f);
    const float range = steerRange(speed_ * 3.6f, bodySlip_) * kDegToRad;
    const float lock = s_.steering.lockAngle * kDegToRad;
    const float angle =
        controls_.steer * range + s_.steering.counterSteerAssist * blend * frontSlip_ + controls_.assistAngle;
    return std::clamp(angle, -lock, lock);
}

// Must run before bodySlip_ is overwritten, since the rate is the difference from the previous
// step. A car drifting left of its heading has negative across and so a positive slip.
void VehicleSimulation::measureSlip(const glm::vec3& forward, const glm::vec3& right, float h, bool placed) {
    const glm::vec3 v = body_.velocity();
    const float along = glm::dot(v, forward);
    const float across = glm::dot(v, right);
    // Only travel along the ground has a slip angle: a car falling or parked has none.
    const bool moving = along * along + across * across > 9.0f;
    const float slip = moving ? -std::atan2(across, along) : 0.0f;
    float change = slip - bodySlip_;
    // Angles wrap at ±π: going from 3.1 to −3.1 rad is a change of about +0.08, not −6.2.
    if (change > std::numbers::pi_v<float>)
        change -= 2.0f * std::numbers::pi_v<float>;
    if (change < -std::numbers::pi_v<float>)
        change += 2.0f * std::numbers::pi_v<float>;
    // A slip that starts or stops being measured has not changed: slowing through the threshold
    // in a slide would otherwise read as a sudden swing, and the damping would kick the car round.
    bodySlipRate_ = placed || !moving || bodySlip_ == 0.0f ? 0.0f : change / h;
    bodySlip_ = slip;
}

void VehicleSimulation::dampSlipRate(const glm::vec3& up, float h) {
    // Only the rotation that swings the nose away from the travel (or back) is resisted; a steady
    // turn or a steady slide has none, so neither grip nor a held drift is dulled.
    const float fade = std::clamp(speed_ * 3.6f / s_.stability.minSpeed, 0.0f, 1.0f);
    if (fade <= 0.0f || groundedWheels() == 0)
        return;
    // Dividing by the inverse inertia about up makes the damping independent of the car's mass and
    // size. At full fade, a slip rate of 1 rad/s with damping 2.5 and a 0.01 s step takes 0.025
    // rad/s off the yaw.
    const float inverse = glm::dot(up, inverseInertia_ * up);
    if (!(inverse > 0.0f))
        return;
    const float rate = bodySlipRate_;
    body_.applyAngularImpulse(-up * (s_.stability.slipRateDamping * fade * rate * h / inverse));
}

void VehicleSimulation::frameContacts(const glm::quat& rotation) {
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        const Wheel& w = wheels_[i];
        ContactFrame& frame = frames_[i];
        frame.usable = false;
        if (!w.grounded || w.load <= 0.0f)
            continue;
        const glm::vec3& n = w.contactNormal;
        const glm::vec3 heading = rotation * glm::vec3(std::sin(w.steerAngle), 0.0f, std::cos(w.steerAngle));
        // Removes the part of the heading along the ground normal, so that tyre forces lie in the
        // surface. A heading almost parallel to the normal leaves no direction to normalise, and
        // the frame stays unusable.
        glm::vec3 f = heading - n * glm::dot(heading, n);
        const float fl = glm::length(f);
        if (fl < 1e-4f)
            continue;
        f /= fl;
        frame.usable = true;
        frame.along = f;
        // Normal × forward points to the car's right, which matches the sign of the sideways speed
        // and slip angle.
        frame.across = glm::cross(n, f);
        frame.alongMass = effectiveMass(w.contactPoint, frame.along);
        frame.acrossMass = effectiveMass(w.contactPoint, frame.across);
    }
}

void VehicleSimulation::solveWheels(const glm::vec3& gravity, float dt, float accel, float brake) {
    const float rearInertia = s_.rear.wheelInertia + drivetrain_.reflectedInertia();
    const Drivetrain::Torque drive =
        drivetrain_.step(dt, accel, controls_.nitro, controls_.held, wheels_[2].angularVelocity,
                         wheels_[3].angularVelocity, rearInertia, forwardSpeed_ / s_.rear.wheelRadius);
    // Read again after step(), so the rear wheels are turned with the inertia the drivetrain has
    // now, not the one it was given.
    const float inertiaNow = s_.rear.wheelInertia + drivetrain_.reflectedInertia();
    for (std::size_t i = 0; i < wheels_.size(); ++i) {
        Wheel& w = wheels_[i];
        const VehicleSettings::Axle& a = w.front ? s_.front : s_.rear;
        const TyreModel& tyre = tyres_[w.front ? 0 : 1];
        const float radius = a.wheelRadius;
        const float inertia = w.front ? a.wheelInertia : inertiaNow;

        if (!w.front)
            w.angularVelocity += (w.left ? drive.left : drive.right) * dt / inertia;
        // Brakes (and rolling resistance) slow the wheel down but never turn it backwards.
        float braking = brake * s_.brakes.maxTorque * 0.5f *
                        (w.front ? s_.brakes.frontShare : 1.0f - s_.brakes.frontShare);
        if (!w.front && (controls_.handbrake || controls_.held))
            braking += s_.brakes.handbrakeTorque;
        braking += a.tyre.rollingResistance * w.load * radius;
        const float slowing = braking * dt / inertia;
        w.angularVelocity = std::abs(w.angularVelocity) <= slowing
                                ? 0.0f
                                : w.angularVelocity - std::copysign(slowing, w.angularVelocity);

        // An airborne wheel still spins up and brakes above, but its slips and forces are cleared
        // so that readers do not see stale values.
        if (!w.grounded || w.load <= 0.0f) {
            w.slipRatio = w.slipAngle = w.sidewaysSlide = w.combinedSlip = 0.0f;
            w.longitudinalForce = w.lateralForce = 0.0f;
            continue;
        }
        const ContactFrame& frame = frames_[i];
        if (!frame.usable)
            continue;
        const glm::vec3& f = frame.along;
        const glm::vec3& r = frame.across;

        // The contact's velocity as it would be after gravity's share of this iteration, so that a
        // tyre holds a parked car against the slope instead of only reacting to the creep.
        const glm::vec3 vc = body_.pointVelocity(w.contactPoint) + gravity * dt;
        const float vx = glm::dot(vc, f);
        const float vy = glm::dot(vc, r);
        const float scale = std::max(std::abs(vx), kMinSlipSpeed);
        // Rim speed 11 m/s over ground passing at 10 m/s gives 0.1. At 0.3 against 0.2 m/s the 1
        // m/s floor also gives 0.1, where dividing by the ground speed would give 0.5.
        const float kappa = (w.angularVelocity * radius - vx) / scale;
        const float alpha = TyreModel::atan(vy / scale);  // scale > 0
        const TyreModel::Force force = tyre.force(kappa, alpha, w.load);

        float px = force.longitudinal * dt;
        float py = force.lateral * dt;
        // The impulse that would bring the sideways speed to zero. Going past it would reverse the
        // slide and set the contact oscillating from one iteration to the next.
        const float stopY = -vy * frame.acrossMass;
        if (std::abs(py) > std::abs(stopY))
            py = stopY;
        const float slip = w.angularVelocity * radius - vx;
        // An impulse closes the slip from both ends, slowing the rim by radius² / inertia and
        // speeding the body by 1 / mass per N·s. For 1 m/s of slip, 0.33 m, 1.2 kg·m² and 400 kg
        // that is about 10.7 N·s. The floor avoids dividing by a zero effective mass.
        const float stopX = slip / (radius * radius / inertia + 1.0f / std::max(frame.alongMass, 1e-3f));
        if (std::abs(px) > std::abs(stopX))
            px = stopX;

        // Applied at once, so the next wheel measures its contact speed with this tyre's push
        // included. The wheel takes the opposite torque through its radius.
        body_.applyImpulse(f * px + r * py, w.contactPoint);
        w.angularVelocity -= px * radius / inertia;

        w.slipRatio = kappa;
        w.slipAngle = alpha;
        w.sidewaysSlide = vy / std::max(std::sqrt(vx * vx + vy * vy), kMinSlipSpeed);
        w.combinedSlip = tyre.combinedSlip(kappa, alpha);
        // Reported forces are what the limited impulses amount to, not the tyre model's raw
        // output, and come from the last iteration.
        w.longitudinalForce = px / dt;
        w.lateralForce = py / dt;
    }
}

void VehicleSimulation::stepAction(PhysicsWorld& world, float h) {
    // The step length divides the slip change later, so zero, negative and NaN steps are turned
    // away here.
    if (!body_.inWorld() || body_.isSleeping() || !(h > 0.0f))
        return;
    const glm::vec3 origin = body_.position();
    const glm::quat rotation = body_.rotation();
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    centerOfMass_ = body_.worldCenterOfMass();
    inverseInertia_ = body_.inverseInertiaWorld();
    inverseMass_ = body_.inverseMass();
    const glm::vec3 v = body_.velocity();
    speed_ = glm::length(v);
    forwardSpeed_ = glm::dot(v, forward);
    const bool placed = body_.placements() != placements_;
    // Called before the placement count is refreshed, so a jump in heading from being placed is
    // not read as a rate.
    measureSlip(forward, right, h, placed);
    if (placed) {
        // Put somewhere by hand (back on the track, righted): the wheels stop spinning with the car.
        placements_ = body_.placements();
        for (Wheel& w : wheels_)
            w.angularVelocity = forwardSpeed_ / (w.front ? s_.front : s_.rear).wheelRadius;
    }

    castWheels(world, origin, rotation);
    applySuspension(h, up);

    // One pedal drives and brakes; from standstill it picks the direction.
    const float t = std::clamp(controls_.throttle, -1.0f, 1.0f);
    // Direction changes below 0.8 m/s in the current direction, with a 0.1 dead zone on the pedal.
    // At 10 m/s forwards, a throttle of −1 brakes until the car is nearly stopped, and then
    // reverse is selected.
    if (!controls_.held) {
        if (!drivetrain_.reversing() && t < -0.1f && forwardSpeed_ < 0.8f) {
            drivetrain_.selectReverse();
        } else if (drivetrain_.reversing() && t > 0.1f && forwardSpeed_ > -0.8f) {
            drivetrain_.selectForward();
        }
    }
    const float accel = drivetrain_.reversing() ? std::max(-t, 0.0f) : std::max(t, 0.0f);
    const float brake =
        controls_.held ? 1.0f : (drivetrain_.reversing() ? std::max(t, 0.0f) : std::max(-t, 0.0f));

    const float steer = steeringAngle(forward, right, rotation, origin);
    // Set before frameContacts(), which builds the front tyres' directions from it. Rear wheels
    // keep an angle of zero.
    wheels_[0].steerAngle = wheels_[1].steerAngle = steer;

    // The clamp ensures at least one iteration, so dt cannot come from a division by zero.
    const int iterations = std::clamp(s_.assists.subSteps, 1, 16);
    const float dt = h / static_cast<float>(iterations);
    const glm::vec3 gravity = world.settings().gravity;
    frameContacts(rotation);
    for (int i = 0; i < iterations; ++i)
        solveWheels(gravity, dt, accel, brake);

    dampSlipRate(up, h);
    if (controls_.nitro && !controls_.held && groundedWheels() >= 2) {
        // The burn pushes the car on by itself, whatever grip the driven wheels have left.
        body_.applyCentralImpulse(forward * (s_.nitro.thrust * s_.body.mass * h));
    }

    // Read again because the tyres and nitro have changed the velocity since the step began. Drag
    // opposes the whole velocity, downforce grows with the forward part alone: at 30 m/s the
    // defaults give about 353 N and 110 N.
    const glm::vec3 after = body_.velocity();
    const float along = glm::dot(after, forward);
    const glm::vec3 drag =
        -0.5f * kAirDensity * s_.body.dragCoefficient * s_.body.frontalArea * glm::length(after) * after;
    const glm::vec3 down = -up * (0.5f * kAirDensity * s_.body.downforce * along * along);
    body_.applyCentralImpulse((drag + down) * h);

    for (Wheel& w : wheels_) {
        // Wrapping keeps the drawn angle small enough for float precision on long drives; it is
        // negative for a wheel that has rolled backwards from zero.
        w.rotation = std::fmod(w.rotation + w.angularVelocity * h, 2.0f * std::numbers::pi_v<float>);
    }
}

}  // namespace sw
