#include "game/menu/main_menu.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/runtime/engine.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/math/rotation.h"
#include "engine/math/scalar.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/store/store.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/race/format_seconds_script.h"
#include "game/race/time_text.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kNoColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< what readColor gives for "nothing stored"
constexpr glm::vec4 kDefaultSmoke{0.8f, 0.8f, 0.8f, 0.2f};
constexpr float kSmokeAlpha = 0.2f;
constexpr glm::vec4 kRestColor{0.7f, 0.7f, 0.7f,
                               1.0f};  ///< what erase-all leaves on the restorable materials

constexpr glm::vec4 kOpenLevel{0.3f, 0.3f, 0.3f, 1.0f};
constexpr glm::vec4 kLockedLevel{1.0f, 0.5f, 0.5f, 1.0f};

/// Vehicles for sale and their prices; the record's own price is only what the label shows.
constexpr std::int32_t kVehicle1Price = 10000;
constexpr std::int32_t kVehicle2Price = 25000;
/// Random colour components run over 0 … 1.1, both ends included.
constexpr float kRandomColorMax = 1.1f;

void show(sw::SceneObject* object, bool visible) {
    if (object != nullptr)
        object->setActive(visible);
}
void setText(sw::ui::Text* text, std::string value) {
    if (text != nullptr)
        text->setText(std::move(value));
}
void setBar(sw::ui::Slider* slider, float value) {
    if (slider != nullptr)
        slider->setValue(value);
}
sw::SceneObject* objectOf(sw::ui::UiElement* element) {
    return element != nullptr ? &element->object() : nullptr;
}

}  // namespace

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

void MainMenu::describe(sw::Fields& f) const {
    f.add("cameraRotateSpeed", cameraRotateSpeed);
    f.add("FadeBackGround", FadeBackGround);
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
              return SceneTransition::Parts{FadeBackGround, menuGUI.loading, menuGUI.loadingBar};
          },
          [this] { return currentLevelNumber + 1; }) {}

MainMenu::~MainMenu() = default;

int MainMenu::storedVehicle() const {
    const std::int32_t stored = engine().store().readInt(keys::CurrentVehicle);
    return stored >= 0 && stored < static_cast<std::int32_t>(vehicleSetting.size()) ? stored : 0;
}

MainMenu::VehicleSetting* MainMenu::shownRecord() {
    if (currentVehicleNumber < 0 || currentVehicleNumber >= static_cast<int>(vehicleSetting.size()))
        return nullptr;
    return &vehicleSetting[static_cast<std::size_t>(currentVehicleNumber)];
}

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
    if (sw::ui::Toggle* t = menuGUI.vibrateToggle)
        t->setIsOnWithoutNotify(store.readInt(keys::VibrationActive) == 0);

    CurrentPanel(static_cast<int>(Panels::MainMenu));

    if (const std::int32_t q = store.readInt(keys::QualitySettings); q != 0) {
        // A hand-edited level outside 1 … 4 is taken as the nearest one.
        e.graphics().quality().setLevel(std::clamp(q, 1, 4) - 1, true);
    } else {
        store.writeInt(keys::QualitySettings, 4);
        e.graphics().quality().setLevel(3, true);
    }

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
    for (std::size_t i = 0; i < levelSetting.size(); ++i) {
        if (unlocked >= static_cast<std::int32_t>(i))
            levelSetting[i].locked = false;
    }
    currentLevel(currentLevelNumber);

    const std::string mode = store.readString(keys::ControlMode);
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

    store.writeInt(keys::boughtVehicle(0), 1);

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
    if (const std::int32_t stored = store.readInt(keys::CurrentVehicle); stored != storedVehicle()) {
        sw::log::warning("CurrentVehicle " + std::to_string(stored) +
                         " is not in the showroom; showing vehicle 0");
    }
    currentVehicleNumber = storedVehicle();

    for (std::size_t i = 0; i < vehicleSetting.size(); ++i) {
        VehicleSetting& v = vehicleSetting[i];
        const int index = static_cast<int>(i);
        if (v.ringMat != nullptr) {
            const glm::vec4 rims = readColor(store, keys::vehicleWheelsColor(index));
            v.ringMat->setColor("_DiffuseColor", rims == kNoColor ? kWhite : rims);
        }
        if (v.smokeMat != nullptr) {
            const glm::vec4 smoke = readColor(store, keys::vehicleSmokeColor(index));
            v.smokeMat->setColor("_TintColor", smoke == kNoColor ? kDefaultSmoke : smoke);
        }
        if (store.readInt(keys::boughtVehicle(index)) == 1) {
            v.Bought = true;
            if (const std::int32_t coins = store.readInt(keys::GameScore); coins != 0) {
                setGameScore(coins);
            } else {
                store.writeInt(keys::GameScore, getGameScore());
            }
        }
        show(v.vehicle, index == currentVehicleNumber);
    }
}

