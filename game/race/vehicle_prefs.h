#pragma once

#include "vehicle/control_mode.h"
#include "vehicle/player_controls.h"

namespace sw {
class Store;
}

namespace game {

/// The player's saved control choices for the vehicle, read from the store as they are now:
/// "ControlMode" ("Accel" steers by tilt), "Sensitivity", "VibrationActive", "nitro" and
/// "DriftAssistOff".
[[nodiscard]] sw::PlayerControls::Prefs vehiclePrefs(const sw::Store& store, sw::ControlMode sceneMode);

}  // namespace game
