/*
 * Applies the fitted wheel set to one vehicle. describe() lists the slots under the names
 * wheelName() builds, and start() reads the stored index once, so a set fitted later shows only
 * when start() runs again.
 */
#include "game/garage/teker_giris.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/garage/wheel_names.h"
#include "game/state/pref_keys.h"

namespace game {
void tekerGiris::describe(sw::Fields& f) const {
    for (int m = 0; m < kSets; ++m) {
        for (int w = 0; w < kWheels; ++w) {
            f.add(wheelName("teker", m + 1, w),
                  teker[static_cast<std::size_t>(m)][static_cast<std::size_t>(w)]);
        }
    }
}

void tekerGiris::start() {
    const std::int32_t fitted = engine().store().readInt(keys::takilanTeker);
    // Anything outside the list leaves every wheel as its template built it.
    if (fitted < 0 || fitted >= kSets)
        return;
    // A stored 2 activates teker[2], named teker3A … teker3D, and deactivates the other sets;
    // empty slots are skipped.
    for (int m = 0; m < kSets; ++m) {
        for (sw::SceneObject* wheel : teker[static_cast<std::size_t>(m)]) {
            if (wheel != nullptr)
                wheel->setActive(m == fitted);
        }
    }
}

}  // namespace game
