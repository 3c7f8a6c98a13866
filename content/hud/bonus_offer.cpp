#include "content/hud/bonus_offer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"

namespace content {

void BonusOffer::start() {
    invoke([this] { offer(); }, std::clamp(settings.delay, 0.0f, 600.0f));
}

void BonusOffer::offer() {
    if (panel == nullptr)
        return;
    panel->setActive(true);
    engine().time().setTimeScale(0.0f);
}

void BonusOffer::close() {
    if (panel != nullptr)
        panel->setActive(false);
}

void BonusOffer::describe(sw::Fields& f) const {
    f.add("panel", panel);
    f.add("settings.delay", settings.delay);
}

}  // namespace content
