/*
 * Follows the platform's advert service each frame, showing the card and its countdown while an
 * advert runs; a backend without the service counts as showing none.
 */
#include "content/garage/advert_layer.h"

#include <cmath>
#include <string>

#include "engine/core/backend.h"
#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/platform/adverts.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"

namespace content {

void AdvertLayer::update() {
    const sw::Adverts* adverts = engine().backend().adverts();
    const bool showing = adverts != nullptr && adverts->showing();
    if (screen != nullptr && screen->activeSelf() != showing)
        screen->setActive(showing);
    if (showing && countdown != nullptr) {
        // Rounded up, so 4.2 seconds left reads as 5 and 0 appears only once no time remains.
        const int left = static_cast<int>(std::ceil(adverts->secondsLeft()));
        countdown->setText("Reward in " + std::to_string(left) + " s");
    }
}

void AdvertLayer::describe(sw::Fields& f) const {
    f.add("screen", screen);
    f.add("countdown", countdown);
}

}  // namespace content
