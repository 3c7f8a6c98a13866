/*
 * Fills the player controls' preferences from the saved store; only the control mode comes from
 * the caller.
 */
#include "game/race/vehicle_prefs.h"

#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {

sw::PlayerControls::Prefs vehiclePrefs(const sw::Store& store, sw::ControlMode sceneMode) {
    sw::PlayerControls::Prefs p;
    p.controlMode = sceneMode;
    p.tiltSteering = store.readString(keys::ControlMode) == keys::controlMode::Accel;
    p.sensitivity = store.readFloat(keys::Sensitivity);
    p.vibrationActive = store.readInt(keys::VibrationActive);
    p.nitroUnlocked = store.readInt(keys::nitro) == 1;
    // The key holds the opposite sense: 0 means the assist is on.
    p.driftAssist = store.readInt(keys::DriftAssistOff) == 0;
    return p;
}

}  // namespace game
