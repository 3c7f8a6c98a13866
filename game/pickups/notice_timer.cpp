#include "game/pickups/notice_timer.h"

#include "engine/core/scene_object.h"

namespace game {

void NoticeTimer::hideAfter(float seconds) {
    invoke([this] { object().setActive(false); }, seconds);
}

}  // namespace game
