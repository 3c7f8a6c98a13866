/*
 * Collects the player's poses against the race clock frame by frame and, once the race is
 * finished, stores them as the level's ghost if the lap beats the earlier best. The best time is
 * read at the start, the buffer grows during the lap, and finish() hands it to GhostLap for
 * resampling and encoding.
 */
#include "game/race/ghost_recorder.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/race/ai_control.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "vehicle/vehicle_controller.h"

namespace game {

void GhostRecorder::describe(sw::Fields& f) const {
    f.add("bestBefore", bestBefore);
    f.add("samples", samples);
    f.add("lapTime", lapTime);
    f.add("saved", saved);
}

void GhostRecorder::start() {
    // Read before the lap is driven, because GameUI::showResults writes a new best time at the
    // finish and a later read could return this same lap.
    bestBefore = engine().store().readFloat(keys::bestTime(scene().buildIndex()));
}

void GhostRecorder::lateUpdate() {
    const GameUI* race = GameUI::manage;
    const sw::VehicleController* car = AIControl::CurrentVehicle;
    if (done_ || race == nullptr || car == nullptr)
        return;
    const auto* driver = car->object().get<AIVehicle>();
    if (driver == nullptr)
        return;
    // The drawn pose, the one the player saw at this clock.
    const GhostLap::Pose pose{car->transform().position(), car->transform().rotation()};
    if (race->gameFinished) {
        // The finishing frame: the driver has just moved the lap's time into its best and
        // restarted its clock.
        done_ = true;
        finish(driver->playerBestTime, pose);
        return;
    }
    if (!race->gameStarted) {
        // Replaces the buffer on each waiting frame, so the lap opens with one pose at clock 0,
        // the latest before the start.
        taken_.assign(1, {0.0f, pose});  // waiting at the line
    } else if (driver->playerCurrentTime > taken_.back().first) {
        // Only a clock that has moved on is recorded, which keeps the times strictly increasing as
        // fromSamples needs.
        taken_.emplace_back(driver->playerCurrentTime, pose);
    }
    samples = static_cast<std::int32_t>(taken_.size());
}

void GhostRecorder::finish(float lap, const GhostLap::Pose& last) {
    lapTime = lap;
    if (lap <= 0.0f || taken_.empty())
        return;
    // With no earlier best, 0, any lap passes; an equal time keeps the old ghost.
    if (bestBefore != 0.0f && lap >= bestBefore)
        return;  // the level's ghost stays the faster lap
    // The last sample usually falls short of the lap time. With one at 62.29 s and a lap of 62.31
    // s, this end pose lets the one at 62.3 s be blended rather than held.
    if (lap > taken_.back().first)
        taken_.emplace_back(lap, last);
    sw::Store& store = engine().store();
    const int vehicle = std::clamp(store.readInt(keys::CurrentVehicle), 0, 255);
    const auto ghost = GhostLap::fromSamples(taken_, lap, vehicle);
    if (!ghost) {
        sw::log::warning("a lap of " + std::to_string(lap) + " s is too long to keep as a ghost");
        return;
    }
    store.writeString(keys::ghostLap(scene().buildIndex()), ghost->encode());
    saved = true;
}

}  // namespace game
