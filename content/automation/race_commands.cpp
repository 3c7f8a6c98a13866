/*
 * Turns the state of the running race into JSON for scripts and hands the player's car to the
 * autopilot and back. Both jobs start from the race's static pointers, read afresh on each call
 * and tested for null, so the commands can be registered before a race exists. Each command is
 * registered as a pair of functions: one checks the words of the line and returns a message, the
 * other does the work and returns a status code.
 */
#include "content/automation/race_commands.h"

#include "engine/automation/script_runner.h"
#include "engine/core/json_number.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "game/cameras/vehicle_camera.h"
#include "game/race/ai_control.h"
#include "game/race/ai_path.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "vehicle/vehicle_controller.h"

namespace content {
namespace {

using Json = nlohmann::ordered_json;

// A missing node is written as JSON null, so its key stays in the dump.
Json nodeName(const sw::SceneObject* node) {
    return node ? Json(node->name()) : Json(nullptr);
}

}  // namespace

// Only the scene keys and the time scale are written every time. The other groups appear when
// their object exists, so a reader has to test for a key before using it.
Json dumpRace(sw::Engine& engine) {
    Json race;
    race["scene"] = engine.scenes().activeName();
    race["sceneIndex"] = engine.scenes().activeIndex();
    race["timeScale"] = sw::jsonNumber(engine.time().timeScale());
    // The race's statics are cleared with their scene, so outside a race these are null.
    const game::GameUI* ui = game::GameUI::manage;
    if (ui != nullptr) {
        race["gameStarted"] = ui->gameStarted;
        race["gamePaused"] = ui->gamePaused;
        race["gameRest"] = ui->gameRest;
        race["gameFinished"] = ui->gameFinished;
        race["carWrongWay"] = ui->carWrongWay;
        race["carBrakeWarning"] = ui->carBrakeWarning;
        race["carPenalty"] = ui->carPenalty;
        race["canDrift"] = ui->canDrift;
        race["driftAmount"] = ui->driftAmount;
        race["totalDriftCoins"] = ui->totalDriftCoins;
        race["penaltyTime"] = sw::jsonNumber(ui->penaltyTime);
    }
    const sw::VehicleController* car = game::AIControl::CurrentVehicle;
    if (car != nullptr) {
        // The clock, lap and nodes come from a second behaviour on the car's own object. A car
        // without it still reports its speed, gear and position.
        if (const auto* driver = car->object().get<game::AIVehicle>()) {
            race["playerCurrentTime"] = sw::jsonNumber(driver->playerCurrentTime);
            race["playerBestTime"] = sw::jsonNumber(driver->playerBestTime);
            race["currentLap"] = driver->currentLap;
            race["currentNode"] = nodeName(driver->currentNode);
            race["nextNode"] = nodeName(driver->nextNode);
            race["respawnNode"] = nodeName(driver->wrongNode);
        }
        race["speed"] = sw::jsonNumber(car->speedKmh());
        race["gear"] = car->currentGear();
        race["rpm"] = sw::jsonNumber(car->engineRpm());
        race["shiftBoost"] = sw::jsonNumber(car->shiftBoost);
        race["mode"] = car->mode == sw::VehicleMode::Player ? "Player" : "AICar";
        const glm::vec3 p = car->transform().position();
        race["position"] = {sw::jsonNumber(p.x), sw::jsonNumber(p.y), sw::jsonNumber(p.z)};
        race["autopilot"] = car->autopilot() != nullptr;
    }
    if (game::VehicleCamera::manage != nullptr)
        race["cameraView"] = game::VehicleCamera::manage->Switch;
    // The inner braces make a key and value pair, giving an object with the single key "race".
    // With one pair of braces the JSON library would build a two-element array.
    return {{"race", race}};
}

bool setAutopilot(bool on) {
    sw::VehicleController* car = game::AIControl::CurrentVehicle;
    if (car == nullptr || game::AIControl::manage == nullptr)
        return false;
    if (!on) {
        car->disableAutopilot();
        return true;
    }
    // The path is worked out from the first node at each switch-on, and the car's answer decides
    // the result; switching off succeeds whenever there is a car.
    return car->enableAutopilot(game::autopilotPath(game::AIControl::manage->firstAINode));
}

void addRaceCommands(sw::automation::ScriptRunner& runner) {
    using sw::automation::ScriptLine;
    using sw::automation::ScriptRunner;
    runner.addCommand(
        "dump race", [](const ScriptLine& l) { return ScriptRunner::expectWords(l, 2, 2, "dump race"); },
        [&runner](const ScriptLine&) {
            // The engine is asked for when the command runs, not when it is registered; the
            // captured runner must still exist then.
            runner.emit(dumpRace(runner.engine()));
            return static_cast<int>(ScriptRunner::kOk);
        });
    runner.addCommand(
        "autopilot",
        [](const ScriptLine& l) -> std::string {
            // The command's own name counts as a word. The size is tested first so that words[1]
            // is not read on a line holding "autopilot" alone.
            if (l.words.size() != 2 || (l.words[1] != "on" && l.words[1] != "off"))
                return "usage: autopilot on|off";
            return {};
        },
        [](const ScriptLine& l) {
            // setAutopilot would also return false here, but testing first lets the log name the
            // script line. A refused path gives the same status without this message.
            if (game::AIControl::CurrentVehicle == nullptr || game::AIControl::manage == nullptr) {
                sw::log::error("script line " + std::to_string(l.number) +
                               ": there is no player vehicle to drive");
                return static_cast<int>(ScriptRunner::kTargetMissing);
            }
            return static_cast<int>(setAutopilot(l.words[1] == "on") ? ScriptRunner::kOk
                                                                     : ScriptRunner::kTargetMissing);
        });
}

}  // namespace content
