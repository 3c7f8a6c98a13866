#pragma once

#include <nlohmann/json.hpp>

namespace sw {
class Engine;
namespace automation {
class ScriptRunner;
}
}  // namespace sw

namespace content {

/// `dump race`: the race state, the driver's clock and nodes, the car's gauges and the view.
nlohmann::ordered_json dumpRace(sw::Engine& engine);
/// Hands the player's car to the autopilot (or back); false when no race is on or the track has no
/// path to follow.
bool setAutopilot(bool on);
/// Registers `dump race` and `autopilot on|off`.
void addRaceCommands(sw::automation::ScriptRunner& runner);

}  // namespace content
