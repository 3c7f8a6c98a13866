/*
 * Records a race's inputs and timing, or feeds recorded inputs back and checks that the simulation
 * takes the same course. awake() captures or restores the clock, start() hooks the car's input
 * callback, and then fixedUpdate() hashes the state at each physics step while update() logs the
 * frames. Both modes work on the one RaceRecording passed in: recording appends to it, replaying
 * reads it through nextInput_ and the step counter. lateUpdate() takes the results from GameUI and
 * the driver.
 */
#include "game/race/race_recorder.h"

#include <bit>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigid_body.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {
namespace {

// FNV-1a over the bits of each value: any change, however small, changes the hash.
class Hasher {
  public:
    void add(std::uint64_t v, int bytes) {
        // Shifting takes the low byte first whatever the machine's byte order: 0x0102 over two
        // bytes mixes in 02, then 01.
        for (int i = 0; i < bytes; ++i) {
            h_ ^= (v >> (8 * i)) & 0xffu;
            h_ *= 0x100000001b3ull;
        }
    }
    // Works on the bit pattern, so 0.0 and -0.0 hash differently although they compare equal.
    void add(float v) { add(std::bit_cast<std::uint32_t>(v), 4); }
    void add(const glm::vec3& v) {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const glm::quat& q) {
        add(q.x);
        add(q.y);
        add(q.z);
        add(q.w);
    }
    void add(std::int32_t v) { add(static_cast<std::uint32_t>(v), 4); }
    void add(bool v) { add(v ? 1u : 0u, 1); }
    [[nodiscard]] std::uint64_t value() const { return h_; }

  private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

RaceRecorder::RaceRecorder(Mode mode, RaceRecording& recording) : mode_(mode), recording_(recording) {}

void RaceRecorder::describe(sw::Fields& f) const {
    f.add("mode", mode_ == Mode::Record ? "Record" : "Replay");
    f.add("frames", frames);
    f.add("steps", steps);
    f.add("firstDifferentStep", firstDifferentStep);
    f.add("lapTime", lapTime);
    f.add("driftCoins", driftCoins);
    f.add("finished", finished);
}

// Adding, dropping or reordering a value here changes the hashes, so recordings made before would
// no longer match on replay. A missing race, car or driver is left out rather than hashed as
// zeros.
std::uint64_t RaceRecorder::stateHash() {
    Hasher h;
    if (const GameUI* race = GameUI::manage) {
        h.add(race->gameStarted);
        h.add(race->gameFinished);
        h.add(race->canDrift);
        h.add(race->driftAmount);
        h.add(race->totalDriftCoins);
        h.add(race->earnCoins);
        h.add(race->penaltyTime);
    }
    const sw::VehicleController* car = AIControl::CurrentVehicle;
    if (car == nullptr || car->body() == nullptr)
        return h.value();
    const sw::RigidBody& body = *car->body();
    h.add(body.position());
    h.add(body.rotation());
    h.add(body.velocity());
    h.add(body.angularVelocity());
    h.add(car->shiftBoost);
    h.add(car->engineRpm());
    h.add(static_cast<std::int32_t>(car->currentGear()));
    for (int i = 0; i < sw::VehicleSimulation::kWheels; ++i) {
        const sw::VehicleSimulation::Wheel& w = car->wheel(i);
        h.add(w.suspensionLength);
        h.add(w.angularVelocity);
        h.add(w.steerAngle);
    }
    if (const auto* driver = car->object().get<AIVehicle>()) {
        h.add(driver->playerCurrentTime);
        h.add(driver->currentLap);
    }
    return h.value();
}

void RaceRecorder::awake() {
    sw::Engine& e = engine();
    if (mode_ == Mode::Replay) {
        // The clock as it stood when the recorded race was built: the same physics steps fall in
        // the same frames.
        e.time().restore(recording_.clock);
        return;
    }
    RaceRecording& r = recording_;
    r.clock = e.time().state();
    r.level = scene().buildIndex();
    r.scene = scene().name();
    const sw::Store& store = e.store();
    r.vehicle = store.readInt(keys::CurrentVehicle);
    r.paint = store.readInt(keys::giyilenRenk);
    r.wheels = store.readInt(keys::takilanTeker);
    r.store.clear();
    // Ghost laps only draw a car that touches nothing, and they are large: they stay out.
    for (auto& [key, value] : store.snapshot()) {
        // rfind from position 0 can match only at the very start, so this is a prefix test.
        if (key.rfind(keys::GhostLap, 0) != 0)
            r.store.emplace_back(key, value);
    }
}

void RaceRecorder::start() {
    sw::VehicleController* car = AIControl::CurrentVehicle;
    if (car == nullptr)
        return;
    if (mode_ == Mode::Record) {
        // The callback captures this, so the recorder and its recording must outlive the car's use
        // of it.
        car->playerInputs = [this](sw::PlayerControls::Output& in, bool& autopilot) {
            recording_.inputs.push_back({in.throttle, in.steer, in.handbrake, in.nitro, autopilot});
        };
    } else {
        car->playerInputs = [this](sw::PlayerControls::Output& in, bool& autopilot) {
            // Past the last recorded entry the car keeps the inputs it came with.
            if (nextInput_ >= recording_.inputs.size())
                return;
            // One entry is used up per call, so the replay stays in step only if the car calls
            // this as often as it did while recording.
            const RaceRecording::Inputs& r = recording_.inputs[nextInput_++];
            in = {r.throttle, r.steer, r.handbrake, r.nitro};
            autopilot = r.autopilot;
        };
    }
}

void RaceRecorder::fixedUpdate() {
    // The state the previous step left, seen at the start of this one.
    const std::uint64_t hash = stateHash();
    // i numbers this step from 0. Against recorded hashes A, B, C, a replay giving A, B, D sets
    // firstDifferentStep to 2, and later differences leave it alone. If all three match, a fourth
    // step sets it to 3, having nothing to match.
    const auto i = static_cast<std::size_t>(steps++);
    if (mode_ == Mode::Record) {
        recording_.steps.push_back(hash);
    } else if (firstDifferentStep < 0 && (i >= recording_.steps.size() || recording_.steps[i] != hash)) {
        firstDifferentStep = static_cast<std::int32_t>(i);
    }
}

void RaceRecorder::update() {
    ++frames;
    if (mode_ == Mode::Record) {
        const sw::Time& t = engine().time();
        recording_.frames.push_back({t.unscaledDeltaTime(), t.frameTimeScale()});
    }
}

void RaceRecorder::lateUpdate() {
    const GameUI* race = GameUI::manage;
    if (race == nullptr)
        return;
    driftCoins = race->totalDriftCoins;
    // finished latches, so the lap time is read once, in the first frame that sees the race over.
    if (!finished && race->gameFinished) {
        // The finishing frame: the driver has just moved the lap's time into its best.
        finished = true;
        const sw::VehicleController* car = AIControl::CurrentVehicle;
        const auto* driver = car != nullptr ? car->object().get<AIVehicle>() : nullptr;
        lapTime = driver != nullptr ? driver->playerBestTime : 0.0f;
    }
    // Refreshed in each frame that has a GameUI, so the recording holds the latest totals whenever
    // it is saved.
    if (mode_ == Mode::Record) {
        recording_.lapTime = lapTime;
        recording_.driftCoins = driftCoins;
    }
}

}  // namespace game
