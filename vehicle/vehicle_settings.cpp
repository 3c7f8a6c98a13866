/*
 * Checks a tuning field by field and returns a readable message for each problem, so an empty list
 * means it can be used. Checking does not stop at the first failure, which lets one pass report
 * everything. Some limits come from other fields, so one bad value can cause messages about the
 * fields that depend on it.
 */
#include "vehicle/vehicle_settings.h"

#include <cmath>
#include <sstream>

namespace sw {
namespace {

// Collects messages in a list it holds by reference, so that list must outlive the checker.
class Checker {
  public:
    explicit Checker(std::vector<std::string>& out) : out_(out) {}

    // Both ends are allowed. NaN and infinities are reported like values out of range, and a NaN
    // limit fails the test as well.
    void range(const std::string& field, float value, float min, float max) {
        if (std::isfinite(value) && value >= min && value <= max)
            return;
        std::ostringstream s;
        s << field << " must be within " << min << " … " << max << " (it is " << value << ")";
        out_.push_back(s.str());
    }
    // Strict, unlike range(): a value equal to the limit is reported.
    void above(const std::string& field, float value, float min) {
        if (std::isfinite(value) && value > min)
            return;
        std::ostringstream s;
        s << field << " must be above " << min << " (it is " << value << ")";
        out_.push_back(s.str());
    }
    // Reports each component separately, so one vector can add up to three messages.
    void vec(const std::string& field, const glm::vec3& v, float min, float max) {
        range(field + ".x", v.x, min, max);
        range(field + ".y", v.y, min, max);
        range(field + ".z", v.z, min, max);
    }
    void fail(const std::string& message) { out_.push_back(message); }

