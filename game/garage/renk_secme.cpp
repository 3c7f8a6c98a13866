/*
 * Runs a paint shop on top of the stored values. renk previews a paint and records it as selected,
 * renkBuy pays for the selected paint, selectButton makes it the worn one and backRenk puts the
 * worn paint back on the displays. These methods leave the locks and the two buttons alone: update
 * rereads the store every frame and sets them from it.
 */
#include "game/garage/renk_secme.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/render/material.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/null_safe.h"
#include "game/garage/main_material.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

using sw::ui::show;

bool isPaintIndex(std::int32_t index) {
    return index >= 0 && index < RenkSecme::kPaints;
}

}  // namespace

void RenkSecme::describe(sw::Fields& f) const {
    for (int n = 1; n <= kPaints; ++n)
        f.add("Mat" + std::to_string(n), Mat[static_cast<std::size_t>(n - 1)]);
    f.add("PaintObject", PaintObject);
    f.add("PaintObject1", PaintObject1);
    f.add("PaintObject2", PaintObject2);
    for (int k = 1; k <= kLocks; ++k)
        f.add("renkkilit" + std::to_string(k), renkkilit[static_cast<std::size_t>(k - 1)]);
    f.add("parayokaq", parayokaq);
    f.add("renkBuyButton", renkBuyButton);
    f.add("renkSelectButton", renkSelectButton);
}

void RenkSecme::paintDisplays(sw::render::Material* material) const {
    // paintMainMaterial passes over a null object, so a display may be left unset.
    for (sw::SceneObject* display : {PaintObject, PaintObject1, PaintObject2})
        paintMainMaterial(display, material);
}

void RenkSecme::paintStored(std::int32_t index) const {
    if (isPaintIndex(index))
        paintDisplays(Mat[static_cast<std::size_t>(index)]);
}

void RenkSecme::start() {
    paintStored(engine().store().readInt(keys::giyilenRenk));
}

void RenkSecme::update() {
    const sw::Store& store = engine().store();
    // Locks only ever go: a bought paint stays bought until the save is erased, and erasing
    // rebuilds the scene with every lock in place.
    for (int n = kFreePaints + 1; n <= kPaints; ++n) {
        // Free paints have no lock, so lock 0 belongs to paint kFreePaints + 1.
        if (store.readInt(keys::renkAlindi(n)) == 1)
            show(renkkilit[static_cast<std::size_t>(n - kFreePaints - 1)], false);
    }
    const std::int32_t s = store.readInt(keys::secilenRenk);
    if (!isPaintIndex(s))
        return;
    // The selection counts from 0 but the bought keys from 1, hence s + 1. Free paints count as
    // owned without a look at the store.
    const bool owned = s < kFreePaints || store.readInt(keys::renkAlindi(s + 1)) == 1;
    show(renkBuyButton, !owned);
    show(renkSelectButton, owned);
}

void RenkSecme::renk(int paintNumber) {
    if (paintNumber < 1 || paintNumber > kPaints)
        return;
    paintDisplays(Mat[static_cast<std::size_t>(paintNumber - 1)]);
    // Only the selection is stored here; the worn paint stays as it was, which is what lets
    // backRenk undo a preview.
    engine().store().writeInt(keys::secilenRenk, paintNumber - 1);
}

void RenkSecme::renkBuy() {
    sw::Store& store = engine().store();
    const std::int32_t s = store.readInt(keys::secilenRenk);
    // A free paint or an index outside the list has nothing to buy.
    if (s < kFreePaints || s >= kPaints)
        return;
    const std::int32_t coins = store.readInt(keys::GameScore);
    // A balance equal to the price is enough and leaves 0.
    if (coins < kPrice) {
        show(parayokaq, true);
        return;
    }
    store.writeInt(keys::GameScore, coins - kPrice);
    store.writeInt(keys::renkAlindi(s + 1), 1);
}

void RenkSecme::selectButton() {
    sw::Store& store = engine().store();
    const std::int32_t s = store.readInt(keys::secilenRenk);
    if (isPaintIndex(s))
        store.writeInt(keys::giyilenRenk, s);
}

void RenkSecme::backRenk() {
    // If the stored index is outside the list, the displays keep the paint they show.
    paintStored(engine().store().readInt(keys::giyilenRenk));
}

}  // namespace game
