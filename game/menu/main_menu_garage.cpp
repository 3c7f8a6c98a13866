// MainMenu: the garage views (customising, the paint and wheel shops, power-ups).
#include "game/menu/main_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/menu/main_menu_look.h"
#include "game/race/format_seconds_script.h"
#include "game/race/time_text.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"

namespace game {

using namespace main_menu_look;

// --- garage views ---------------------------------------------------------------------------------

void MainMenu::CustomizeVehicle() {
    // Only a vehicle the player owns can be customised. With no record on show, or one not yet
    // bought, the call returns before touching a view, so the showroom stays as it was.
    const VehicleSetting* r = shownRecord();
    if (r == nullptr || !r->Bought)
        return;
    show(garageViews.showroom, false);
    show(garageViews.customize, true);
}

// Goes straight back to the showroom from the customise view or from either shop. Both shops are
// hidden as well, because nothing here records which view is open.
void MainMenu::OutCustomizeVehicle() {
    show(garageViews.paintShop, false);
    show(garageViews.wheelShop, false);
    show(garageViews.customize, false);
    show(garageViews.showroom, true);
}

// The shops open in place of the customise view, which CloseShop puts back.
void MainMenu::OpenPaintShop() {
    show(garageViews.customize, false);
    show(garageViews.paintShop, true);
}

void MainMenu::OpenWheelShop() {
    show(garageViews.customize, false);
    show(garageViews.wheelShop, true);
}

// One handler serves both shops: hiding the one that is not open changes nothing, so it need not
// know which was showing.
void MainMenu::CloseShop() {
    show(garageViews.paintShop, false);
    show(garageViews.wheelShop, false);
    show(garageViews.customize, true);
}

// Unlike CustomizeVehicle this has no ownership check, so it opens whatever vehicle is on show.
void MainMenu::OpenPowerUps() {
    show(garageViews.showroom, false);
    show(garageViews.powerUps, true);
}

void MainMenu::ClosePowerUps() {
    show(garageViews.powerUps, false);
    show(garageViews.showroom, true);
}

}  // namespace game
