#pragma once

#include <cstdint>

namespace sw {

/// How a scene is driven: `Simple` with keys and a game controller only, `Mobile` also with the
/// on-screen controls (buttons or tilt, as the player chose).
enum class ControlMode : std::int32_t { Simple = 1, Mobile = 2 };

}  // namespace sw
