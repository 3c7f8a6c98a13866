#include "content/automation/game_commands.h"

#include "engine/automation/script_runner.h"

namespace content {

void addGameCommands(sw::automation::ScriptRunner& /*runner*/) {
    // The race, UI and vehicle commands join here as their subsystems are built.
}

}  // namespace content
