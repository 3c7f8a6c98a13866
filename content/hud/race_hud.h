#pragma once

#include <array>

namespace sw {
class Scene;
}
namespace game {
class GameUI;
}

namespace content {

/// Builds the race HUD on its own canvas and wires every element of the scene's race controller
/// to it: the start panel with the countdown label, the driving panel (on-screen pedals and
/// steering or the tilt panel's pedals, wrong-way sign, drift ring and multiplier, brake warning,
/// clock, best, penalty and drift-coin texts, gauges, the pause and camera-view buttons), the pause
/// panel with its sound and music toggles, the results panel with its three stars, the coin notice,
/// the fade, the loading screen with its bar and the race music. `starTimes` are the level's limits
/// for one, two and three stars, in seconds. The scene must already hold its GameUI.
void buildRaceHud(sw::Scene& scene, const std::array<float, 3>& starTimes);

/// The same, for a given controller (tests build small scenes with one).
void buildRaceHud(sw::Scene& scene, game::GameUI& ui, const std::array<float, 3>& starTimes);

}  // namespace content
