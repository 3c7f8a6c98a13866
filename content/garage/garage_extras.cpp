/*
 * Builds the showroom's advert button, the advert's full-screen card and the button that opens the
 * paint studio scene. A button is left out when its garage view is missing, but the advert card is
 * built regardless. Pressing the advert button calls the advert behaviour, while a separate
 * AdvertLayer shows and hides the card by watching the platform's service, so neither refers to
 * the other.
 */
#include "content/garage/garage_extras.h"

#include <string>

#include "content/garage/advert_layer.h"
#include "content/garage/menu_kit.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/menu/main_menu.h"
#include "game/pickups/reklam.h"

namespace content {

using namespace menu_style;
using sw::SceneObject;
using sw::ui::Text;

namespace {

void buildAdvert(MenuKit& kit, SceneObject* canvas, game::MainMenu& menu) {
    // The button's handler keeps this pointer, so the advert object must live as long as the
    // button can be pressed.
    auto* advert = kit.scene().create("Advert")->add<game::reklam>();
    if (menu.garageViews.showroom != nullptr) {
        // Under the coin balance and the turntable's finishes.
        kit.button("Watch Advert", menu.garageViews.showroom, kTopRight, {-40.0f, -280.0f}, {420.0f, 100.0f},
                   "WATCH AD  +" + std::to_string(game::reklam::kReward), {0.12f, 0.45f, 0.25f, 0.95f}, 38)
            ->bind("watchAdvert", [advert] { advert->watchAdvert(); });
    }

    SceneObject* screen = kit.layer("Advert Screen", canvas);
    kit.backdrop("Advert Shade", screen, {0.02f, 0.02f, 0.03f, 0.96f});
    SceneObject* card =
        &kit.card("Advert Card", screen, kCentre, {}, {1100.0f, 620.0f}, {0.1f, 0.32f, 0.55f, 1.0f})
             ->object();
    kit.text("Advert Tag", card, kTopLeft, {30.0f, -20.0f}, {200.0f, 50.0f}, "ADVERT", 30)->setColor(kDim);
    kit.text("Advert Title", card, kTop, {0.0f, -110.0f}, {1000.0f, 130.0f}, "SIDEWAYS PRO LEAGUE", 80,
             Text::Alignment::Center);
    kit.text("Advert Line", card, kTop, {0.0f, -250.0f}, {1000.0f, 110.0f},
             "Every corner is a chance.\nDrift it.", 44, Text::Alignment::Center);
    kit.image("Advert Ring", card, kCentre, {0.0f, -120.0f}, {120.0f, 120.0f}, kAccent, "ring");
    // The layer sits on an object of its own instead of on the screen it switches, so hiding the
    // screen does not deactivate the behaviour that has to show it again.
    auto* layer = kit.scene().create("Advert Layer")->add<AdvertLayer>();
    layer->screen = screen;
    // Empty until the layer writes the seconds left during an advert.
    layer->countdown = kit.text("Advert Countdown", card, kBottom, {0.0f, 30.0f}, {800.0f, 60.0f}, "", 38,
                                Text::Alignment::Center);
    layer->countdown->setColor(kAccent);
    screen->setActive(false);
}

void buildStudioEntry(MenuKit& kit, game::MainMenu& menu) {
    if (menu.garageViews.customize == nullptr)
        return;
    // The handler captures the engine rather than the kit, so a later press does not depend on the
    // kit still existing.
    sw::Engine* engine = &kit.scene().engine();
    // Beside the customisation view's first row.
    kit.button("Paint Studio", menu.garageViews.customize, kTopLeft, {530.0f, -200.0f}, {460.0f, 110.0f},
               "PAINT STUDIO", kAccentDark)
        ->bind("OpenPaintStudio", [engine] { engine->scenes().load("paintStudio"); });
}

}  // namespace

void buildGarageExtras(MenuKit& kit, SceneObject* canvas, game::MainMenu& menu) {
    buildStudioEntry(kit, menu);
    buildAdvert(kit, canvas, menu);
}

}  // namespace content
