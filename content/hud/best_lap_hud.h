#pragma once

#include <functional>

namespace sw {
class Scene;
}
namespace game {
class GhostCar;
}

namespace content {

/// The best-lap replay's screen on its own canvas: the lap's title and time, the clock of the lap
/// as it is driven, a VIEW button (chase view ↔ trackside view) and a BACK button (also the back
/// key) that calls `back`; "NO BEST LAP YET" when the level has no ghost to show.
void buildBestLapHud(sw::Scene& scene, game::GhostCar& ghost, std::function<void()> back);

}  // namespace content
