/*
 * Checks how the saved values and a given control mode become the prefs of the player's controls.
 * One store passes through three states: empty, filled, then changed in two keys, so the later
 * checks build on the earlier writes.
 */
#include "game/race/vehicle_prefs.h"

#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

TEST(VehiclePrefs, ComeFromTheSavedKeys) {
    sw::Store store;
    // A first run: nothing saved yet.
    sw::PlayerControls::Prefs p = vehiclePrefs(store, sw::ControlMode::Mobile);
    EXPECT_EQ(p.controlMode, sw::ControlMode::Mobile);
    EXPECT_FALSE(p.tiltSteering) << "the button set is the default";
    EXPECT_EQ(p.vibrationActive, 0) << "missing means vibrate";
    // The first run's sensitivity is checked through usableSensitivity, which must make 1 of
    // whatever the empty store gave.
    EXPECT_FLOAT_EQ(sw::PlayerControls::usableSensitivity(p.sensitivity), 1.0f);
    EXPECT_FALSE(p.nitroUnlocked);
    EXPECT_TRUE(p.driftAssist) << "the drift assist is on until switched off";

    store.writeString(keys::ControlMode, keys::controlMode::Accel);
    store.writeFloat(keys::Sensitivity, 0.35f);
    store.writeInt(keys::VibrationActive, 1);
    store.writeInt(keys::nitro, 1);
    store.writeInt(keys::DriftAssistOff, 1);
    // The mode comes from this argument; the text saved under keys::ControlMode shows up in
    // tiltSteering instead.
    p = vehiclePrefs(store, sw::ControlMode::Simple);
    EXPECT_EQ(p.controlMode, sw::ControlMode::Simple);
    EXPECT_TRUE(p.tiltSteering);
    EXPECT_FLOAT_EQ(p.sensitivity, 0.35f);
    EXPECT_EQ(p.vibrationActive, 1);
    EXPECT_TRUE(p.nitroUnlocked);
    EXPECT_FALSE(p.driftAssist);

    store.writeString(keys::ControlMode, keys::controlMode::Buttons);
    store.writeInt(keys::nitro, 2);  // not the flag value: not bought
    p = vehiclePrefs(store, sw::ControlMode::Mobile);
    EXPECT_FALSE(p.tiltSteering);
    EXPECT_FALSE(p.nitroUnlocked);
}

}  // namespace
}  // namespace game
