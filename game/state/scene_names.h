#pragma once

#include <string_view>

// Names of the scenes the game code asks for by name. Scripts (`--scene freeDrive`) and the
// automation's dumps show them, so they keep their spelling.
namespace game::scenes {

/// The free-drive track: no clock, no finish; drift coins are paid out as they are banked.
inline constexpr std::string_view kFreeDrive = "freeDrive";

}  // namespace game::scenes
