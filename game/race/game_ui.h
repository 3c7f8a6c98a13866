#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "game/race/scene_transition.h"
#include "vehicle/race_link.h"

namespace sw {
class SceneObject;
namespace audio {
class AudioClip;
class AudioSource;
}  // namespace audio
namespace ui {
class Animator;
class Image;
class Text;
class Toggle;
}  // namespace ui
}  // namespace sw

namespace game {

class AIVehicle;

struct GameUISettings {
    float countdownStep = 1.0f;      ///< s of scaled time per countdown number, > 0
    int countdownFontSize = 200;     ///< reference pixels the countdown label starts each number at
    float countdownShrink = 2.0f;    ///< 1/s, how fast the label's font size eases toward 1
    float driftCooldown = 1.0f;      ///< s of scaled time after a scored slide before it is banked
    float driftRingSpin = 500.0f;    ///< degrees per second the full drift ring turns clockwise
    float coinNoticeSeconds = 1.5f;  ///< s the free-drive coin notice stays up
    float transitionWait = 1.5f;     ///< s of fade before a restart's or menu's loading screen
};

// The race controller, placed once in every race scene and in free drive. It runs the countdown,
// the gauges, the clock and drift display, drift scoring, the results at the finish, pause and
// resume, and the way out of the race (restart, back to the menu). Its public flags and drift
// counter are the race's shared state: the driver, the chase camera and the vehicle read and
// write them directly through `manage`, every frame or physics step.
class GameUI : public sw::Behaviour, public sw::RaceLink {
  public:
    struct Panels {
        struct GameStart {
            sw::SceneObject* root = nullptr;      ///< the start panel
            sw::ui::Text* startTimeUI = nullptr;  ///< the countdown label; its object carries an audio source
            sw::SceneObject* loading = nullptr;   ///< the loading screen
            sw::ui::Image* loadingBar = nullptr;
            sw::ui::Animator* FadeBackGround = nullptr;  ///< the fade, bool "FadeOut"
            void describe(sw::Fields& f) const;
        };
        struct GamePlay {
            sw::SceneObject* root = nullptr;       ///< the driving panel
            sw::SceneObject* buttonsUI = nullptr;  ///< on-screen pedals and steering buttons
            sw::SceneObject* accelUI = nullptr;    ///< the tilt-control panel
            sw::ui::Image* wrongWay = nullptr;
            sw::ui::Image* driftWheel = nullptr;  ///< the drift ring
            sw::ui::Image* brakeWarning = nullptr;
            sw::ui::Text* currentTime = nullptr;
            sw::ui::Text* bestTime = nullptr;
            sw::ui::Text* driftCoins = nullptr;
            sw::ui::Text* driftText = nullptr;
            sw::ui::Text* driftXText = nullptr;  ///< the multiplier label; its object carries an animator
            sw::ui::Text* penaltyText = nullptr;
            void describe(sw::Fields& f) const;
        };
        // "Puased", "Rest" (reset), "Cont" (count) and "FadeBackGround" are misspelt on purpose:
        // scenes, scripts and `dump fields` know these fields by these names.
        struct GamePuased {
            sw::SceneObject* root = nullptr;  ///< the pause panel
            sw::ui::Toggle* audioToggle = nullptr;
            sw::ui::Toggle* musicToggle = nullptr;
            void describe(sw::Fields& f) const;
        };
        struct StarClass {
            float Star1Time = 0.0f;  ///< s, the level's limit for one star
            float Star2Time = 0.0f;
            float Star3Time = 0.0f;
            sw::ui::Image* Star1 = nullptr;
            sw::ui::Image* Star2 = nullptr;
            sw::ui::Image* Star3 = nullptr;
            void describe(sw::Fields& f) const;
        };
        struct GameFinish {
            sw::SceneObject* root = nullptr;  ///< the results panel
            sw::ui::Text* yourTime = nullptr;
            sw::ui::Text* penaltyTime = nullptr;
            sw::ui::Text* bestTime = nullptr;
            sw::ui::Text* racePrize = nullptr;
            sw::ui::Text* driftPrize = nullptr;
            sw::ui::Text* totalPrize = nullptr;
            StarClass stars;
            void describe(sw::Fields& f) const;
        };

        GameStart gameStart;
        GamePlay gamePlay;
        GamePuased gamePuased;
        GameFinish gameFinish;
        void describe(sw::Fields& f) const;
    };

    struct CarUI {
        sw::ui::Image* tachometerNeedle = nullptr;
        sw::ui::Image* barShiftGUI = nullptr;
        sw::ui::Text* speedText = nullptr;
        sw::ui::Text* GearText = nullptr;
        void describe(sw::Fields& f) const;
    };

    struct Sounds {
        sw::audio::AudioSource* music = nullptr;                 ///< plays the race music
        std::shared_ptr<const sw::audio::AudioClip> countDown;   ///< for "3", "2" and "1"
        std::shared_ptr<const sw::audio::AudioClip> countStart;  ///< for "START"
        void describe(sw::Fields& f) const;
    };

