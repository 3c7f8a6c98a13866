/*
 * Builds the menu's first panel, a title over a column of five buttons, and hands its root to the
 * menu, which switches panels through it. The lambdas hold the menu and the manager by reference,
 * so both must outlive the buttons.
 */
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/menu/game_manager_menu.h"
#include "game/menu/main_menu.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using sw::ui::Text;

void buildMainPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu,
                    game::GameManagerMenu& manager) {
    sw::SceneObject* panel = kit.layer("Main Panel", canvas);
    menu.menuPanels.MainMenu = panel;

    kit.text("Title", panel, kTopLeft, {90.0f, -70.0f}, {1000.0f, 170.0f}, "SIDEWAYS", 150);
    kit.text("Subtitle", panel, kTopLeft, {96.0f, -225.0f}, {1000.0f, 60.0f},
             "DRIFT  \u2022  EARN  \u2022  UPGRADE", 40)
        ->setColor(kAccent);

    const vec2 size{520.0f, 118.0f};
    const float left = 90.0f;
    float y = -330.0f;
    // Steps down and returns the new y. PLAY uses the starting -330 as it is, so the four after it
    // land at -470, -610, -750 and -890.
    auto next = [&y] { return y -= 140.0f; };
    kit.button("Play", panel, kTopLeft, {left, y}, size, "PLAY", kAccentDark, 56)
        ->bind("CurrentPanel", "2",
               [&menu] { menu.CurrentPanel(static_cast<int>(game::Panels::SelectLevel)); });
    // Nothing ties the text "1" to the enum value in the lambda; change them together.
    kit.button("Garage", panel, kTopLeft, {left, next()}, size, "GARAGE")->bind("CurrentPanel", "1", [&menu] {
        menu.CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    });
    kit.button("Free Drive", panel, kTopLeft, {left, next()}, size, "FREE DRIVE")
        ->bind("freedrive", [&manager] { manager.freedrive(); });
    kit.button("Settings", panel, kTopLeft, {left, next()}, size, "SETTINGS")
        ->bind("SettingActive", "true", [&menu] { menu.SettingActive(true); });
    kit.button("Exit", panel, kTopLeft, {left, next()}, size, "EXIT")->bind("ClickExitButton", [&menu] {
        menu.ClickExitButton();
    });
}

}  // namespace content
