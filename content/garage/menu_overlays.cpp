/*
 * Builds what lies above the menu's panels: the coin balance, the notice for too few coins, the
 * fade and the loading screen. Later siblings on the canvas cover earlier ones, so this has to run
 * after the panels are built, and the order of the pieces in it matters too. The parts that change
 * later are handed to the menu and the manager as pointers.
 */
#include "content/garage/input_shield.h"
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "engine/core/scene.h"
#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "game/menu/game_manager_menu.h"
#include "game/menu/main_menu.h"

namespace content {

using namespace menu_style;
using glm::vec4;
using sw::ui::Text;

namespace {
constexpr float kFadeSeconds = 1.0f;  ///< the screen is black well before the loading screen shows
}

void buildMenuOverlays(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu,
                       game::GameManagerMenu& manager) {
    // The balance stays on show over every panel.
    sw::SceneObject* coins =
        &kit.card("Coin Bar", canvas, kTopRight, {-40.0f, -40.0f}, {420.0f, 100.0f})->object();
    kit.image("Coin Icon", coins, {0.0f, 0.5f}, {20.0f, 0.0f}, {64.0f, 64.0f}, kAccent, "circle");
    kit.text("Coin Icon Mark", coins, {0.0f, 0.5f}, {20.0f, 0.0f}, {64.0f, 64.0f}, "$", 44,
             Text::Alignment::Center)
        ->setColor({0.3f, 0.2f, 0.0f, 1.0f});
    Text* balance =
        kit.text("Coins", coins, kRight, {-24.0f, 0.0f}, {300.0f, 80.0f}, "0", 52, Text::Alignment::Right);
    // The manager and the menu share this one Text, so what either writes is what the player sees;
    // replace both pointers together.
    manager.paragosterge = balance;
    menu.menuGUI.GameScore = balance;

    menu.menuPanels.EnoughMoney =
        kit.notice("EnoughMoney", canvas, "NOT ENOUGH COINS\nFOR THIS CAR", kEarnCoins);

    // Over everything else: the fade, then the loading screen on top of it.
    sw::SceneObject* fade = kit.layer("Fade", canvas);
    // Starts fully transparent, so the shield on the same object lets presses through until the
    // fade raises the alpha.
    sw::ui::Image* cover = fade->add<sw::ui::Image>(vec4(0.0f, 0.0f, 0.0f, 0.0f));
    menu.FadeBackGround = fade->add<sw::ui::Animator>(sw::ui::Animator::fade("FadeOut", kFadeSeconds));
    fade->add<InputShield>()->cover = cover;

    sw::SceneObject* loading = kit.layer("Loading", canvas);
    kit.backdrop("Loading Backdrop", loading, vec4(0.03f, 0.03f, 0.04f, 1.0f));
    kit.text("Loading Title", loading, kCentre, {0.0f, 80.0f}, {800.0f, 120.0f}, "LOADING", 80,
             Text::Alignment::Center);
    kit.image("Loading Bar Back", loading, kCentre, {0.0f, -60.0f}, {900.0f, 40.0f},
              vec4(1.0f, 1.0f, 1.0f, 0.15f));
    // Same rectangle as the bar's back and made after it, so the filled part covers the track from
    // the left; it starts empty.
    sw::ui::Image* bar = kit.image("Loading Bar", loading, kCentre, {0.0f, -60.0f}, {900.0f, 40.0f}, kAccent);
    bar->setFillMethod(sw::ui::Image::FillMethod::Horizontal);
    bar->setFillOrigin(sw::ui::Image::FillOrigin::Left);
    bar->setFillAmount(0.0f);
    menu.menuGUI.loading = loading;
    menu.menuGUI.loadingBar = bar;
    // Hidden last, once its children are made; the menu shows the whole screen through the one
    // root.
    loading->setActive(false);
}

}  // namespace content