    /// The race controller of the current race scene, from its wake on. It keeps pointing at the
    /// last controller after its scene is gone; scenes without one (the menu) never read it.
    static GameUI* manage;

    explicit GameUI(const GameUISettings& settings = {});
    ~GameUI() override;

    sw::ui::Text* kazandinPara = nullptr;      ///< text of the coin notice
    sw::SceneObject* kazandinParaA = nullptr;  ///< the coin notice
    Panels panels;
    CarUI carUI;
    Sounds sounds;
    std::int32_t totalDriftCoins = 0;  ///< banked drift scores of this race
    std::int32_t earnCoins = 0;        ///< raw score of the drift under way
    std::int32_t totalEarnCoins = 0;   ///< multiplied score of the drift under way
    bool canDrift = false;             ///< drift gate: while set, the vehicle may count drift
    std::int32_t driftAmount = 0;      ///< drift counter, counted up by the vehicle
    float penaltyTime = 0.0f;          ///< s
    bool gameStarted = false;          ///< the countdown has reached "START"; the clock runs
    bool gamePaused = false;           ///< the pause panel is open
    bool gameRest = false;             ///< a restart or a return to the menu has begun
    bool gameFinished = false;         ///< the race is finished
    std::int32_t racePrize = 0;        ///< track prize of the finish
    std::int32_t totalPrize = 0;       ///< track prize plus drift coins
    bool carPenalty = false;           ///< while set, penalty time grows
    bool carWrongWay = false;          ///< the vehicle faces against the road
    bool carBrakeWarning = false;      ///< the vehicle is fast at a braking node

    // Bound to the race scene's controls.
    void PauseGame();
    void ResumeGame();
    void RestartGame();
    void MainMenu();
    /// The pause panel's sound toggle, passing itself.
    void DisableAudio(sw::ui::Toggle& toggle);
    /// The pause panel's music toggle, passing itself.
    void DisableMusic(sw::ui::Toggle& toggle);

    /// Hides the coin notice (a delayed call after a free-drive payout).
    void parakapat();
    /// What the gauges show, as read from the vehicle each frame.
    struct CarReading {
        std::int32_t gear = 1;    ///< 1 and above forward, 0 reverse
        float speed = 0.0f;       ///< km/h
        float rpm = 0.0f;         ///< engine speed
        float shiftBoost = 0.0f;  ///< 0 … 100
    };

    /// The gauges: speed, gear, tachometer needle and shift bar of the current vehicle.
    void ShowCarUI();
    void ShowCarUI(const CarReading& car);
    /// "mm:ss.hh", the text every time in the game is shown with.
    [[nodiscard]] static std::string FormatSeconds(float elapsed);

    [[nodiscard]] const char* typeName() const override { return "GameUI"; }
    void describe(sw::Fields& fields) const override;

    // The race as the vehicle sees it: these flags and the drift counter.
    [[nodiscard]] bool raceStarted() const override { return gameStarted; }
    [[nodiscard]] bool raceFinished() const override { return gameFinished; }
    [[nodiscard]] bool& driftGate() override { return canDrift; }
    [[nodiscard]] std::int32_t& driftCounter() override { return driftAmount; }
    void clearPenalty() override { carPenalty = false; }

    /// The restart's or menu's load, once it has begun (for tools and tests).
    [[nodiscard]] const std::shared_ptr<sw::AsyncLoad>& sceneLoadingOperation() const {
        return transition_.sceneLoadingOperation();
    }

  private:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    void countdown(float dt);
    void showRaceState(float dt);
    void resetDrift();
    void scoreDrift(float dt);
    void bankDrift();
    void showResults();
    void setListenerVolumeFromStore();
    [[nodiscard]] AIVehicle* currentDriver() const;
    [[nodiscard]] int raceSceneNumber() const;

    GameUISettings settings_;
    std::int32_t currentLevelNumber = 0;   ///< scene index a transition loads
    AIVehicle* AIVehicleScript = nullptr;  ///< the driver whose lap the results show
    float timerDrift = 1.0f;               ///< s, drift cool-down
    std::int32_t gearst = 0;               ///< gear last read for the gauge
    float thisAngle = -150.0f;             ///< degrees, tachometer needle
    float startTimer = 1.0f;               ///< s, countdown step
    std::int32_t startCont = 3;            ///< countdown number
    bool resultsDone_ = false;             ///< stands in for the results panel when none is wired
    SceneTransition transition_;
    bool padPauseHeld_ = false;

    // What the race panel's number labels were last given, and for which value (its bits): a
    // label is formatted and written again only when its value or its text (anyone may write
    // it) changed, not every frame.
    struct ShownNumber {
        std::uint64_t value = ~std::uint64_t{0};  ///< no value yet
        std::string text;
    };
    ShownNumber shownBest_;
    ShownNumber shownPenalty_;
    ShownNumber shownCoins_;
    std::string bestKey_;  ///< the store key of this race's best time, made at the first frame
};

}  // namespace game