  private:
    std::vector<std::string>& out_;
};

// The at prefix names the axle, which gives messages such as "rear.tyre.friction must be within
// …".
void checkTyre(Checker& c, const std::string& at, const VehicleSettings::Tyre& t) {
    c.range(at + ".friction", t.friction, 0.1f, 3.0f);
    c.range(at + ".peakSlipAngle", t.peakSlipAngle, 1.0f, 30.0f);
    c.range(at + ".peakSlipRatio", t.peakSlipRatio, 0.01f, 1.0f);
    c.range(at + ".slideFriction", t.slideFriction, 0.1f, 0.98f);
    c.range(at + ".curvature", t.curvature, -5.0f, 0.9f);
    c.range(at + ".loadSensitivity", t.loadSensitivity, 0.0f, 0.9f);
    c.range(at + ".rollingResistance", t.rollingResistance, 0.0f, 0.2f);
}

void checkAxle(Checker& c, const std::string& at, const VehicleSettings::Axle& a) {
    c.range(at + ".position", a.position, -10.0f, 10.0f);
    c.range(at + ".halfTrack", a.halfTrack, 0.2f, 5.0f);
    c.range(at + ".mountHeight", a.mountHeight, 0.0f, 5.0f);
    c.range(at + ".wheelRadius", a.wheelRadius, 0.1f, 2.0f);
    c.range(at + ".wheelInertia", a.wheelInertia, 0.05f, 50.0f);
    c.range(at + ".restLength", a.restLength, 0.05f, 2.0f);
    // Travel may not exceed the spring's rest length. A rest length that is not finite has been
    // reported already, so a plain limit of 2 stands in for it, and the floor of 0.01 keeps the
    // range from turning inside out.
    c.range(at + ".travel", a.travel, 0.01f,
            std::isfinite(a.restLength) ? std::max(a.restLength, 0.01f) : 2.0f);
    c.range(at + ".stiffness", a.stiffness, 1000.0f, 1.0e6f);
    c.range(at + ".bumpDamping", a.bumpDamping, 0.0f, 1.0e5f);
    c.range(at + ".reboundDamping", a.reboundDamping, 0.0f, 1.0e5f);
    c.range(at + ".antiRoll", a.antiRoll, 0.0f, 1.0e6f);
    checkTyre(c, at + ".tyre", a.tyre);
}

}  // namespace

// Cross-field limits use the values as given, with no correction first. The result lists problems
// in the order of the checks, and the settings themselves are not changed.
std::vector<std::string> VehicleSettings::problems() const {
    std::vector<std::string> out;
    Checker c(out);

    c.range("body.mass", body.mass, 100.0f, 10000.0f);
    c.vec("body.size", body.size, 0.2f, 20.0f);
    c.vec("body.boxCenter", body.boxCenter, -20.0f, 20.0f);
    c.vec("body.centerOfMass", body.centerOfMass, -20.0f, 20.0f);
    c.vec("body.inertiaScale", body.inertiaScale, 0.1f, 10.0f);
    c.range("body.dragCoefficient", body.dragCoefficient, 0.0f, 2.0f);
    c.range("body.frontalArea", body.frontalArea, 0.0f, 20.0f);
    c.range("body.downforce", body.downforce, 0.0f, 10.0f);

    c.range("engine.idleRpm", engine.idleRpm, 300.0f, 3000.0f);
    // The redline needs 500 rpm of room above idle: an idle of 950 requires at least 1450. The
    // launch rpm then has to lie between the two.
    c.range("engine.redlineRpm", engine.redlineRpm, engine.idleRpm + 500.0f, 20000.0f);
    c.range("engine.launchRpm", engine.launchRpm, engine.idleRpm, engine.redlineRpm);
    c.range("engine.inertia", engine.inertia, 0.01f, 5.0f);
    c.range("engine.friction", engine.friction, 0.0f, 1.0f);
    c.range("engine.limiterCut", engine.limiterCut, 0.0f, 1.0f);
    // A curve needs two points to span any range. The loop below still runs for a single point, so
    // its values are checked as well.
    if (engine.torqueCurve.size() < 2) {
        c.fail("engine.torqueCurve needs at least 2 points (it has " +
               std::to_string(engine.torqueCurve.size()) + ")");
    }
    for (std::size_t i = 0; i < engine.torqueCurve.size(); ++i) {
        const std::string at = "engine.torqueCurve[" + std::to_string(i) + "]";
        const TorquePoint& p = engine.torqueCurve[i];
        c.range(at + ".torque", p.torque, 0.0f, 100000.0f);
        if (i == 0) {
            c.range(at + ".rpm", p.rpm, 0.0f, 30000.0f);
        } else {
            // Each point must lie above the one before it; two points at the same rpm are refused,
            // as they would leave a segment of zero width.
            c.above(at + ".rpm", p.rpm, engine.torqueCurve[i - 1].rpm);
        }
    }

    if (gearbox.forwardRatios.empty())
        c.fail("gearbox.forwardRatios has no gears");
    for (std::size_t i = 0; i < gearbox.forwardRatios.size(); ++i) {
        const std::string at = "gearbox.forwardRatios[" + std::to_string(i) + "]";
        if (i == 0) {
            c.range(at, gearbox.forwardRatios[i], 0.05f, 20.0f);
        } else {
            // Ratios may stay equal or fall from gear to gear. After 1.7, a next gear of 2.3 is
            // reported as outside 0.05 … 1.7.
            c.range(at, gearbox.forwardRatios[i], 0.05f, gearbox.forwardRatios[i - 1]);
        }
    }
    c.range("gearbox.reverseRatio", gearbox.reverseRatio, 0.05f, 20.0f);
    c.range("gearbox.finalDrive", gearbox.finalDrive, 0.5f, 20.0f);
    c.range("gearbox.efficiency", gearbox.efficiency, 0.3f, 1.0f);
    c.range("gearbox.shiftTime", gearbox.shiftTime, 0.0f, 2.0f);
    c.range("gearbox.downshiftRpm", gearbox.downshiftRpm, engine.idleRpm, engine.redlineRpm);
    // At least 100 rpm must separate the two shift points. With a downshift at 3400, the upshift
    // has to be between 3500 and the redline.
    c.range("gearbox.upshiftRpm", gearbox.upshiftRpm, gearbox.downshiftRpm + 100.0f, engine.redlineRpm);

    c.range("differential.preload", differential.preload, 0.0f, 5000.0f);
    c.range("differential.lockRatio", differential.lockRatio, 0.0f, 1.0f);

    checkAxle(c, "front", front);
    checkAxle(c, "rear", rear);
    // Skipped when either position is not finite, since checkAxle() has already reported that.
    // With the front at 1.25 and the rear at −1.2 the test is 1.25 > −0.7, which passes.
    if (std::isfinite(front.position) && std::isfinite(rear.position) &&
        !(front.position > rear.position + 0.5f)) {
        c.fail("front.position must be at least 0.5 m ahead of rear.position");
    }

    c.range("brakes.maxTorque", brakes.maxTorque, 0.0f, 100000.0f);
    c.range("brakes.frontShare", brakes.frontShare, 0.0f, 1.0f);
    c.range("brakes.handbrakeTorque", brakes.handbrakeTorque, 0.0f, 100000.0f);

    c.range("steering.maxAngle", steering.maxAngle, 5.0f, 70.0f);
    // Together with the lockAngle check below, this keeps the order highSpeedAngle ≤ maxAngle ≤
    // lockAngle.
    c.range("steering.highSpeedAngle", steering.highSpeedAngle, 1.0f, steering.maxAngle);
    c.range("steering.gripAcceleration", steering.gripAcceleration, 1.0f, 50.0f);
    c.range("steering.slipAllowance", steering.slipAllowance, 0.0f, 30.0f);
    c.range("steering.slideFadeSpeed", steering.slideFadeSpeed, 10.0f, 500.0f);
    c.range("steering.slideAngle", steering.slideAngle, 1.0f, 60.0f);
    c.range("steering.counterSteerAssist", steering.counterSteerAssist, 0.0f, 1.0f);
    c.range("steering.lockAngle", steering.lockAngle, steering.maxAngle, 80.0f);

    c.range("stability.slipRateDamping", stability.slipRateDamping, 0.0f, 20.0f);
    c.range("stability.minSpeed", stability.minSpeed, 1.0f, 200.0f);

    c.range("nitro.torqueBoost", nitro.torqueBoost, 0.0f, 5.0f);
    c.range("nitro.thrust", nitro.thrust, 0.0f, 30.0f);
    c.range("nitro.drainRate", nitro.drainRate, 0.1f, 1000.0f);
    c.range("nitro.refillRate", nitro.refillRate, 0.0f, 1000.0f);

    c.range("assists.slideThreshold", assists.slideThreshold, 0.1f, 1.0f);
    c.range("assists.smokeFadeTime", assists.smokeFadeTime, 0.0f, 10.0f);
    c.range("assists.selfRightDelay", assists.selfRightDelay, 0.5f, 60.0f);
    // Must be strictly positive because VehicleController::onCollision() divides by it to get the
    // strength of a blow.
    c.above("assists.vibrationImpulse", assists.vibrationImpulse, 0.0f);
    c.range("assists.scrapeDeceleration", assists.scrapeDeceleration, 0.0f, 50.0f);
    c.range("assists.scrapeThrottle", assists.scrapeThrottle, 0.0f, 1.0f);
    c.range("assists.scrapeFromSpeed", assists.scrapeFromSpeed, 0.0f, 20.0f);
    // Tested by hand because range() works on floats and this is a whole count.
    if (assists.subSteps < 1 || assists.subSteps > 16) {
        c.fail("assists.subSteps must be within 1 … 16 (it is " + std::to_string(assists.subSteps) + ")");
    }
    return out;
}

}  // namespace sw
