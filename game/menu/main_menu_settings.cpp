// MainMenu: the settings panel.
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

// --- settings -------------------------------------------------------------------------------------

void MainMenu::ControlModeButtons(sw::ui::Toggle& value) {
    // A toggle that has just gone off writes nothing. When the choice moves from one mode to the
    // other, only the toggle now on stores its mode, so the order of the two calls does not
    // matter.
    if (value.isOn())
        engine().store().writeString(keys::ControlMode, keys::controlMode::Buttons);
}

void MainMenu::ControlModeAccel(sw::ui::Toggle& value) {
    if (value.isOn())
        engine().store().writeString(keys::ControlMode, keys::controlMode::Accel);
}

void MainMenu::DisableVibration(sw::ui::Toggle& toggle) {
    // The key holds the opposite of the toggle: on stores 0, off stores 1.
    engine().store().writeInt(keys::VibrationActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::QualitySetting(int quality) {
    // The caller counts quality from 1 while the engine's levels start at 0, so 3 sets level 2.
    // The key keeps the caller's number, 3, and whoever reads it back has to subtract 1 again.
    engine().graphics().quality().setLevel(quality - 1, true);
    engine().store().writeInt(keys::QualitySettings, quality);
}

void MainMenu::EditSensitivity() {
    if (menuGUI.sensitivity != nullptr)
        engine().store().writeFloat(keys::Sensitivity, menuGUI.sensitivity->value());
}

// An on toggle gives full volume and stores 0; an off one silences the listener and stores 1. Code
// reading the key must take 0 as audible.
void MainMenu::DisableAudioButton(sw::ui::Toggle& toggle) {
    engine().audio().setListenerVolume(toggle.isOn() ? 1.0f : 0.0f);
    engine().store().writeInt(keys::AudioActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::DisableMusicButton(sw::ui::Toggle& toggle) {
    if (menuMusic != nullptr)
        menuMusic->mute = !toggle.isOn();
    // Stored even when there is no music source to mute, with the same sense as the audio key: 0
    // while the music plays.
    engine().store().writeInt(keys::MusicActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::EraseSave() {
    sw::Engine& e = engine();
    e.store().deleteAll();
    // showVehicleInfo stores this number whenever the vehicle on show is owned, so a stale one
    // could find its way back into the emptied store.
    currentVehicleNumber = 0;
    e.scenes().load(0);
    // Emptying the store does not recolour materials that were already changed, so they are put
    // back by hand.
    for (sw::render::Material* m : allRestMaterials) {
        if (m != nullptr)
            m->setColor("_Color", kRestColor);
    }
}

}  // namespace game
