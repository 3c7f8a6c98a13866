#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace sw {

// Everything that makes one car drive as it does. Local coordinates are the car's: +X right,
// +Y up, +Z forward, origin on the ground between the axles. The four wheels are built from the
// two axles: front left, front right, rear left, rear right. The rear axle drives.
struct VehicleSettings {
    struct TorquePoint {
        float rpm = 0.0f;     ///< rev/min, strictly increasing along the curve
        float torque = 0.0f;  ///< N·m at full throttle, ≥ 0
    };

    struct Body {
        float mass = 1300.0f;                    ///< kg, 100 … 10000
        glm::vec3 size{1.8f, 0.75f, 4.3f};       ///< m, collision box width, height, length, each 0.2 … 20
        glm::vec3 boxCenter{0.0f, 0.78f, 0.0f};  ///< m, local centre of the collision box
        glm::vec3 centerOfMass{0.0f, 0.48f, 0.0f};  ///< m, local; lower rolls less
        glm::vec3 inertiaScale{1.0f, 1.0f,
                               1.0f};   ///< × a solid box's moments of the body's mass and size, 0.1 … 10
        float dragCoefficient = 0.32f;  ///< Cd, 0 … 2
        float frontalArea = 2.0f;       ///< m², 0 … 20
        float downforce = 0.2f;         ///< Cl·A in m², 0 … 10: downforce = ½ρv² × this
    };

    struct Engine {
        std::vector<TorquePoint> torqueCurve{{800, 250}, {2500, 330}, {4500, 380}, {6000, 360}, {7500, 300}};
        float idleRpm = 900.0f;      ///< rev/min, 300 … 3000
        float redlineRpm = 7200.0f;  ///< rev/min where the limiter cuts fuel, above idle, ≤ 20000
        float launchRpm =
            3800.0f;  ///< rev/min the clutch slips at when pulling away at full throttle, idle … redline
        float inertia = 0.2f;      ///< kg·m², crank and flywheel, 0.01 … 5
        float friction = 0.012f;   ///< N·m per rev/min of engine braking with the throttle closed, 0 … 1
        float limiterCut = 0.06f;  ///< s of fuel cut each time the limiter trips, 0 … 1
    };

    struct Gearbox {
        std::vector<float> forwardRatios{3.2f,  2.2f, 1.6f,
                                         1.25f, 1.0f, 0.84f};  ///< 1st first, each > 0, falling
        float reverseRatio = 3.3f;                             ///< > 0
        float finalDrive = 3.7f;                               ///< > 0
        float efficiency = 0.9f;                               ///< 0.3 … 1
        float shiftTime = 0.22f;       ///< s with the clutch open during a change, 0 … 2
        float upshiftRpm = 6700.0f;    ///< rev/min, above downshiftRpm, ≤ redline
        float downshiftRpm = 2600.0f;  ///< rev/min, above idle
    };

    struct Differential {
        float preload = 120.0f;  ///< N·m of locking with no drive torque, 0 … 5000
        float lockRatio = 0.5f;  ///< locking added per N·m of drive torque: 0 open … 1 nearly locked
    };

    struct Tyre {
        float friction = 1.05f;       ///< peak μ at the nominal load, 0.1 … 3
        float peakSlipAngle = 7.0f;   ///< degrees where sideways grip peaks, 1 … 30
        float peakSlipRatio = 0.1f;   ///< slip ratio where traction peaks, 0.01 … 1
        float slideFriction = 0.72f;  ///< share of the peak left in a full slide, 0.1 … 0.98
        float curvature = -0.5f;  ///< Pacejka E: lower falls to slideFriction faster past the peak, −5 … 0.9
        float loadSensitivity = 0.15f;     ///< share of μ lost per nominal load added, 0 … 0.9
        float rollingResistance = 0.012f;  ///< of the load, 0 … 0.2
    };

