#pragma once

namespace sw {
class Scene;
}
namespace game {
class GameUI;
}

namespace content {

/// The race's power-up controls on the driving panel: slow motion (a press switches it on and off)
/// and nitro (burns while held), each offered only when the menu's power-up is owned.
void buildPowerUpControls(sw::Scene& scene, game::GameUI& ui);

}  // namespace content
