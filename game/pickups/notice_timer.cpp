/*
 * Queues one hide per call and counts those outstanding: two 1.5 s calls made 1 s apart hide the
 * object at 1.5 s and again at 2.5 s.
 */
#include "game/pickups/notice_timer.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace game {

void NoticeTimer::hideAfter(float seconds) {
    ++pending;
    invoke(
        [this] {
            --pending;
            object().setActive(false);
        },
        seconds);
}

void NoticeTimer::describe(sw::Fields& f) const {
    f.add("pending", pending);
}

}  // namespace game
