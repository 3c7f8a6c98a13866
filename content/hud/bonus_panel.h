#pragma once

namespace sw {
class Scene;
}

namespace content {

/// The bonus offer: a card over the game with "TAKE 2999" and "NO THANKS", put up while the game
/// holds at the finish of the race that found the last money pickup.
void buildBonusPanel(sw::Scene& scene);

}  // namespace content
