/*
 * Restores the menu from the store when the scene wakes and switches its main views. awake() first
 * ends any pause or slow motion, then restores the settings and after them the vehicles; that
 * order matters, because the settings step marks vehicle 0 as bought and the vehicle step reads
 * that flag. storedVehicle() guards the stored choice for both start-up and CurrentPanel(), so
 * neither shows an index the list lacks. currentVehicleNumber is the vehicle on display, which may
 * differ from the stored choice while the player browses.
 */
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

// --- fields ---------------------------------------------------------------------------------------

void MainMenu::MenuPanels::describe(sw::Fields& f) const {
    f.add("MainMenu", MainMenu);
    f.add("SelectVehicle", SelectVehicle);
    f.add("SelectLevel", SelectLevel);
    f.add("EnoughMoney", EnoughMoney);
    f.add("Settings", Settings);
}

void MainMenu::MenuGUI::describe(sw::Fields& f) const {
    f.add("GameScore", GameScore);
    f.add("VehicleName", VehicleName);
    f.add("VehiclePrice", VehiclePrice);
    f.add("VehicleSpeed", VehicleSpeed);
    f.add("VehicleBraking", VehicleBraking);
    f.add("VehicleNitro", VehicleNitro);
    f.add("sensitivity", sensitivity);
    f.add("audio", audio);
    f.add("music", music);
    f.add("vibrateToggle", vibrateToggle);
    f.add("ButtonMode", ButtonMode);
    f.add("AccelMode", AccelMode);
    f.add("loadingBar", loadingBar);
    f.add("loading", loading);
    f.add("customizeVehicle", customizeVehicle);
    f.add("buyNewVehicle", buyNewVehicle);
}

void MainMenu::VehiclePower::describe(sw::Fields& f) const {
    f.add("speed", speed);
    f.add("braking", braking);
    f.add("nitro", nitro);
}

void MainMenu::VehicleSetting::describe(sw::Fields& f) const {
    f.add("name", name);
    f.add("price", price);
    f.add("vehicle", vehicle);
    f.add("wheelSmokes", wheelSmokes);
    f.add("ringMat", ringMat);
    f.add("smokeMat", smokeMat);
    f.add("rearWheels", rearWheels);
    f.nest("vehiclePower", vehiclePower);
    f.add("Bought", Bought);
}

void MainMenu::StarClass::describe(sw::Fields& f) const {
    f.add("Star1", Star1);
    f.add("Star2", Star2);
    f.add("Star3", Star3);
}

void MainMenu::LevelSetting::describe(sw::Fields& f) const {
    f.add("locked", locked);
    f.add("panel", panel);
    f.add("bestTime", bestTime);
    f.add("lockImage", lockImage);
    f.nest("stars", stars);
}

void MainMenu::GarageViews::describe(sw::Fields& f) const {
    f.add("showroom", showroom);
    f.add("customize", customize);
    f.add("paintShop", paintShop);
    f.add("wheelShop", wheelShop);
    f.add("powerUps", powerUps);
}

// The strings are the names that scenes, scripts and dumps go by, so renaming a member must leave
// its string alone. Nested records list their own members through their own describe().
void MainMenu::describe(sw::Fields& f) const {
    f.add("cameraRotateSpeed", cameraRotateSpeed);
    f.add("FadeBackGround", FadeBackGround);
    // The audio source is listed through the object that carries it; the test keeps an empty field
    // from being dereferenced.
    f.add("menuMusic", menuMusic != nullptr ? &menuMusic->object() : nullptr);
    f.add("vehicleRoot", vehicleRoot);
    f.add("allRestMaterials", allRestMaterials);
    f.nest("menuPanels", menuPanels);
    f.nest("menuGUI", menuGUI);
    f.add("vehicleSetting", vehicleSetting);
    f.add("levelSetting", levelSetting);
    f.nest("garageViews", garageViews);
}

// --- start-up and panels --------------------------------------------------------------------------

MainMenu::MainMenu(const MainMenuSettings& settings)
    : settings_(settings),
      transition_(
          *this,
          [this] {
              // These fields are still null while the constructor runs, so the transition receives
              // a function that reads them when called, not their values.
              return SceneTransition::Parts{FadeBackGround, menuGUI.loading, menuGUI.loadingBar};
          },
          [this] { return currentLevelNumber + 1; }) {}

MainMenu::~MainMenu() = default;

// With three vehicles a stored 3 or −1 yields 0. The store itself is not corrected, and an empty
// list yields 0 too, so the result is not proof that a record exists.
int MainMenu::storedVehicle() const {
    const std::int32_t stored = engine().store().readInt(keys::CurrentVehicle);
    return stored >= 0 && stored < static_cast<std::int32_t>(vehicleSetting.size()) ? stored : 0;
}

