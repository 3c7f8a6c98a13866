/*
 * Builds the offer card on its own canvas and leaves it hidden, then joins it to the two
 * behaviours that serve it. BonusOffer decides when the card appears; each button runs its
 * operation on the pickup behaviour and then has BonusOffer hide the card.
 */
#include "content/hud/bonus_panel.h"

#include <string>

#include "content/garage/menu_kit.h"
#include "content/hud/bonus_offer.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/pickups/parabuldun.h"

namespace content {

using namespace menu_style;
using sw::ui::Text;

void buildBonusPanel(sw::Scene& scene) {
    MenuKit kit(scene);
    // Over the race HUD, so that nothing below takes a finger while the offer shows.
    sw::SceneObject* canvas = scene.create("Bonus UI");
    sw::ui::CanvasSettings settings;
    settings.sortOrder = 5;
    canvas->add<sw::ui::Canvas>(settings);
    sw::SceneObject* panel = kit.layer("Bonus Offer", canvas);
    kit.backdrop("Bonus Shade", panel, kShade);
    sw::SceneObject* card =
        &kit.card("Bonus Card", panel, kCentre, {}, {1000.0f, 560.0f}, {0.07f, 0.08f, 0.11f, 0.97f})
             ->object();
    kit.text("Bonus Title", card, kTop, {0.0f, -40.0f}, {900.0f, 110.0f}, "BONUS OFFER", 80,
             Text::Alignment::Center)
        ->setColor(kAccent);
    kit.text(
        "Bonus About", card, kTop, {0.0f, -170.0f}, {900.0f, 150.0f},
        "Every coin bag found!\nA bonus of " + std::to_string(game::parabuldun::kBonus) + " coins is yours",
        44, Text::Alignment::Center);

    // The timer lives beside the panel, not in it: a hidden object gets no call-outs.
    sw::SceneObject* keeper = scene.create("Bonus");
    auto* offer = keeper->add<BonusOffer>();
    // The button handlers hold plain pointers to both behaviours, so this object has to live as
    // long as the buttons do.
    auto* bonus = keeper->add<game::parabuldun>();
    kit.button("Bonus Take", card, kBottom, {-230.0f, 50.0f}, {400.0f, 120.0f},
               "TAKE " + std::to_string(game::parabuldun::kBonus), kAccentDark, 48)
        ->bind("cokparaal", [bonus, offer] {
            // The operation comes first, as close() merely hides the panel: it neither pays nor
            // restarts time.
            bonus->cokparaal();
            offer->close();
        });
    kit.backButton("Bonus Pass", card, kBottom, {230.0f, 50.0f}, {400.0f, 120.0f}, "NO THANKS", kButton, 48)
        ->bind("pasgec", [bonus, offer] {
            bonus->pasgec();
            offer->close();
        });
    // Without this pointer BonusOffer::update() returns at once and the offer could not show. The
    // panel is then hidden until that update activates it.
    offer->panel = panel;
    panel->setActive(false);
}

}  // namespace content
