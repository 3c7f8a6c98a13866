#pragma once

#include <array>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/physics_action.h"
#include "engine/physics/ray_cache.h"
#include "vehicle/drivetrain.h"
#include "vehicle/tyre_model.h"
#include "vehicle/vehicle_settings.h"

namespace sw {

class RigidBody;
class SceneObject;

// The car's physics inside each world sub-step: four ray-cast wheels on spring-damper
// suspension with anti-roll bars, tyre forces from the tyre model, the drivetrain, brakes,
// steering and aerodynamic drag, all applied to the body as impulses.
//
// Tyre forces are solved wheel after wheel, several times per sub-step, each limited to what
// would stop its contact from sliding in that iteration; that keeps stiff tyres stable at the
// world's step and lets a car stand still on a slope.
class VehicleSimulation : public PhysicsAction {
  public:
    static constexpr int kWheels = 4;  ///< front left, front right, rear left, rear right

    struct Controls {
        float throttle = 0.0f;  ///< −1 … 1: above 0 drives; below 0 brakes, then reverses from standstill
        float steer = 0.0f;     ///< −1 … 1, + right, of the speed's steering range
        bool handbrake = false;
        bool nitro = false;        ///< granted by the controller only while reserve lasts
        bool held = false;         ///< at the line: brakes on, clutch open
        float assistAngle = 0.0f;  ///< rad the drift assist adds at the front wheels, + right
    };

    // A wheel as the last sub-step left it.
    struct Wheel {
        glm::vec3 mount{0.0f};  ///< local suspension mount
        bool front = false;
        bool left = false;
        bool grounded = false;
        glm::vec3 contactPoint{0.0f};  ///< world
        glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
        SceneObject* ground = nullptr;  ///< what the tyre stands on
        float suspensionLength = 0.0f;  ///< m from the mount to the wheel centre
        float compression = 0.0f;       ///< m
        float load = 0.0f;              ///< N
        float angularVelocity = 0.0f;   ///< rad/s, + rolling forward
        float rotation = 0.0f;          ///< rad, for drawing the spin
        float steerAngle = 0.0f;        ///< rad, + right
        float slipRatio = 0.0f;
        float slipAngle = 0.0f;  ///< rad
        /// Sideways sliding speed over the contact's speed, −1 … 1, + sliding right.
        float sidewaysSlide = 0.0f;
        float combinedSlip = 0.0f;       ///< 1 at the tyre's peak, more when sliding
        float longitudinalForce = 0.0f;  ///< N
        float lateralForce = 0.0f;       ///< N
    };

    VehicleSimulation(const VehicleSettings& settings, RigidBody& body);

    void setControls(const Controls& controls) { controls_ = controls; }
    [[nodiscard]] const Controls& controls() const { return controls_; }

    void stepAction(PhysicsWorld& world, float seconds) override;

    [[nodiscard]] const Wheel& wheel(int i) const { return wheels_[static_cast<std::size_t>(i)]; }
    [[nodiscard]] int groundedWheels() const;
    [[nodiscard]] const Drivetrain& drivetrain() const { return drivetrain_; }
    /// m/s of the body's origin, and along its heading.
    [[nodiscard]] float speed() const { return speed_; }
    [[nodiscard]] float forwardSpeed() const { return forwardSpeed_; }
    /// The angle (rad, + right) between the heading and the travel of the front axle.
    [[nodiscard]] float frontSlipAngle() const { return frontSlip_; }
    /// rad between the heading and the body's travel, + the nose points right of it; 0 when slow.
    [[nodiscard]] float bodySlip() const { return bodySlip_; }
    /// rad/s the body slip is changing at.
    [[nodiscard]] float bodySlipRate() const { return bodySlipRate_; }
    /// Degrees of steering that full input gives at a speed and body slip (rad), before the
    /// counter-steer assist: on grip, full lock is a fast turn; sliding, the wheel has more room.
    [[nodiscard]] float steerRange(float speedKmh, float bodySlip = 0.0f) const;
    /// Wheel angle (rad, + right) that the controls ask for now.
    [[nodiscard]] float steerAngle() const { return wheels_[0].steerAngle; }

  private:
    void castWheels(PhysicsWorld& world, const glm::vec3& origin, const glm::quat& rotation);
    void applySuspension(float h, const glm::vec3& up);
    float steeringAngle(const glm::vec3& forward, const glm::vec3& right, const glm::quat& rotation,
                        const glm::vec3& origin);
    void measureSlip(const glm::vec3& forward, const glm::vec3& right, float h, bool placed);
    void dampSlipRate(const glm::vec3& up, float h);
    /// Each wheel's contact frame for the step: the same in all its sub-steps.
    void frameContacts(const glm::quat& rotation);
    void solveWheels(const glm::vec3& gravity, float dt, float accel, float brake);
    [[nodiscard]] float effectiveMass(const glm::vec3& point, const glm::vec3& direction) const;

    const VehicleSettings& s_;
    RigidBody& body_;
    Drivetrain drivetrain_;
    std::array<TyreModel, 2> tyres_;  ///< front, rear
    std::array<Wheel, kWheels> wheels_;
    /// A wheel's ray is cast again a short way on each step: what lies about it is kept between.
    std::array<RayCache, kWheels> rayCaches_;
    // Where a grounded wheel rolls (along) and slides (across) on the ground this step, and the
    // mass the body puts up against a push at the contact each way.
    struct ContactFrame {
        bool usable = false;  ///< false when the wheel points into the ground
        glm::vec3 along{0.0f}, across{0.0f};
        float alongMass = 0.0f, acrossMass = 0.0f;
    };
    std::array<ContactFrame, kWheels> frames_;
    Controls controls_;
    float speed_ = 0.0f;
    float forwardSpeed_ = 0.0f;
    float frontSlip_ = 0.0f;
    float bodySlip_ = 0.0f;
    float bodySlipRate_ = 0.0f;
    glm::vec3 centerOfMass_{0.0f};
    glm::mat3 inverseInertia_{0.0f};
    float inverseMass_ = 0.0f;
    std::uint32_t placements_ = 0;
};

}  // namespace sw
