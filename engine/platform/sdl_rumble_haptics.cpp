/*
 * Clamps a vibration request and sends it at equal strength to both motors of each controller
 * already open.
 */
#include "engine/platform/sdl_rumble_haptics.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace sw {

void SdlRumbleHaptics::vibrate(float strength, float seconds) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0)
        return;
    // NaN would pass through std::clamp unchanged, and converting it to an integer is undefined.
    if (!std::isfinite(strength) || !std::isfinite(seconds))
        return;
    // Strength 0.5 becomes 32767 of 65535; below, 0.25 s becomes 250 ms.
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.0f, 1.0f) * 0xffff);
    const auto ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        if (!SDL_IsGameController(i))
            continue;
        // Only controllers the platform backend opened: this looks them up, it opens none.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (pad != nullptr)
            SDL_GameControllerRumble(pad, level, level, ms);
    }
}

}  // namespace sw
