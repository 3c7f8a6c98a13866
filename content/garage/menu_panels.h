#pragma once

#include <string>
#include <vector>

namespace sw {
class SceneObject;
}
namespace game {
class GameManagerMenu;
class MainMenu;
class RenkSecme;
class TekerSecme;
}  // namespace game

namespace content {

class MenuKit;
struct Showroom;

// The menu's UI, panel by panel, each built on the menu canvas and wired to the menu's behaviours.
// Every control is bound to its handler by name, so a player's finger and a script reach it alike.

/// Title, play, garage, free drive, settings and exit.
void buildMainPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu,
                    game::GameManagerMenu& manager);

/// The showroom's controls (vehicle card with name, price and power bars, arrows, buy and customise,
/// finishes, the way to the level panel and free drive), and the garage's views inside it: the
/// customisation view with its colours and wheel smoke, the paint shop, the wheel shop and the
/// power-up shop.
void buildShowroomPanel(MenuKit& kit, sw::SceneObject* canvas, const Showroom& showroom, game::MainMenu& menu,
                        game::GameManagerMenu& manager, game::RenkSecme& paints, game::TekerSecme& wheels);

/// One card per level with its number, its place (`places`, by list position; may be short), its
/// lock, stars and best time; start and back.
void buildLevelPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu, int levels,
                     const std::vector<std::string>& places);

/// Control mode, vibration, sound, music, quality, sensitivity and erase.
void buildSettingsPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu);

/// The coin balance, the vehicle's not-enough-coins notice, the fade and the loading screen.
void buildMenuOverlays(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu,
                       game::GameManagerMenu& manager);

}  // namespace content