// The pointer leads into vehicleSetting, so it must not be kept across a change of the list's
// size.
MainMenu::VehicleSetting* MainMenu::shownRecord() {
    if (currentVehicleNumber < 0 || currentVehicleNumber >= static_cast<int>(vehicleSetting.size()))
        return nullptr;
    return &vehicleSetting[static_cast<std::size_t>(currentVehicleNumber)];
}

// Neither checks n nor stores it: an n outside the list hides every model, and the player's chosen
// vehicle stays what the store says.
void MainMenu::showVehicle(int n) {
    currentVehicleNumber = n;
    for (std::size_t i = 0; i < vehicleSetting.size(); ++i) {
        show(vehicleSetting[i].vehicle, static_cast<int>(i) == n);
    }
}

void MainMenu::awake() {
    sw::Engine& e = engine();
    // Whatever the last scene left (a pause, a slow motion) ends here.
    e.audio().setPaused(false);
    e.time().setTimeScale(1.0f);
    restoreSettings();
    restoreVehicles();
}

// The controls are set without notifying their handlers: the start-up stores exactly the defaults
// it names, and the handlers would only store again what the controls were set from.
void MainMenu::restoreSettings() {
    sw::Engine& e = engine();
    sw::Store& store = e.store();
    // VibrationActive works the opposite way to its name: a stored 0 switches the toggle on, any
    // other value switches it off.
    if (sw::ui::Toggle* t = menuGUI.vibrateToggle)
        t->setIsOnWithoutNotify(store.readInt(keys::VibrationActive) == 0);

    CurrentPanel(static_cast<int>(Panels::MainMenu));

    // A level given for this run on the command line holds over the saved one (which stays saved).
    const bool pinned = e.graphics().quality().pinned();
    // Stored levels run from 1 to 4 and engine levels from 0 to 3, so a stored 2 sets level 1 and
    // a stored 7 is clamped to 4, level 3. 0 counts as nothing chosen.
    if (const std::int32_t q = store.readInt(keys::QualitySettings); q != 0) {
        // A hand-edited level outside 1 … 4 is taken as the nearest one.
        if (!pinned)
            e.graphics().quality().setLevel(std::clamp(q, 1, 4) - 1, true);
    } else {
        // The default is stored even when the level is pinned for this run, so a later run without
        // the pin finds it.
        store.writeInt(keys::QualitySettings, 4);
        if (!pinned)
            e.graphics().quality().setLevel(3, true);
    }

    // 0 means nothing stored, so it cannot serve as a real sensitivity: it is replaced by 1 in
    // both the slider and the store.
    if (const float s = store.readFloat(keys::Sensitivity); s != 0.0f) {
        if (menuGUI.sensitivity != nullptr)
            menuGUI.sensitivity->setValueWithoutNotify(s);
    } else {
        if (menuGUI.sensitivity != nullptr)
            menuGUI.sensitivity->setValueWithoutNotify(1.0f);
        store.writeFloat(keys::Sensitivity, 1.0f);
    }

    currentLevelNumber = store.readInt(keys::CurrentLevelNumber);
    const std::int32_t unlocked = store.readInt(keys::CurrentLevelUnlocked);
    // The stored number is the highest open list position: 2 opens positions 0, 1 and 2. Levels
    // beyond it keep the flag they were built with.
    for (std::size_t i = 0; i < levelSetting.size(); ++i) {
        if (unlocked >= static_cast<std::int32_t>(i))
            levelSetting[i].locked = false;
    }
    currentLevel(currentLevelNumber);

    const std::string mode = store.readString(keys::ControlMode);
    // Only an empty mode is replaced by the default. A text that is neither of the two known modes
    // stays in the store and leaves both toggles as they were.
    if (mode.empty()) {
        store.writeString(keys::ControlMode, keys::controlMode::Buttons);
        if (menuGUI.ButtonMode != nullptr)
            menuGUI.ButtonMode->setIsOnWithoutNotify(true);
    } else if (mode == keys::controlMode::Buttons) {
        if (menuGUI.ButtonMode != nullptr)
            menuGUI.ButtonMode->setIsOnWithoutNotify(true);
    } else if (mode == keys::controlMode::Accel) {
        if (menuGUI.AccelMode != nullptr)
            menuGUI.AccelMode->setIsOnWithoutNotify(true);
    }

    // Vehicle 0 is the free one. Writing its flag at each start-up, before restoreVehicles() reads
    // it, means there is an owned vehicle even with a new or erased store.
    store.writeInt(keys::boughtVehicle(0), 1);

    // AudioActive and MusicActive are also inverted: 0 means on. Sound off sets the listener's
    // volume to 0, whereas music off mutes just the menu's own source.
    const bool soundOff = store.readInt(keys::AudioActive) != 0;
    if (menuGUI.audio != nullptr)
        menuGUI.audio->setIsOnWithoutNotify(!soundOff);
    e.audio().setListenerVolume(soundOff ? 0.0f : 1.0f);

    const bool musicOff = store.readInt(keys::MusicActive) != 0;
    if (menuGUI.music != nullptr)
        menuGUI.music->setIsOnWithoutNotify(!musicOff);
    if (menuMusic != nullptr)
        menuMusic->mute = musicOff;
}

