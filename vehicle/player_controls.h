#pragma once

#include <cstdint>

#include "vehicle/control_mode.h"

namespace sw {

class Input;

// The player's driving controls: keys (arrows or WASD, space for the handbrake, N for nitro)
// and a game controller always; in Mobile mode also the on-screen buttons or the tilt of the
// handset, whichever the player chose.
class PlayerControls {
  public:
    /// The on-screen controls held down this frame; the HUD sets them while a finger is on one.
    struct TouchButtons {
        bool throttle = false;
        bool brake = false;
        bool left = false;
        bool right = false;
        bool handbrake = false;
        bool nitro = false;
    };

    /// The player's saved choices, read every frame by whoever builds the vehicle.
    struct Prefs {
        ControlMode controlMode = ControlMode::Simple;  ///< the scene's
        bool tiltSteering = false;  ///< Mobile mode steers by tilt rather than the left and right buttons
        float sensitivity = 1.0f;   ///< tilt steering gain as saved; 0 (never set) means 1
        std::int32_t vibrationActive = 0;  ///< as saved: 0 vibrates on collisions, anything else does not
        bool nitroUnlocked = true;         ///< the nitro power-up is owned
        bool driftAssist = true;           ///< the drift assist holds the angle the driver picks
    };

    struct Settings {
        float steerRate = 3.5f;  ///< 1/s digital steering moves toward full lock at standstill, 0.5 … 50
        float fastSteerRate =
            1.4f;  ///< 1/s it moves toward full lock at fastSpeed and above, 0.1 … steerRate
        float fastSpeed = 120.0f;  ///< km/h, 10 … 500
        float returnRate = 6.0f;   ///< 1/s it moves back toward the centre, 0.5 … 50
        float analogRate = 12.0f;  ///< 1/s an analog stick or tilt is followed, 0.5 … 100
        float tiltGain = 2.0f;     ///< steering per g of sideways tilt at sensitivity 1, 0.1 … 10
    };

    struct Output {
        float throttle = 0.0f;  ///< −1 … 1
        float steer = 0.0f;     ///< −1 … 1, + right
        bool handbrake = false;
        bool nitro = false;
    };

    Settings settings;

    /// Reads the controls for one physics step of dt seconds, with the car going at speedKmh.
    Output read(const Input& input, const TouchButtons& touch, const Prefs& prefs, float speedKmh, float dt);
    /// Forgets the steering position (after another source drove).
    void reset() { steer_ = 0.0f; }
    /// The sensitivity actually used for a saved value: non-numbers and values ≤ 0 give 1, and it
    /// is at most 10.
    [[nodiscard]] static float usableSensitivity(float saved);

  private:
    float steer_ = 0.0f;
};

}  // namespace sw
