/*
 * Merges keyboard, game controller, touch buttons and handset tilt into one set of driving
 * controls per physics step. Throttle sources add up before clamping, while steering gathers a
 * digital and an analog target, of which a non-zero digital one wins. The steering position lives
 * on between calls and moves toward its target by a rate times dt.
 */
#include "vehicle/player_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/math/scalar.h"

namespace sw {
namespace {

// std::clamp lets a NaN through, and one stored in steer_ would carry over into later steps.
float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

float PlayerControls::usableSensitivity(float saved) {
    if (!std::isfinite(saved) || saved <= 0.0f)
        return 1.0f;
    return std::min(saved, 10.0f);
}

PlayerControls::Output PlayerControls::read(const Input& input, const TouchButtons& touch, const Prefs& prefs,
                                            float speedKmh, float dt) {
    const bool mobile = prefs.controlMode == ControlMode::Mobile;
    const bool tilt = mobile && prefs.tiltSteering;
    const bool buttons = mobile && !prefs.tiltSteering;
    const Input::Pad& pad = input.pad();

    Output out;
    float throttle = 0.0f;
    if (input.key(Key::Up) || input.key(Key::W))
        throttle += 1.0f;
    if (input.key(Key::Down) || input.key(Key::S))
        throttle -= 1.0f;
    if (pad.connected)
        throttle += finiteOr0(pad.throttle) - finiteOr0(pad.brake);
    // The pedals show in both on-screen layouts.
    if (mobile && touch.throttle)
        throttle += 1.0f;
    if (mobile && touch.brake)
        throttle -= 1.0f;
    // Opposing inputs cancel: the up key with a controller brake of 0.4 gives 0.6.
    out.throttle = std::clamp(throttle, -1.0f, 1.0f);

    float digital = 0.0f;
    if (input.key(Key::Right) || input.key(Key::D))
        digital += 1.0f;
    if (input.key(Key::Left) || input.key(Key::A))
        digital -= 1.0f;
    if (buttons && touch.right)
        digital += 1.0f;
    if (buttons && touch.left)
        digital -= 1.0f;
    digital = std::clamp(digital, -1.0f, 1.0f);

    float analog = 0.0f;
    bool haveAnalog = false;
    // The dead zone only gates the stick and does not rescale it, so 0.06 steers by 0.06.
    if (pad.connected && std::abs(finiteOr0(pad.steer)) > 0.05f) {
        analog = finiteOr0(pad.steer);
        haveAnalog = true;
    }
    if (tilt) {
        const float g = finiteOr0(input.acceleration().x);
        analog += g * settings.tiltGain * usableSensitivity(prefs.sensitivity);
        haveAnalog = true;
    }
    analog = std::clamp(analog, -1.0f, 1.0f);

    if (digital != 0.0f) {
        // Keys and buttons sweep the wheel over a moment, as a thumb on a touch pad would, and more
        // slowly the faster the car goes, so a tap is a small correction and a hold a full turn; back
        // toward the centre faster than away from it.
        const bool outward = digital * steer_ >= 0.0f && std::abs(digital) >= std::abs(steer_);
        const float fast = std::clamp(finiteOr0(speedKmh) / settings.fastSpeed, 0.0f, 1.0f);
        // With the default settings at 60 km/h, fast is 0.5 and the rate 2.45 per second, about
        // 0.4 s from centre to full lock.
        const float rate = settings.steerRate + fast * (settings.fastSteerRate - settings.steerRate);
        // Swapping sides, say from 0.5 toward −1, uses returnRate until the wheel crosses the
        // centre, then the slower outward rate.
        steer_ = math::moveTowards(steer_, digital, (outward ? rate : settings.returnRate) * dt);
    } else if (haveAnalog) {
        steer_ = math::moveTowards(steer_, analog, settings.analogRate * dt);
    } else {
        steer_ = math::moveTowards(steer_, 0.0f, settings.returnRate * dt);
    }
    out.steer = std::clamp(steer_, -1.0f, 1.0f);

    out.handbrake = input.key(Key::Space) || (pad.connected && pad.handbrake) || (mobile && touch.handbrake);
    out.nitro =
        prefs.nitroUnlocked && (input.key(Key::N) || (pad.connected && pad.nitro) || (mobile && touch.nitro));
    return out;
}

}  // namespace sw
