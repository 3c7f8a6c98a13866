/*
 * Builds complete tunings by starting from the default VehicleSettings and overwriting what sets
 * each car apart. Fields left unassigned follow the struct's defaults, so changing a default
 * changes these cars too. The values have to pass VehicleSettings::problems(), or
 * VehicleController drops the whole tuning for the defaults.
 */
#include "vehicle/vehicle_presets.h"

namespace sw::presets {

VehicleSettings hatchback() {
    VehicleSettings s;
    s.body.mass = 1080.0f;
    s.body.size = {1.7f, 0.7f, 3.9f};
    s.body.boxCenter = {0.0f, 0.75f, 0.05f};
    s.body.centerOfMass = {0.0f, 0.46f, 0.12f};
    s.body.dragCoefficient = 0.34f;
    s.body.frontalArea = 1.9f;
    // Points are rpm and torque, in strictly rising rpm. They span the engine's range from idle at
    // 950 to the redline at 7800.
    s.engine.torqueCurve = {{800, 140}, {2500, 175}, {4500, 200}, {6500, 190}, {8000, 160}};
    s.engine.idleRpm = 950.0f;
    s.engine.redlineRpm = 7800.0f;
    s.engine.launchRpm = 4200.0f;
    s.engine.inertia = 0.14f;
    s.gearbox.forwardRatios = {3.4f, 2.3f, 1.7f, 1.3f, 1.05f};
    s.gearbox.finalDrive = 4.1f;
    s.gearbox.shiftTime = 0.18f;
    // Shifting out of first at 7300 rpm drops the engine to about 7300 × 2.3 / 3.4 ≈ 4940, well
    // above the downshift point, so the gearbox is not driven straight back.
    s.gearbox.upshiftRpm = 7300.0f;
    s.gearbox.downshiftRpm = 3400.0f;
    // A braced assignment replaces the whole axle, so stiffness, anti-roll and tyre values must be
    // set after it.
    s.front = {1.25f, 0.74f, 0.6f, 0.31f, 1.0f};
    s.rear = {-1.2f, 0.74f, 0.6f, 0.31f, 1.0f};
    s.front.stiffness = 36000.0f;
    s.rear.stiffness = 34000.0f;
    s.front.antiRoll = 9000.0f;
    s.rear.antiRoll = 14000.0f;
    s.front.tyre.friction = 1.1f;
    s.rear.tyre.friction = 1.12f;
    s.rear.tyre.slideFriction = 0.74f;
    s.brakes.maxTorque = 4200.0f;
    s.brakes.handbrakeTorque = 2400.0f;
    s.steering.maxAngle = 38.0f;
    s.steering.highSpeedAngle = 10.0f;
    s.nitro.torqueBoost = 0.6f;
    return s;
}

// Also close to the tuning a rejected car ends up with; only the rear grip differs.
VehicleSettings coupe() {
    VehicleSettings s;  // the defaults are the coupe
    s.rear.tyre.friction = 1.1f;
    return s;
}

VehicleSettings muscle() {
    VehicleSettings s;
    s.body.mass = 1420.0f;
    s.body.size = {1.9f, 0.8f, 4.7f};
    s.body.boxCenter = {0.0f, 0.8f, 0.0f};
    s.body.centerOfMass = {0.0f, 0.5f, 0.1f};
    s.body.dragCoefficient = 0.38f;
    s.body.frontalArea = 2.2f;
    s.engine.torqueCurve = {{800, 430}, {2000, 560}, {3800, 640}, {5200, 600}, {6500, 500}};
    s.engine.idleRpm = 750.0f;
    s.engine.redlineRpm = 6200.0f;
    s.engine.launchRpm = 3000.0f;
    s.engine.inertia = 0.2f;
    s.engine.friction = 0.016f;
    s.gearbox.forwardRatios = {2.3f, 1.6f, 1.2f, 0.95f, 0.78f};
    s.gearbox.finalDrive = 3.3f;
    s.gearbox.shiftTime = 0.3f;
    s.gearbox.upshiftRpm = 5800.0f;
    s.gearbox.downshiftRpm = 2600.0f;
    s.differential.preload = 200.0f;
    s.differential.lockRatio = 0.65f;
    s.front = {1.45f, 0.8f, 0.64f, 0.34f, 1.5f};
    s.rear = {-1.35f, 0.8f, 0.64f, 0.34f, 1.6f};
    // Both axles share these values. The loop must follow the braced assignments above, and the
    // rear friction must be set after it or the loop would put it back to 1.0.
    for (VehicleSettings::Axle* a : {&s.front, &s.rear}) {
        a->stiffness = 50000.0f;
        a->bumpDamping = 3800.0f;
        a->reboundDamping = 5000.0f;
        a->tyre.friction = 1.0f;
        a->tyre.slideFriction = 0.74f;
    }
    s.rear.tyre.friction = 1.2f;  // wide rear tyres put the power down
    s.front.antiRoll = 16000.0f;
    s.rear.antiRoll = 12000.0f;
    s.brakes.maxTorque = 6500.0f;
    s.brakes.handbrakeTorque = 3600.0f;
    s.steering.maxAngle = 33.0f;
    s.steering.highSpeedAngle = 8.0f;
    s.nitro.torqueBoost = 0.4f;
    return s;
}

}  // namespace sw::presets
