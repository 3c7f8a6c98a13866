#include "game/pickups/paraver.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/pickups/notice_timer.h"
#include "game/state/pref_keys.h"

namespace game {

int paraver::pickupNumber(std::string_view objectName) {
    for (int n = 1; n <= kPickups; ++n) {
        if (objectName == keys::numbered(keys::para, n))
            return n;
    }
    return 0;
}

void paraver::describe(sw::Fields& f) const {
    f.add("parayazi", parayazi);
    f.add("paraaa", paraaa);
}

void paraver::start() {
    // Every pickup clears all ten names, so the first one to start already leaves only the
    // pickups still to be found.
    const sw::Store& store = engine().store();
    for (int n = 1; n <= kPickups; ++n) {
        if (store.readInt(keys::paraAlindi(n)) != 1)
            continue;
        if (sw::SceneObject* collected = scene().find(keys::numbered(keys::para, n)))
            scene().destroy(collected);
    }
}

void paraver::onTriggerEnter(sw::SceneObject& other) {
    if (other.tag() != "Player")
        return;
    // Several colliders of one car may enter in the same step; the pickup pays once.
    if (object().destroyRequested())
        return;
    if (paraaa != nullptr)
        paraaa->setText(std::string(kNoticeText));
    showNotice();
    sw::Store& store = engine().store();
    store.writeInt(keys::GameScore, store.readInt(keys::GameScore) + kPrize);
    scene().destroy(&object());
    if (const int n = pickupNumber(object().name()); n != 0)
        store.writeInt(keys::paraAlindi(n), 1);
}

void paraver::showNotice() {
    if (parayazi == nullptr)
        return;
    parayazi->setActive(true);
    // The pickup is gone by the end of this frame: the hide waits on the notice itself.
    auto* timer = parayazi->get<NoticeTimer>();
    if (timer == nullptr)
        timer = parayazi->add<NoticeTimer>();
    timer->hideAfter(kNoticeSeconds);
}

}  // namespace game
