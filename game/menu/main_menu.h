#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "game/race/scene_transition.h"

namespace sw {
class AsyncLoad;
class SceneObject;
namespace audio {
class AudioSource;
}
namespace render {
class Material;
}
namespace ui {
class Animator;
class Button;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace ui
}  // namespace sw

namespace game {

/// The menu's main views, as the navigation buttons pass them to MainMenu::CurrentPanel.
enum class Panels : std::int32_t { MainMenu = 0, SelectVehicle = 1, SelectLevel = 2, Settings = 3 };

struct MainMenuSettings {
    float idleTurn = 0.02f;   ///< × cameraRotateSpeed: degrees per frame the showroom turns by itself, ≥ 0
    float turnEasing = 3.0f;  ///< 1/s, how fast the turn step follows its target, > 0
    float dragLimit = 2.0f;   ///< pixels of a frame's drag that count at most, > 0
    float restingFieldOfView = 60.0f;  ///< degrees the camera zooms back out to, 1 … 179
    float dragFieldOfView =
        50.0f;  ///< degrees the camera zooms in to while a finger drags, 1 … restingFieldOfView
    float wheelSpinSpeed =
        1000.0f;  ///< degrees per second of scaled time the wheel-spin preview turns the rear wheels
    float startWait = 1.5f;  ///< s of scaled fade before a level's loading screen, ≥ 0
};

// The menu scene's controller. When it wakes it restores every setting, purchase and choice from
// the store into the menu's controls, materials and showroom; afterwards it switches the panels,
// runs the turntable showroom and its purchases and colours, the level selection and the settings,
// and starts a level through the scene transition.
class MainMenu : public sw::Behaviour {
  public:
    /// Scene objects that are shown and hidden as whole panels.
    struct MenuPanels {
        sw::SceneObject* MainMenu = nullptr;
        sw::SceneObject* SelectVehicle = nullptr;
        sw::SceneObject* SelectLevel = nullptr;
        sw::SceneObject* EnoughMoney = nullptr;  ///< the notice shown when coins do not cover a vehicle
        sw::SceneObject* Settings = nullptr;
        void describe(sw::Fields& f) const;
    };

    struct MenuGUI {
        sw::ui::Text* GameScore = nullptr;  ///< the coin text (the power-up shop's coin display fills it)
        sw::ui::Text* VehicleName = nullptr;
        sw::ui::Text* VehiclePrice = nullptr;  ///< "BOUGHT" or "COST: " and the price
        sw::ui::Slider* VehicleSpeed = nullptr;
        sw::ui::Slider* VehicleBraking = nullptr;
        sw::ui::Slider* VehicleNitro = nullptr;
        sw::ui::Slider* sensitivity = nullptr;
        sw::ui::Toggle* audio = nullptr;
        sw::ui::Toggle* music = nullptr;
        sw::ui::Toggle* vibrateToggle = nullptr;
        sw::ui::Toggle* ButtonMode = nullptr;
        sw::ui::Toggle* AccelMode = nullptr;
        sw::ui::Image* loadingBar = nullptr;
        sw::SceneObject* loading = nullptr;           ///< the loading screen
        sw::SceneObject* customizeVehicle = nullptr;  ///< controls shown for an owned vehicle
        sw::SceneObject* buyNewVehicle = nullptr;     ///< controls shown for a vehicle not owned
        void describe(sw::Fields& f) const;
    };

    struct VehiclePower {
        float speed = 80.0f;  ///< the bars show each value / 100
        float braking = 1000.0f;
        float nitro = 10.0f;
        void describe(sw::Fields& f) const;
    };

    /// One showroom vehicle; its position in `vehicleSetting` is its vehicle index.
    struct VehicleSetting {
        std::string name = "Vehicle 1";
        std::int32_t price = 20000;                ///< shown after "COST: "
        sw::SceneObject* vehicle = nullptr;        ///< the displayed model; only the shown one is active
        sw::SceneObject* wheelSmokes = nullptr;    ///< shown during the wheel-spin preview
        sw::render::Material* ringMat = nullptr;   ///< rims: "_DiffuseColor" and "_Color"
        sw::render::Material* smokeMat = nullptr;  ///< tyre smoke: "_TintColor"
        sw::SceneObject* rearWheels = nullptr;     ///< spun about its own x axis by the preview
        VehiclePower vehiclePower;
        bool Bought = false;
        void describe(sw::Fields& f) const;
    };

    struct StarClass {
        sw::ui::Image* Star1 = nullptr;
        sw::ui::Image* Star2 = nullptr;
        sw::ui::Image* Star3 = nullptr;
        void describe(sw::Fields& f) const;
    };

    /// One level button; its position in `levelSetting` is the level list position.
    struct LevelSetting {
        bool locked = true;  ///< the start-up only ever clears it
        sw::ui::Button* panel = nullptr;
        sw::ui::Text* bestTime = nullptr;  ///< may be left empty
        sw::ui::Image* lockImage = nullptr;
        StarClass stars;
        void describe(sw::Fields& f) const;
    };

