#pragma once

namespace sw {
class Scene;
}

namespace content {

/// Free drive's bonus offer: a card over the game with "TAKE 2999" and "NO THANKS", put up a few
/// seconds into the drive while the game holds.
void buildBonusPanel(sw::Scene& scene);

}  // namespace content