    struct Axle {
        float position = 1.3f;           ///< m, local z of the wheel centres (+ forward), −10 … 10
        float halfTrack = 0.78f;         ///< m from the centre line to each wheel, 0.2 … 5
        float mountHeight = 0.62f;       ///< m, local y of the suspension mounts, 0 … 5
        float wheelRadius = 0.33f;       ///< m, 0.1 … 2
        float wheelInertia = 1.2f;       ///< kg·m² per wheel, 0.05 … 50
        float restLength = 0.3f;         ///< m of suspension with no load, 0.05 … 2
        float travel = 0.18f;            ///< m of compression before the bump stop, 0.01 … restLength
        float stiffness = 42000.0f;      ///< N/m per wheel, 1000 … 1000000
        float bumpDamping = 3200.0f;     ///< N·s/m compressing, 0 … 100000
        float reboundDamping = 4200.0f;  ///< N·s/m extending, 0 … 100000
        float antiRoll = 12000.0f;       ///< N/m of the two wheels' compression difference, 0 … 1000000
        Tyre tyre;
    };

    struct Brakes {
        float maxTorque = 4000.0f;        ///< N·m at full brake, all wheels together, 0 … 100000
        float frontShare = 0.64f;         ///< 0 … 1
        float handbrakeTorque = 3000.0f;  ///< N·m per rear wheel, 0 … 100000
    };

    struct Steering {
        float maxAngle = 36.0f;       ///< degrees of input range at standstill, 5 … 70
        float highSpeedAngle = 9.0f;  ///< degrees of input range at least, at any speed, 1 … maxAngle
        /// m/s² of sideways pull that full input asks for on grip, 1 … 50: the input range
        /// narrows with speed so that full lock is a fast turn rather than a slide.
        float gripAcceleration = 7.5f;
        float slipAllowance = 5.0f;  ///< degrees added to that turn's angle for the tyres' own slip, 0 … 30
        /// km/h where a slide's input range has narrowed from maxAngle to highSpeedAngle, 10 … 500:
        /// sliding, the wheel needs its room to catch and steer the car.
        float slideFadeSpeed = 150.0f;
        float slideAngle =
            12.0f;  ///< degrees of body slip from which a slide's range is used in full, 1 … 60
        /// 0 … 1: how far the front wheels follow the direction of travel by themselves, so that a
        /// centred stick holds a slide as a real steering wheel does when let go.
        float counterSteerAssist = 1.0f;
        float lockAngle = 55.0f;  ///< degrees the wheels can turn at all, maxAngle … 80
    };

    /// Keeps a slide a slide: a spin is the slip angle running away, so its rate is damped.
    struct Stability {
        float slipRateDamping = 2.5f;  ///< 1/s of yaw against the slip angle's rate of change, 0 … 20
        float minSpeed = 15.0f;        ///< km/h where the damping has fully come in, 1 … 200
    };

    struct Nitro {
        float torqueBoost = 0.5f;  ///< share of engine torque added while in use, 0 … 5
        float thrust = 3.0f;       ///< m/s² of push along the heading while in use, wheels down, 0 … 30
        float drainRate = 25.0f;   ///< reserve points (of 100) per second in use, 0.1 … 1000
        float refillRate = 3.0f;   ///< reserve points per second not in use, 0 … 1000
    };

    struct Assists {
        float slideThreshold =
            0.2f;  ///< |sideways slide| above which a rear wheel counts as sliding, 0.1 … 1
        float smokeFadeTime = 0.6f;        ///< s the smoke of an ended slide takes to fade, 0 … 10
        float selfRightDelay = 3.0f;       ///< s on the roof, or with no wheel down, nearly still, 0.5 … 60
        float vibrationImpulse = 2500.0f;  ///< N·s of contact impulse that vibrates the handset, > 0
        /// m/s² the car loses while its side scrapes along a wall, and the share of the throttle
        /// left to it then, so that a wall is never a rail to drive along, 0 … 50 and 0 … 1.
        float scrapeDeceleration = 6.0f;
        float scrapeThrottle = 0.4f;
        /// m/s below which a car against a wall is not held back: one crawling off it after a
        /// stop (backing out, or turning back to the road) needs all of its pull, 0 … 20.
        float scrapeFromSpeed = 4.0f;
        int subSteps = 2;  ///< tyre and wheel iterations per world sub-step, 1 … 16
    };

    std::string name = "Vehicle";
    Body body;
    Engine engine;
    Gearbox gearbox;
    Differential differential;
    Axle front{1.3f};
    Axle rear{-1.3f};
    Brakes brakes;
    Steering steering;
    Stability stability;
    Nitro nitro;
    Assists assists;

    /// One line per field that is out of range, naming the field; empty when the car can be built.
    [[nodiscard]] std::vector<std::string> problems() const;
};

}  // namespace sw