void MainMenu::restoreVehicles() {
    sw::Store& store = engine().store();
    // Only the log mentions the bad index; it stays in the store, and each later read goes through
    // storedVehicle() again.
    if (const std::int32_t stored = store.readInt(keys::CurrentVehicle); stored != storedVehicle()) {
        sw::log::warning("CurrentVehicle " + std::to_string(stored) +
                         " is not in the showroom; showing vehicle 0");
    }
    currentVehicleNumber = storedVehicle();

    for (std::size_t i = 0; i < vehicleSetting.size(); ++i) {
        VehicleSetting& v = vehicleSetting[i];
        const int index = static_cast<int>(i);
        if (v.ringMat != nullptr)
            restoreRims(*v.ringMat, readColor(store, keys::vehicleWheelsColor(index)));
        // kNoColor marks a colour that was not stored; the smoke then gets its default tint, so a
        // tint left on the material by earlier use does not remain.
        if (v.smokeMat != nullptr) {
            const glm::vec4 smoke = readColor(store, keys::vehicleSmokeColor(index));
            v.smokeMat->setColor("_TintColor", smoke == kNoColor ? kDefaultSmoke : smoke);
        }
        if (store.readInt(keys::boughtVehicle(index)) == 1) {
            v.Bought = true;
            // This runs once per owned vehicle with the same outcome each time. A non-zero balance
            // is copied to gameScore; a balance of 0 is written back from gameScore, which is
            // still 0 in a new menu, so the player's coins do not change.
            if (const std::int32_t coins = store.readInt(keys::GameScore); coins != 0) {
                setGameScore(coins);
            } else {
                store.writeInt(keys::GameScore, getGameScore());
            }
        }
        // Every model is switched, not just the chosen one, so exactly one is active however the
        // scene was saved.
        show(v.vehicle, index == currentVehicleNumber);
    }
}

void MainMenu::restoreRims(sw::render::Material& rims, const glm::vec4& stored) {
    // A stored colour goes to "_DiffuseColor" alone; being the latest write, it is the one the
    // rims show.
    if (stored != kNoColor) {
        rims.setColor("_DiffuseColor", stored);
        return;
    }
    // Nothing stored: white under "_DiffuseColor", but a rim colour set on "_Color" earlier in this
    // run (erase-all's grey, just before this menu was rebuilt) stays the one the rims show, since
    // they show whichever of the two was written last.
    const bool keepShown = rims.latestColor("_Color", "_DiffuseColor") == "_Color";
    const glm::vec4 shown = rims.getColor("_Color");
    rims.setColor("_DiffuseColor", kWhite);
    // Writing "_Color" back with its own value changes no colour but makes it the latest write
    // again; without this the white just set would show instead.
    if (keepShown)
        rims.setColor("_Color", shown);
}

void MainMenu::CurrentPanel(int current) {
    // Panels has a fixed underlying type, so a number without an enumerator, such as 7, can be
    // held here and reaches the default branch below.
    activePanel = static_cast<Panels>(current);
    // Leaving the showroom on a vehicle that is not owned brings back the chosen one.
    if (const int stored = storedVehicle(); currentVehicleNumber != stored)
        showVehicle(stored);

    // Each of the three views is compared with the active one, so opening one closes the others.
    // Panels::Settings matches none of them and therefore hides all three; the settings panel
    // itself is switched by SettingActive().
    switch (activePanel) {
        case Panels::MainMenu:
        case Panels::SelectVehicle:
        case Panels::SelectLevel:
        case Panels::Settings:
            show(menuPanels.MainMenu, activePanel == Panels::MainMenu);
            show(menuPanels.SelectVehicle, activePanel == Panels::SelectVehicle);
            show(menuPanels.SelectLevel, activePanel == Panels::SelectLevel);
            break;
        default:
            break;  // not a view: only recorded
    }
}

// Leaves activePanel alone, so shownPanel() still reports the view underneath while the settings
// are open.
void MainMenu::SettingActive(bool visible) {
    show(menuPanels.Settings, visible);
}

void MainMenu::ClickExitButton() {
    engine().quit();
}

}  // namespace game