void MainMenu::CurrentPanel(int current) {
    activePanel = static_cast<Panels>(current);
    // Leaving the showroom on a vehicle that is not owned brings back the chosen one.
    if (const int stored = storedVehicle(); currentVehicleNumber != stored)
        showVehicle(stored);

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

void MainMenu::SettingActive(bool visible) {
    show(menuPanels.Settings, visible);
}

void MainMenu::ClickExitButton() {
    engine().quit();
}

// --- showroom -------------------------------------------------------------------------------------

void MainMenu::update() {
    const float dt = engine().time().deltaTime();
    VehicleSetting* r = shownRecord();
    if (r != nullptr)
        spinPreview(*r, dt);
    transition_.loadingRule();
    if (r != nullptr)
        showVehicleInfo(*r);
    turnTable(dt);
}

void MainMenu::spinPreview(VehicleSetting& r, float dt) {
    if (engine().store().readInt(keys::donsunmu) == 1) {
        if (r.rearWheels != nullptr) {
            sw::Transform& wheels = r.rearWheels->transform();
            wheels.setLocalRotation(wheels.localRotation() *
                                    sw::math::angleAxis(dt * settings_.wheelSpinSpeed, {1.0f, 0.0f, 0.0f}));
        }
        show(r.wheelSmokes, true);
    } else {
        show(r.wheelSmokes, false);
    }
}

void MainMenu::showVehicleInfo(VehicleSetting& r) {
    setBar(menuGUI.VehicleSpeed, r.vehiclePower.speed / 100.0f);
    setBar(menuGUI.VehicleBraking, r.vehiclePower.braking / 100.0f);
    setBar(menuGUI.VehicleNitro, r.vehiclePower.nitro / 100.0f);
    setText(menuGUI.VehicleName, r.name);
    if (r.Bought) {
        show(menuGUI.customizeVehicle, true);
        show(menuGUI.buyNewVehicle, false);
        setText(menuGUI.VehiclePrice, "BOUGHT");
        engine().store().writeInt(keys::CurrentVehicle, currentVehicleNumber);
    } else {
        show(menuGUI.customizeVehicle, false);
        show(menuGUI.buyNewVehicle, true);
        setText(menuGUI.VehiclePrice, "COST: " + std::to_string(r.price));
    }
}

void MainMenu::turnTable(float dt) {
    const sw::Input& input = engine().input();
    // Fingers (and the mouse) that the UI took, on a button or a slider, are not the showroom's.
    const sw::Touch* finger = nullptr;
    int fingers = 0;
    for (const sw::Touch& t : input.touches()) {
        if (input.touchConsumed(t.id))
            continue;
        finger = &t;
        ++fingers;
    }
    const bool mouseDrag = input.mouseButton(0) && !input.pointerConsumed();
    if (mouseDrag)
        ++fingers;

    sw::SceneObject* cameraObject = scene().mainCamera();
    sw::render::Camera* camera = cameraObject != nullptr ? cameraObject->get<sw::render::Camera>() : nullptr;
    const float idleStep = cameraRotateSpeed * settings_.idleTurn;

    if (fingers != 1 || activePanel == Panels::SelectLevel) {
        x = sw::math::lerp(x, idleStep, dt * settings_.turnEasing);
        if (camera != nullptr) {
            camera->fieldOfView = sw::math::lerp(camera->fieldOfView, settings_.restingFieldOfView, dt);
        }
    } else {
        const glm::vec2 moved = finger != nullptr ? finger->delta : input.pointerDelta();
        const bool dragging = finger != nullptr ? finger->phase == sw::TouchPhase::Moved || moved.x != 0.0f
                                                : moved != glm::vec2(0.0f);
        if (dragging) {
            const float c = std::clamp(moved.x, -settings_.dragLimit, settings_.dragLimit);
            x = sw::math::lerp(x, c * cameraRotateSpeed, dt * settings_.turnEasing);
            if (camera != nullptr) {
                const float limited =
                    std::clamp(camera->fieldOfView, settings_.dragFieldOfView, settings_.restingFieldOfView);
                camera->fieldOfView = sw::math::lerp(limited, settings_.dragFieldOfView, dt);
            }
        }
    }

    if (vehicleRoot == nullptr)
        return;
    const glm::vec3 pivot = vehicleRoot->transform().position();
    const glm::quat turn = sw::math::angleAxis(x, {0.0f, 1.0f, 0.0f});
    sw::Transform& rig = transform();
    rig.setPosition(pivot + turn * (rig.position() - pivot));
    rig.setRotation(turn * rig.rotation());
}

void MainMenu::NextVehicle() {
    if (vehicleSetting.empty())
        return;
    const int count = static_cast<int>(vehicleSetting.size());
    showVehicle((currentVehicleNumber + 1) % count);
}

void MainMenu::PreviousVehicle() {
    if (vehicleSetting.empty())
        return;
    const int count = static_cast<int>(vehicleSetting.size());
    showVehicle((currentVehicleNumber - 1 + count) % count);
}

void MainMenu::BuyVehicle() {
    std::int32_t price = 0;
    if (currentVehicleNumber == 1) {
        price = kVehicle1Price;
    } else if (currentVehicleNumber == 2) {
        price = kVehicle2Price;
    } else {
        return;
    }
    sw::Store& store = engine().store();
    const std::int32_t coins = store.readInt(keys::GameScore);
    if (coins < price) {
        show(menuPanels.EnoughMoney, true);
        return;
    }
    store.writeInt(keys::boughtVehicle(currentVehicleNumber), 1);
    if (VehicleSetting* r = shownRecord())
        r->Bought = true;
    store.writeInt(keys::GameScore, coins - price);
}

void MainMenu::ActiveCurrentColor(sw::ui::Image* activeImage) {
    if (activeImage == nullptr)
        return;
    mainColor = activeImage->color();
    const glm::vec4 smoke{mainColor.x, mainColor.y, mainColor.z, kSmokeAlpha};
    if (VehicleSetting* r = shownRecord(); r != nullptr && r->smokeMat != nullptr)
        r->smokeMat->setColor("_TintColor", smoke);
    storeColor(engine().store(), keys::vehicleSmokeColor(currentVehicleNumber), smoke);
}

void MainMenu::ActiveSmokeColor(sw::ui::Image* activeImage) {
    show(objectOf(activeImage), true);
}

void MainMenu::RandomColor() {
    VehicleSetting* r = shownRecord();
    if (r == nullptr)
        return;
    sw::Engine& e = engine();
    const float top = std::nextafter(kRandomColorMax, 2.0f * kRandomColorMax);
    auto draw = [&] { return e.randomRange(0.0f, top); };
    const glm::vec4 rims{draw(), draw(), draw(), 1.0f};
    const glm::vec4 smoke{draw(), draw(), draw(), kSmokeAlpha};
    if (r->ringMat != nullptr)
        r->ringMat->setColor("_Color", rims);
    if (r->smokeMat != nullptr)
        r->smokeMat->setColor("_TintColor", smoke);
    // Stored as the materials now hold them.
    if (r->ringMat != nullptr) {
        storeColor(e.store(), keys::vehicleWheelsColor(currentVehicleNumber), r->ringMat->getColor("_Color"));
    }
    if (r->smokeMat != nullptr) {
        storeColor(e.store(), keys::vehicleSmokeColor(currentVehicleNumber),
                   r->smokeMat->getColor("_TintColor"));
    }
}

// --- levels ---------------------------------------------------------------------------------------

void MainMenu::currentLevel(int current) {
    const sw::Store& store = engine().store();
    const auto* formatter = object().get<FormatSecondsScript>();
    for (std::size_t i = 0; i < levelSetting.size(); ++i) {
        LevelSetting& level = levelSetting[i];
        sw::ui::Image* face = level.panel != nullptr ? level.panel->object().get<sw::ui::Image>() : nullptr;
        const bool selected = static_cast<int>(i) == current;
        // The selected button is white and clickable even when its record is locked.
        const bool open = selected || !level.locked;
        if (selected)
            currentLevelNumber = current;
        if (face != nullptr)
            face->setColor(selected ? kWhite : level.locked ? kLockedLevel : kOpenLevel);
        if (level.panel != nullptr)
            level.panel->setInteractable(open);
        show(objectOf(level.lockImage), !open);
        if (selected)
            engine().store().writeInt(keys::CurrentLevelNumber, currentLevelNumber);

        if (level.bestTime == nullptr)
            continue;
        const int raceScene = static_cast<int>(i) + 1;
        const float best = store.readFloat(keys::bestTime(raceScene));
        if (best == 0.0f)
            continue;
        // Stars are only ever lit; an unearned one keeps the colour the scene gave it.
        const std::int32_t stars = store.readInt(keys::levelStar(raceScene));
        if (stars >= 1 && stars <= 3) {
            sw::ui::Image* lit[] = {level.stars.Star1, level.stars.Star2, level.stars.Star3};
            for (int s = 0; s < stars; ++s) {
                if (lit[s] != nullptr)
                    lit[s]->setColor(kWhite);
            }
        }
        level.bestTime->setText("BEST : " +
                                (formatter != nullptr ? formatter->FormatSeconds(best) : timeText(best)));
    }
}

void MainMenu::StartGame() {
    if (startingGame)
        return;
    // A stored selection the level list no longer has would load no scene and leave the player on
    // the loading screen for good.
    if (currentLevelNumber < 0 || currentLevelNumber >= static_cast<std::int32_t>(levelSetting.size())) {
        sw::log::warning("no level is selected; choose one before starting");
        return;
    }
    transition_.begin(settings_.startWait);
    startingGame = true;
}

// --- settings -------------------------------------------------------------------------------------

void MainMenu::ControlModeButtons(sw::ui::Toggle& value) {
    if (value.isOn())
        engine().store().writeString(keys::ControlMode, keys::controlMode::Buttons);
}

void MainMenu::ControlModeAccel(sw::ui::Toggle& value) {
    if (value.isOn())
        engine().store().writeString(keys::ControlMode, keys::controlMode::Accel);
}

void MainMenu::DisableVibration(sw::ui::Toggle& toggle) {
    engine().store().writeInt(keys::VibrationActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::QualitySetting(int quality) {
    engine().graphics().quality().setLevel(quality - 1, true);
    engine().store().writeInt(keys::QualitySettings, quality);
}

void MainMenu::EditSensitivity() {
    if (menuGUI.sensitivity != nullptr)
        engine().store().writeFloat(keys::Sensitivity, menuGUI.sensitivity->value());
}

void MainMenu::DisableAudioButton(sw::ui::Toggle& toggle) {
    engine().audio().setListenerVolume(toggle.isOn() ? 1.0f : 0.0f);
    engine().store().writeInt(keys::AudioActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::DisableMusicButton(sw::ui::Toggle& toggle) {
    if (menuMusic != nullptr)
        menuMusic->mute = !toggle.isOn();
    engine().store().writeInt(keys::MusicActive, toggle.isOn() ? 0 : 1);
}

void MainMenu::EraseSave() {
    sw::Engine& e = engine();
    e.store().deleteAll();
    currentVehicleNumber = 0;
    e.scenes().load(0);
    for (sw::render::Material* m : allRestMaterials) {
        if (m != nullptr)
            m->setColor("_Color", kRestColor);
    }
}

// --- garage views ---------------------------------------------------------------------------------

void MainMenu::CustomizeVehicle() {
    const VehicleSetting* r = shownRecord();
    if (r == nullptr || !r->Bought)
        return;
    show(garageViews.showroom, false);
    show(garageViews.customize, true);
}

void MainMenu::OutCustomizeVehicle() {
    show(garageViews.paintShop, false);
    show(garageViews.wheelShop, false);
    show(garageViews.customize, false);
    show(garageViews.showroom, true);
}

void MainMenu::OpenPaintShop() {
    show(garageViews.customize, false);
    show(garageViews.paintShop, true);
}

void MainMenu::OpenWheelShop() {
    show(garageViews.customize, false);
    show(garageViews.wheelShop, true);
}

void MainMenu::CloseShop() {
    show(garageViews.paintShop, false);
    show(garageViews.wheelShop, false);
    show(garageViews.customize, true);
}

void MainMenu::OpenPowerUps() {
    show(garageViews.showroom, false);
    show(garageViews.powerUps, true);
}

void MainMenu::ClosePowerUps() {
    show(garageViews.powerUps, false);
    show(garageViews.showroom, true);
}

}  // namespace game
