#include "content/hud/power_up_controls.h"

#include "content/garage/choice_marks.h"
#include "content/garage/menu_kit.h"
#include "content/hud/touch_controls.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/pickups/nitroac.h"
#include "game/pickups/run_button.h"
#include "game/pickups/slowmotionn.h"
#include "game/race/game_ui.h"

namespace content {

using namespace menu_style;
using sw::SceneObject;

void buildPowerUpControls(sw::Scene& scene, game::GameUI& ui) {
    sw::SceneObject* driving = ui.panels.gamePlay.root;
    if (driving == nullptr)
        return;
    MenuKit kit(scene);
    sw::SceneObject* controls = scene.create("Power-Up Controls");

    // Under the pause and camera buttons, clear of the clock and the minimap. A gold rim while slow
    // motion is on: the race's speed alone does not tell a player which state they are in.
    SceneObject* slowOn =
        kit.mark("Slow Motion On", driving, kTopRight, {-30.0f, -180.0f}, {260.0f, 100.0f}, 7.0f);
    sw::ui::Button* slow = kit.button("Slow Motion", driving, kTopRight, {-30.0f, -180.0f}, {260.0f, 100.0f},
                                      "SLOW-MO", {0.15f, 0.35f, 0.75f, 0.85f}, 40);
    auto* slowMotion = controls->add<game::slowmotionn>();
    slowMotion->slowmotionpaneli = &slow->object();
    slow->bind("slowmotion", [slowMotion] { slowMotion->slowmotion(); });
    slow->object().add<game::RunButton>()->keyPress = sw::Key::M;  // M on a keyboard
    auto* on = slow->object().add<ChoiceMarks>();
    on->marks = {slowOn};
    on->chosen = [slowMotion] { return slowMotion->slowmotionnn ? 0 : -1; };

    // Above the brake, beside the handbrake: a thumb reaches it without leaving the pedals.
    sw::ui::Button* nitro = kit.button("Nitro", driving, kBottomRight, {-280.0f, 290.0f}, {200.0f, 130.0f},
                                       "NITRO", {0.1f, 0.55f, 0.95f, 0.75f}, 40);
    nitro->setHandler("Nitro");
    controls->add<game::nitroac>()->nitrobutton = &nitro->object();
    for (TouchControls* feed : scene.behavioursOf<TouchControls>())
        feed->nitro = nitro;
}

}  // namespace content
