#pragma once

namespace sw::automation {
class ScriptRunner;
}

namespace content {

/// The automation commands that need the game: `dump race`, `autopilot`, the UI's taps, …
void addGameCommands(sw::automation::ScriptRunner& runner);

}  // namespace content
