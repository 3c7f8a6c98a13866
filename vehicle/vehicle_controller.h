#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/physics/rigid_body.h"
#include "vehicle/autopilot.h"
#include "vehicle/drift_assist.h"
#include "vehicle/drift_counter.h"
#include "vehicle/player_controls.h"
#include "vehicle/spin_recovery.h"
#include "vehicle/vehicle_settings.h"
#include "vehicle/vehicle_simulation.h"

namespace sw {

class DriverLink;
class Haptics;
class RaceLink;
class SceneObject;

/// Who drives: the player's controls, or the driver link's values.
enum class VehicleMode : std::int32_t { Player = 0, AICar = 1 };

// The vehicle physics controller, on the root object of a car next to its RigidBody. Each physics
// step it picks the inputs for the mode in force (the player's controls or the autopilot, or the
// driver link in AI mode), holds the car at the line before the start, hands the inputs to the
// simulation, counts drift into the race, spends and refills the nitro reserve, and rights a car
// stuck on its roof. Each frame it turns the wheel objects.
//
// With a race link, the car is put in Player mode while the race runs and in AI mode once it is
// finished; without one it is driven freely and nothing is counted.
class VehicleController : public Behaviour {
  public:
    struct CameraView {
        std::vector<SceneObject*> switchViewPoints;  ///< fixed views; the chase camera holds this very list
        float distance = 5.0f;                       ///< m behind the pivot
        float height = 1.0f;                         ///< m of the pivot above the car's origin
        float angle = 20.0f;                         ///< degrees of pitch added to the car's

        void describe(Fields& fields) const;
    };

    /// Settings with problems are logged, field by field, and replaced by the defaults.
    explicit VehicleController(VehicleSettings settings);
    ~VehicleController() override;

    VehicleMode mode = VehicleMode::Player;
    // The inputs driven with in the last physics step.
    float throttleInput = 0.0f;  ///< −1 … 1: above 0 drives, below 0 brakes and, from standstill, reverses
    float steerInput = 0.0f;     ///< −1 … 1, + right
    bool handbrakeInput = false;  ///< locks the rear wheels
    bool nitroInput = false;      ///< asked for; it burns only with reserve and throttle
    float shiftBoost = 100.0f;    ///< the nitro reserve, 0 … 100
    CameraView cameraView;
    DriverLink* driver = nullptr;  ///< the vehicle's driver, read in AI mode

    // Set by whoever builds the vehicle; all optional.
    std::function<RaceLink*()> raceLink;                  ///< the race now, or nullptr
    std::function<PlayerControls::Prefs()> controlPrefs;  ///< read every physics step
    PlayerControls::TouchButtons touchButtons;            ///< held on-screen controls, set by the HUD
    PlayerControls controls;
    /// Sees, and may replace, the inputs the player (or the autopilot for them) drives with, each
    /// physics step in Player mode, and whether the autopilot gave them (the drift assist helps
    /// only the player's hands): a race recorder keeps them, a replay puts them back.
    std::function<void(PlayerControls::Output&, bool& autopilot)> playerInputs;
    Haptics* haptics = nullptr;
    /// Told of each blow against something other than the ground hard enough to be felt, with its
    /// strength 0 … 1 (a sound, a shake of the camera); optional.
    std::function<void(float strength)> onImpact;
    std::array<SceneObject*, VehicleSimulation::kWheels> wheelVisuals{};  ///< turned and sprung each frame

    [[nodiscard]] float speedKmh() const;
    [[nodiscard]] int currentGear() const;  ///< 1 and up forward, 0 reverse
    [[nodiscard]] float engineRpm() const;
    [[nodiscard]] bool isShifting() const;
    [[nodiscard]] bool nitroActive() const { return nitroActive_; }
    /// A side of the car is sliding along a wall.
    [[nodiscard]] bool scraping() const { return scraping_; }
    [[nodiscard]] float wheelSidewaysSlide(int wheel) const;
    [[nodiscard]] RigidBody* body() const { return body_; }

    [[nodiscard]] const VehicleSettings& settings() const { return settings_; }
    /// What was wrong with the settings given to the constructor (empty when they were used).
    [[nodiscard]] const std::vector<std::string>& settingsProblems() const { return problems_; }
    /// Valid from the wake on.
    [[nodiscard]] const VehicleSimulation& simulation() const { return *sim_; }
    [[nodiscard]] const VehicleSimulation::Wheel& wheel(int i) const { return sim_->wheel(i); }
    /// The tyre smoke of a wheel, for particles and skid marks.
    /// The drift assist of the player's driving (used only while the player's saved choice has it on).
    [[nodiscard]] const DriftAssist& driftAssist() const { return assist_; }
    /// Catches a spun car for the player's hands when they straighten the wheel.
    [[nodiscard]] const SpinRecovery& spinRecovery() const { return recovery_; }
    [[nodiscard]] const TyreSmoke& smoke(int wheel) const { return drift_.smoke(wheel); }
    [[nodiscard]] bool sliding(int wheel) const { return drift_.sliding(wheel); }

    /// The autopilot drives through the player's controls until disabled. A path that cannot be
    /// driven is refused with a logged reason (false).
    bool enableAutopilot(Autopilot::Path path);
    void disableAutopilot();
    [[nodiscard]] Autopilot* autopilot() const { return autopilot_.get(); }

    [[nodiscard]] const char* typeName() const override { return "VehicleController"; }
    void describe(Fields& fields) const override;

  private:
    void awake() override;
    void onDestroy() override;
    void fixedUpdate() override;
    void update() override;

    [[nodiscard]] Autopilot::State autopilotState() const;
    [[nodiscard]] SpinRecovery::In recoveryState(float steer, float throttle, float dt) const;
    void countDrift(RaceLink* race, float dt);
    void selfRight(float dt);
    void onCollision(const RigidBody::Collision& collision);
    void scrape(float dt);
    /// Takes a share (rate × dt) of the car's turning away, wheels down.
    void dampYaw(float rate, float dt);

    VehicleSettings settings_;
    std::vector<std::string> problems_;
    RigidBody* body_ = nullptr;
    std::unique_ptr<VehicleSimulation> sim_;
    DriftCounter drift_;
    DriftAssist assist_;
    SpinRecovery recovery_;
    std::unique_ptr<Autopilot> autopilot_;
    PlayerControls::Prefs prefs_;
    bool nitroActive_ = false;
    float stuckTime_ = 0.0f;
    float vibrationCooldown_ = 0.0f;
    float impactCooldown_ = 0.0f;
    bool scraping_ = false;
    glm::vec3 wallNormal_{0.0f};  ///< flat, from the wall toward the car
    float wallReach_ = 0.0f;      ///< m from the centre of mass to the wall's face, and a little more
    PhysicsWorld* world_ = nullptr;
};

}  // namespace sw
