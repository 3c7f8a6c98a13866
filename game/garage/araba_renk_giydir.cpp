/*
 * Reads the worn paint's index from the store when the component starts and puts the matching
 * material on the body; a later change in the store does not reach it.
 */
#include "game/garage/araba_renk_giydir.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "game/garage/main_material.h"
#include "game/state/pref_keys.h"

namespace game {

void ArabaRenkGiydir::describe(sw::Fields& f) const {
    for (int n = 1; n <= kPaints; ++n)
        f.add("Mat" + std::to_string(n), Mat[static_cast<std::size_t>(n - 1)]);
    f.add("PaintObject", PaintObject);
}

void ArabaRenkGiydir::start() {
    // The stored index counts from 0, so 0 wears "Mat1" and 13 wears "Mat14".
    const std::int32_t worn = engine().store().readInt(keys::giyilenRenk);
    // Anything outside the list leaves the body as its template built it.
    if (worn < 0 || worn >= kPaints)
        return;
    paintMainMaterial(PaintObject, Mat[static_cast<std::size_t>(worn)]);
}

}  // namespace game
