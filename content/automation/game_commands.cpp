/*
 * Gathers the UI, race and settings commands into one call, so that a caller registers them all on
 * the same script runner.
 */
#include "content/automation/game_commands.h"

#include "content/automation/race_commands.h"
#include "content/automation/settings_commands.h"
#include "engine/automation/script_runner.h"
#include "engine/automation/ui_commands.h"

namespace content {

void addGameCommands(sw::automation::ScriptRunner& runner) {
    sw::ui::addUiCommands(runner);
    addRaceCommands(runner);
    addSettingsCommands(runner);
}

}  // namespace content
