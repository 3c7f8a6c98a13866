#pragma once

#include <string>

namespace game {

/// Seconds as the game shows every time: "mm:ss.hh" from the truncated count of hundredths, each
/// part at least two digits ("01:23.45", "100:00.00").
std::string timeText(float elapsed);

}  // namespace game
