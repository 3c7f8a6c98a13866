#pragma once

#include <nlohmann/json.hpp>

namespace sw {
class Engine;
namespace automation {
class ScriptRunner;
}
}  // namespace sw

namespace content {

/// `dump settings`: the settings as the game applies them now: the quality level in force, the
/// listener's volume and pause, the music's mute, and the saved control mode, sensitivity,
/// vibration, drift assist and ghost choices as the game reads them.
nlohmann::ordered_json dumpSettings(sw::Engine& engine);
/// Registers `dump settings`.
void addSettingsCommands(sw::automation::ScriptRunner& runner);

}  // namespace content
