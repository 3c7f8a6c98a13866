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

void slowmotionn::update() {
    // A resume after a pause brings the race back at full speed: slow motion is then off, so that
    // the control's next press slows the race down instead of doing nothing.
    if (slowmotionnn && engine().time().timeScale() == 1.0f)
        slowmotionnn = false;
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
