#include <array>
#include <string>

#include "content/garage/choice_marks.h"
#include "content/garage/menu_kit.h"
#include "content/garage/menu_panels.h"
#include "engine/core/scene.h"
#include "engine/render/graphics.h"
#include "engine/render/quality_settings.h"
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
constexpr float kMarkPad = 7.0f;  ///< reference pixels of the chosen level's frame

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
        kit.toggle("Drift Assist", box, kBottomLeft, {510.0f, 30.0f}, "DRIFT ASSIST", true);
    assist->setIsOnWithoutNotify(store.readInt(game::keys::DriftAssistOff) == 0);
    assist->bind("DriftAssist", [&store, assist](bool) {
        store.writeInt(game::keys::DriftAssistOff, assist->isOn() ? 0 : 1);
    });
}

// The four quality levels in a row as wide as the toggles above; the one the game runs at wears a
// frame and a tick (with --quality N, the level of this run rather than the one stored).
void buildQualityButtons(MenuKit& kit, sw::SceneObject* box, game::MainMenu& menu) {
    const std::array<const char*, 4> qualities{"LOW", "MEDIUM", "HIGH", "ULTRA"};
    const vec2 size{295.0f, 90.0f};
    auto* marks = box->add<ChoiceMarks>();
    auto* ticks = box->add<ChoiceMarks>();
    for (std::size_t i = 0; i < qualities.size(); ++i) {
        const int quality = static_cast<int>(i) + 1;
        const std::string name = std::string("Quality ") + qualities[i];
        const vec2 at{80.0f + static_cast<float>(i) * 315.0f, -462.0f};
        marks->marks.push_back(kit.mark(name + " Chosen", box, kTopLeft, at, size, kMarkPad));
        sw::ui::Button* b = kit.button(name, box, kTopLeft, at, size, qualities[i]);
        b->bind("QualitySetting", std::to_string(quality),
                [&menu, quality] { menu.QualitySetting(quality); });
        sw::SceneObject* tick =
            &kit.image(name + " Tick", &b->object(), kLeft, {16.0f, 0.0f}, {44.0f, 44.0f}, kAccent, "check")
                 ->object();
        ticks->marks.push_back(tick);
    }
    const sw::render::QualitySettings& quality = kit.scene().engine().graphics().quality();
    marks->chosen = [&quality] { return quality.levelIndex(); };
    ticks->chosen = marks->chosen;
}

// Erasing cannot be undone, so the button only asks; the question's ERASE erases.
void buildErase(MenuKit& kit, sw::SceneObject* panel, sw::SceneObject* box, game::MainMenu& menu) {
    const MenuKit::Question ask = kit.question(
        "EraseConfirm", panel,
        "ERASE THE WHOLE SAVE?\nCoins, cars, paints, wheels, levels\nand best times are lost for good.",
        "ERASE", kDanger);
    ask.act->bind("EraseSave", [&menu] { menu.EraseSave(); });
    sw::SceneObject* root = ask.root;
    kit.button("Erase", box, kBottomLeft, {80.0f, 30.0f}, {380.0f, 100.0f}, "ERASE SAVE", kDanger, 38)
        ->bind("Show", "EraseConfirm", [root] { root->setActive(true); });
}

}  // namespace

void buildSettingsPanel(MenuKit& kit, sw::SceneObject* canvas, game::MainMenu& menu) {
    sw::SceneObject* panel = kit.layer("Settings Panel", canvas);
    menu.menuPanels.Settings = panel;
    kit.backdrop("Settings Shade", panel, kShade);
    // Low enough to stay clear of the coin balance in the top right corner on every screen shape.
    sw::SceneObject* box = &kit.card("Settings Card", panel, kCentre, {0.0f, -20.0f}, {1400.0f, 780.0f},
                                     {0.07f, 0.08f, 0.11f, 0.97f})
                                ->object();
    kit.text("Settings Title", box, kTop, {0.0f, -20.0f}, {900.0f, 90.0f}, "SETTINGS", 60,
             Text::Alignment::Center);

    auto heading = [&](const std::string& name, float y, const std::string& label) {
        kit.text(name, box, kTopLeft, {80.0f, y}, {500.0f, 46.0f}, label, 32)->setColor(kDim);
    };
    auto& gui = menu.menuGUI;

    heading("Controls Heading", -100.0f, "CONTROLS");
    gui.ButtonMode = kit.toggle("Button Mode", box, kTopLeft, {80.0f, -146.0f}, "BUTTONS", false);
    sw::ui::Toggle* buttons = gui.ButtonMode;
    buttons->bind("ControlModeButtons", [&menu, buttons](bool) { menu.ControlModeButtons(*buttons); });
    gui.AccelMode = kit.toggle("Accel Mode", box, kTopLeft, {510.0f, -146.0f}, "TILT", false);
    sw::ui::Toggle* accel = gui.AccelMode;
    accel->bind("ControlModeAccel", [&menu, accel](bool) { menu.ControlModeAccel(*accel); });
    pairModes(buttons, accel);
    gui.vibrateToggle = kit.toggle("Vibration", box, kTopLeft, {940.0f, -146.0f}, "VIBRATION", true);
    sw::ui::Toggle* vibrate = gui.vibrateToggle;
    vibrate->bind("DisableVibration", [&menu, vibrate](bool) { menu.DisableVibration(*vibrate); });

    heading("Sound Heading", -258.0f, "SOUND");
    gui.audio = kit.toggle("Audio", box, kTopLeft, {80.0f, -304.0f}, "SOUND", true);
    sw::ui::Toggle* audio = gui.audio;
    audio->bind("DisableAudioButton", [&menu, audio](bool) { menu.DisableAudioButton(*audio); });
    gui.music = kit.toggle("Music", box, kTopLeft, {510.0f, -304.0f}, "MUSIC", true);
    sw::ui::Toggle* music = gui.music;
    music->bind("DisableMusicButton", [&menu, music](bool) { menu.DisableMusicButton(*music); });
    // The best lap's ghost car: on until the player switches it off, and only a switch stores it,
    // so a fresh or erased store gains no key from it.
    sw::Store& store = kit.scene().engine().store();
    sw::ui::Toggle* ghost = kit.toggle("Ghost Car", box, kTopLeft, {940.0f, -304.0f}, "GHOST CAR",
                                       store.readInt(game::keys::GhostActive) == 0);
    ghost->bind("DisableGhost",
                [&store, ghost](bool) { store.writeInt(game::keys::GhostActive, ghost->isOn() ? 0 : 1); });

    buildDriftAssistToggle(kit, box, store);

    heading("Quality Heading", -416.0f, "GRAPHICS");
    buildQualityButtons(kit, box, menu);

    heading("Sensitivity Heading", -575.0f, "TILT SENSITIVITY");
    gui.sensitivity = kit.slider("Sensitivity", box, kTopLeft, {520.0f, -580.0f}, {560.0f, 36.0f},
                                 kMinSensitivity, kMaxSensitivity, 1.0f);
    gui.sensitivity->bind("EditSensitivity", [&menu](float) { menu.EditSensitivity(); });

    buildErase(kit, panel, box, menu);
    kit.backButton("Settings Close", box, kBottomRight, {-80.0f, 30.0f}, {380.0f, 100.0f}, "CLOSE",
                   kAccentDark)
        ->bind("SettingActive", "false", [&menu] { menu.SettingActive(false); });
    panel->setActive(false);
}

}  // namespace content
