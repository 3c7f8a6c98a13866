#include <array>
#include <string>

#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/menu/main_menu.h"
#include "game/state/pref_keys.h"

namespace content {

using namespace menu_style;
using glm::vec2;
using sw::ui::Text;

namespace {

constexpr float kMinSensitivity = 0.0f;
constexpr float kMaxSensitivity = 2.0f;

// The two control modes work as a pair: switching one on switches the other off (which stores
// nothing), and either may be switched off by itself.
void pairModes(sw::ui::Toggle* buttons, sw::ui::Toggle* accel) {
    buttons->addValueChangedListener([accel](bool on) {
        if (on)
            accel->setIsOn(false);
    });
    accel->addValueChangedListener([buttons](bool on) {
        if (on)
            buttons->setIsOn(false);
    });
}

// The assist's toggle shows the saved choice and stores only what the player switches. It sits in
// the bottom row, between erasing and closing.
void buildDriftAssistToggle(MenuKit& kit, sw::SceneObject* box, sw::Store& store) {
    sw::ui::Toggle* assist =
        kit.toggle("Drift Assist", box, kBottomLeft, {510.0f, 40.0f}, "DRIFT ASSIST", true);
    assist->setIsOnWithoutNotify(store.readInt(game::keys::DriftAssistOff) == 0);
    assist->bind("DriftAssist", [&store, assist](bool) {
        store.writeInt(game::keys::DriftAssistOff, assist->isOn() ? 0 : 1);
    });
}

}  // namespace

void buildSettingsPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu) {
    sw::SceneObject* panel = kit.layer("Settings Panel", canvas);
    menu.menuPanels.Settings = panel;
    kit.backdrop("Settings Shade", panel, kShade);
    sw::SceneObject* box =
        &kit.card("Settings Card", panel, kCentre, {}, {1400.0f, 940.0f}, {0.07f, 0.08f, 0.11f, 0.97f})
             ->object();
    kit.text("Settings Title", box, kTop, {0.0f, -30.0f}, {900.0f, 100.0f}, "SETTINGS", 72,
             Text::Alignment::Center);

    auto heading = [&](const std::string& name, float y, const std::string& label) {
        kit.text(name, box, kTopLeft, {80.0f, y}, {500.0f, 60.0f}, label, 36)->setColor(kDim);
    };
    auto& gui = menu.menuGUI;

    heading("Controls Heading", -140.0f, "CONTROLS");
    gui.ButtonMode = kit.toggle("Button Mode", box, kTopLeft, {80.0f, -200.0f}, "BUTTONS", false);
    sw::ui::Toggle* buttons = gui.ButtonMode;
    buttons->bind("ControlModeButtons", [&menu, buttons](bool) { menu.ControlModeButtons(*buttons); });
    gui.AccelMode = kit.toggle("Accel Mode", box, kTopLeft, {510.0f, -200.0f}, "TILT", false);
    sw::ui::Toggle* accel = gui.AccelMode;
    accel->bind("ControlModeAccel", [&menu, accel](bool) { menu.ControlModeAccel(*accel); });
    pairModes(buttons, accel);
    gui.vibrateToggle = kit.toggle("Vibration", box, kTopLeft, {940.0f, -200.0f}, "VIBRATION", true);
    sw::ui::Toggle* vibrate = gui.vibrateToggle;
    vibrate->bind("DisableVibration", [&menu, vibrate](bool) { menu.DisableVibration(*vibrate); });

    heading("Sound Heading", -320.0f, "SOUND");
    gui.audio = kit.toggle("Audio", box, kTopLeft, {80.0f, -380.0f}, "SOUND", true);
    sw::ui::Toggle* audio = gui.audio;
    audio->bind("DisableAudioButton", [&menu, audio](bool) { menu.DisableAudioButton(*audio); });
    gui.music = kit.toggle("Music", box, kTopLeft, {510.0f, -380.0f}, "MUSIC", true);
    sw::ui::Toggle* music = gui.music;
    music->bind("DisableMusicButton", [&menu, music](bool) { menu.DisableMusicButton(*music); });
    // The best lap's ghost car: on until the player switches it off, and only a switch stores it,
    // so a fresh or erased store gains no key from it.
    sw::Store& store = kit.scene().engine().store();
    sw::ui::Toggle* ghost = kit.toggle("Ghost Car", box, kTopLeft, {940.0f, -380.0f}, "GHOST CAR",
                                       store.readInt(game::keys::GhostActive) == 0);
    ghost->bind("DisableGhost",
                [&store, ghost](bool) { store.writeInt(game::keys::GhostActive, ghost->isOn() ? 0 : 1); });

    buildDriftAssistToggle(kit, box, store);

    heading("Quality Heading", -500.0f, "GRAPHICS");
    const std::array<const char*, 4> qualities{"LOW", "MEDIUM", "HIGH", "ULTRA"};
    for (std::size_t i = 0; i < qualities.size(); ++i) {
        const int quality = static_cast<int>(i) + 1;
        kit.button(std::string("Quality ") + qualities[i], box, kTopLeft,
                   {80.0f + static_cast<float>(i) * 310.0f, -560.0f}, {280.0f, 100.0f}, qualities[i])
            ->bind("QualitySetting", std::to_string(quality),
                   [&menu, quality] { menu.QualitySetting(quality); });
    }

    heading("Sensitivity Heading", -690.0f, "TILT SENSITIVITY");
    gui.sensitivity = kit.slider("Sensitivity", box, kTopLeft, {520.0f, -702.0f}, {560.0f, 36.0f},
                                 kMinSensitivity, kMaxSensitivity, 1.0f);
    gui.sensitivity->bind("EditSensitivity", [&menu](float) { menu.EditSensitivity(); });

    kit.button("Erase", box, kBottomLeft, {80.0f, 40.0f}, {380.0f, 100.0f}, "ERASE SAVE", kDanger, 38)
        ->bind("EraseSave", [&menu] { menu.EraseSave(); });
    kit.button("Settings Close", box, kBottomRight, {-80.0f, 40.0f}, {380.0f, 100.0f}, "CLOSE", kAccentDark)
        ->bind("SettingActive", "false", [&menu] { menu.SettingActive(false); });
    panel->setActive(false);
}

}  // namespace content
