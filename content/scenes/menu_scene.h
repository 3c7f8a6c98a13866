#pragma once

#include "content/scenes/build_list.h"

namespace sw {
class Scene;
}

namespace content {

/// The view the menu opens on.
enum class MenuEntry {
    MainPanel,  ///< the main panel: a start, a return from a race, erase-all
    Customize,  ///< the garage's customisation view, back from the paint studio it opens
    Levels,     ///< the level panel, back from watching a level's best lap, which it offers
};

struct MenuSceneOptions {
    int levels = kRaceLevels;  ///< level buttons, one per race level, ≥ 1
    MenuEntry entry = MenuEntry::MainPanel;
};

/// The menu scene: the garage's turntable showroom with every car, the camera rig that orbits it
/// and the menu's controllers, and the whole menu UI (main panel, showroom and garage shops,
/// level panel, settings, notices, fade and loading screen), with the menu music.
void buildMenuScene(sw::Scene& scene, const MenuSceneOptions& options = {});

}  // namespace content
