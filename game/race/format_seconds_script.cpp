/*
 * Returns the shared time text for scenes without a race controller.
 */
#include "game/race/format_seconds_script.h"

#include "game/race/time_text.h"

namespace game {

std::string FormatSecondsScript::FormatSeconds(float elapsed) const {
    return timeText(elapsed);
}

}  // namespace game