    /// The garage's views inside the showroom panel, opened by their buttons.
    struct GarageViews {
        sw::SceneObject* showroom = nullptr;   ///< the showroom's own controls
        sw::SceneObject* customize = nullptr;  ///< the customisation view of an owned vehicle
        sw::SceneObject* paintShop = nullptr;
        sw::SceneObject* wheelShop = nullptr;
        sw::SceneObject* powerUps = nullptr;  ///< the power-up shop
        void describe(sw::Fields& f) const;
    };

    explicit MainMenu(const MainMenuSettings& settings = {});
    ~MainMenu() override;

    float cameraRotateSpeed = 5.0f;  ///< turntable speed factor
    // "FadeBackGround" keeps its capital G: scenes, scripts and `dump fields` know it so.
    sw::ui::Animator* FadeBackGround = nullptr;  ///< the screen fade, bool "FadeOut"
    sw::audio::AudioSource* menuMusic = nullptr;
    sw::SceneObject* vehicleRoot = nullptr;               ///< the point the showroom turns around
    std::vector<sw::render::Material*> allRestMaterials;  ///< erase-all greys their "_Color"
    MenuPanels menuPanels;
    MenuGUI menuGUI;
    std::vector<VehicleSetting> vehicleSetting;
    std::vector<LevelSetting> levelSetting;
    GarageViews garageViews;

    // Panels.
    void CurrentPanel(int current);
    /// Shows (true) or hides the settings panel; the other panels stay as they are.
    void SettingActive(bool visible);
    void ClickExitButton();

    // Showroom.
    void NextVehicle();
    void PreviousVehicle();
    void BuyVehicle();
    /// A smoke-colour swatch, passing its image.
    void ActiveCurrentColor(sw::ui::Image* activeImage);
    /// Shows the object that carries the image.
    void ActiveSmokeColor(sw::ui::Image* activeImage);
    void RandomColor();

    // Levels.
    void currentLevel(int current);
    void StartGame();

    // Settings.
    void ControlModeButtons(sw::ui::Toggle& value);
    void ControlModeAccel(sw::ui::Toggle& value);
    void DisableVibration(sw::ui::Toggle& toggle);
    void DisableAudioButton(sw::ui::Toggle& toggle);
    void DisableMusicButton(sw::ui::Toggle& toggle);
    void QualitySetting(int quality);
    void EditSensitivity();
    void EraseSave();

    // Garage views.
    /// Opens the customisation view while an owned vehicle is shown.
    void CustomizeVehicle();
    void OutCustomizeVehicle();
    void OpenPaintShop();
    void OpenWheelShop();
    /// Leaves the paint or wheel shop for the customisation view.
    void CloseShop();
    void OpenPowerUps();
    void ClosePowerUps();

    [[nodiscard]] const char* typeName() const override { return "MainMenu"; }
    void describe(sw::Fields& fields) const override;

    // Read-only views of the private state, for tools and tests.
    [[nodiscard]] Panels shownPanel() const { return activePanel; }
    [[nodiscard]] int shownVehicle() const { return currentVehicleNumber; }
    [[nodiscard]] float turnStep() const { return x; }
    [[nodiscard]] glm::vec4 lastSwatchColor() const { return mainColor; }
    [[nodiscard]] const std::shared_ptr<sw::AsyncLoad>& sceneLoadingOperation() const {
        return transition_.sceneLoadingOperation();
    }

  private:
    void awake() override;
    void update() override;

    [[nodiscard]] std::int32_t getGameScore() const { return gameScore; }
    void setGameScore(std::int32_t value) { gameScore = value; }

    /// The chosen vehicle as stored; an index the list does not have counts as vehicle 0.
    [[nodiscard]] int storedVehicle() const;
    /// Makes vehicle n the shown one: its model alone is active.
    void showVehicle(int n);
    /// The record of the shown vehicle; nullptr only while the list is empty.
    [[nodiscard]] VehicleSetting* shownRecord();
    void restoreSettings();
    void restoreVehicles();
    /// Start-up's rim colour: the stored one, else white.
    static void restoreRims(sw::render::Material& rims, const glm::vec4& stored);
    void spinPreview(VehicleSetting& r, float dt);
    void showVehicleInfo(VehicleSetting& r);
    void turnTable(float dt);

    MainMenuSettings settings_;
    std::int32_t gameScore = 0;  ///< copy of the balance, used only by the start-up
    Panels activePanel = Panels::MainMenu;
    float x = 0.0f;  ///< degrees per frame the showroom turns
    int currentVehicleNumber = 0;
    std::int32_t currentLevelNumber = 0;
    glm::vec4 mainColor{0.0f};  ///< the last smoke colour picked from a swatch
    bool startingGame = false;
    SceneTransition transition_;
};

}  // namespace game
