/*
 * Covers the validation of vehicle settings and what the controller does when it fails. problems()
 * returns one message per fault, each naming the field, and an empty list means the settings can
 * be used. The shipped presets and the defaults must pass, a table of spoiled copies must each be
 * reported, and a controller given bad settings must log the faults and carry on with usable ones.
 */
#include "vehicle/vehicle_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"
#include "vehicle/vehicle_presets.h"

namespace sw {
namespace {

using ::testing::HasSubstr;

TEST(Vehicle, PresetsAreValidAndDistinct) {
    // Sets drop duplicates, so two presets sharing a name or a mass would leave fewer than three
    // entries. Adding a preset to the catalogue means raising both counts.
    std::set<std::string> names;
    std::set<float> masses;
    for (const VehicleSettings& s : VehicleCatalogue::allSettings()) {
        SCOPED_TRACE(s.name);
        EXPECT_THAT(s.problems(), ::testing::IsEmpty());
        names.insert(s.name);
        masses.insert(s.body.mass);
    }
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(masses.size(), 3u);
    EXPECT_THAT(VehicleSettings{}.problems(), ::testing::IsEmpty()) << "the fallback tuning must be usable";
}

TEST(Vehicle, SettingsProblemsNameTheField) {
    // NaN compares false with everything, so a range check that only asks whether a value is too
    // small or too large would let it through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // One fault each: spoil breaks a valid copy, and field is the text the first message must
    // contain.
    struct Case {
        const char* field;
        std::function<void(VehicleSettings&)> spoil;
    };
    // Several rows sit right on a limit: an rpm equal to its neighbour's, a redline equal to idle
    // and an upshift equal to the downshift are all rejected, so those values must strictly rise.
    // The rows that index torqueCurve[2] need the coupe to keep at least three points.
    const Case cases[] = {
        {"body.mass", [](VehicleSettings& s) { s.body.mass = 0.0f; }},
        {"body.mass", [](VehicleSettings& s) { s.body.mass = -1300.0f; }},
        {"body.mass", [nan](VehicleSettings& s) { s.body.mass = nan; }},
        {"body.size.y", [](VehicleSettings& s) { s.body.size.y = 0.0f; }},
        {"engine.torqueCurve needs at least 2 points",
         [](VehicleSettings& s) {
             s.engine.torqueCurve = {{1000, 200}};
         }},
        {"engine.torqueCurve[2].rpm",
         [](VehicleSettings& s) { s.engine.torqueCurve[2].rpm = s.engine.torqueCurve[1].rpm; }},
        {"engine.torqueCurve[1].rpm", [](VehicleSettings& s) { s.engine.torqueCurve[1].rpm = 100.0f; }},
        {"engine.torqueCurve[0].torque", [](VehicleSettings& s) { s.engine.torqueCurve[0].torque = -5.0f; }},
        {"engine.redlineRpm", [](VehicleSettings& s) { s.engine.redlineRpm = s.engine.idleRpm; }},
        {"gearbox.forwardRatios has no gears", [](VehicleSettings& s) { s.gearbox.forwardRatios.clear(); }},
        {"gearbox.forwardRatios[1]", [](VehicleSettings& s) { s.gearbox.forwardRatios[1] = 5.0f; }},
        {"gearbox.upshiftRpm", [](VehicleSettings& s) { s.gearbox.upshiftRpm = s.gearbox.downshiftRpm; }},
        {"rear.wheelRadius", [](VehicleSettings& s) { s.rear.wheelRadius = 0.0f; }},
        {"front.tyre.slideFriction", [](VehicleSettings& s) { s.front.tyre.slideFriction = 1.5f; }},
        {"rear.travel", [](VehicleSettings& s) { s.rear.travel = s.rear.restLength * 2.0f; }},
        {"front.position must be at least 0.5 m ahead",
         [](VehicleSettings& s) { s.front.position = s.rear.position; }},
        {"steering.highSpeedAngle",
         [](VehicleSettings& s) { s.steering.highSpeedAngle = s.steering.maxAngle + 5.0f; }},
        {"nitro.drainRate", [](VehicleSettings& s) { s.nitro.drainRate = 0.0f; }},
        {"assists.subSteps", [](VehicleSettings& s) { s.assists.subSteps = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // A fresh copy for every row, so faults cannot pile up and hide which one was reported.
        VehicleSettings s = presets::coupe();
        c.spoil(s);
        const auto problems = s.problems();
        // Must be an ASSERT: front() on an empty list below would be undefined behaviour.
        ASSERT_FALSE(problems.empty());
        EXPECT_THAT(problems.front(), HasSubstr(c.field));
    }
}

TEST(Vehicle, RejectedSettingsAreLoggedAndReplacedByTheDefaults) {
    VehicleSettings bad = VehicleCatalogue::settings(*VehicleCatalogue::find(2));
    bad.body.mass = -1.0f;
    bad.gearbox.forwardRatios.clear();
    // Has to exist before the controller is built, because the messages are logged during
    // construction.
    log::Capture capture;
    VehicleController controller(bad);
    EXPECT_EQ(controller.settingsProblems().size(), 2u);
    EXPECT_THAT(capture.text(), HasSubstr("vehicle \"Muscle\": body.mass must be within"));
    EXPECT_THAT(capture.text(), HasSubstr("gearbox.forwardRatios has no gears"));
    // The mass falls back to the default while the name survives, so the car can still be told
    // apart after its tuning was refused.
    EXPECT_EQ(controller.settings().body.mass, VehicleSettings{}.body.mass);
    EXPECT_EQ(controller.settings().name, "Muscle");
}

}  // namespace
}  // namespace sw
