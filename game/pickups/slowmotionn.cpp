#include "game/pickups/slowmotionn.h"

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/state/pref_keys.h"

namespace game {

void slowmotionn::describe(sw::Fields& f) const {
    f.add("slowmotionpaneli", slowmotionpaneli);
    f.add("slowmotionnn", slowmotionnn);
}

void slowmotionn::start() {
    if (slowmotionpaneli != nullptr)
        slowmotionpaneli->setActive(engine().store().readInt(keys::slowmotion) == 1);
    engine().time().setTimeScale(1.0f);
}

void slowmotionn::slowmotion() {
    if (slowmotionnn) {
        engine().time().setTimeScale(1.0f);
        slowmotionnn = false;
    } else {
        engine().time().setTimeScale(kSlowScale);
        slowmotionnn = true;
    }
}

}  // namespace game
