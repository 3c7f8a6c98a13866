/*
 * Runs the wheel shop entirely through the store: the button handlers write keys, and update()
 * reads them back to set locks, panels and wheels. secilenTeker holds the previewed index,
 * takilanTeker the fitted one and tekerAlindi(k) the bought flag, all counting sets from 0. Buying
 * does not fit a set; that takes a separate tekerSelect().
 */
#include "game/garage/teker_secme.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/scene_object.h"
#include "engine/runtime/engine.h"
#include "engine/store/store.h"
#include "engine/ui/null_safe.h"
#include "game/garage/wheel_names.h"
#include "game/state/pref_keys.h"

namespace game {
namespace {

using sw::ui::show;

bool isSetIndex(std::int32_t index) {
    return index >= 0 && index < TekerSecme::kSets;
}

}  // namespace

void TekerSecme::describe(sw::Fields& f) const {
    f.add("tekerBuyPanel", tekerBuyPanel);
    f.add("tekerSelectPanel", tekerSelectPanel);
    for (int k = 1; k < kSets; ++k)
        f.add("tekerkili" + std::to_string(k), tekerkili[static_cast<std::size_t>(k - 1)]);
    f.add("parayokaqq", parayokaqq);
    for (int c = 0; c < kCars; ++c) {
        for (int m = 0; m < kSets; ++m) {
            for (int w = 0; w < kWheels; ++w) {
                // The name counts cars and sets from 1, the array from 0: ateker[0][2][3] is
                // "a1teker3D".
                f.add(wheelName("a" + std::to_string(c + 1) + "teker", m + 1, w),
                      ateker[static_cast<std::size_t>(c)][static_cast<std::size_t>(m)]
                            [static_cast<std::size_t>(w)]);
            }
        }
    }
}

void TekerSecme::update() {
    const sw::Store& store = engine().store();
    // Locks are only hidden here, not shown again, so a lock that is to be seen must already be
    // active.
    for (int k = 1; k < kSets; ++k) {
        if (store.readInt(keys::tekerAlindi(k)) == 1)
            show(tekerkili[static_cast<std::size_t>(k - 1)], false);
    }
    const std::int32_t s = store.readInt(keys::secilenTeker);
    // With an index outside the list the panels and wheels keep the state of the last valid frame.
    if (!isSetIndex(s))
        return;
    // Index 0 is the free set and counts as owned without a flag.
    const bool owned = s == 0 || store.readInt(keys::tekerAlindi(s)) == 1;
    show(tekerBuyPanel, !owned);
    show(tekerSelectPanel, owned);
    for (const CarWheels& car : ateker) {
        for (int m = 0; m < kSets; ++m) {
            for (sw::SceneObject* wheel : car[static_cast<std::size_t>(m)])
                show(wheel, m == s);
        }
    }
}

void TekerSecme::teker(int index) {
    if (!isSetIndex(index))
        return;
    engine().store().writeInt(keys::secilenTeker, index);
}

void TekerSecme::tekerBuy() {
    sw::Store& store = engine().store();
    // The balance is tested before the selection, so a short balance shows the notice whatever
    // set is previewed.
    const std::int32_t coins = store.readInt(keys::GameScore);
    if (coins < kPrice) {
        show(parayokaqq, true);
        return;
    }
    // The lower bound is 1 here, not 0 as in isSetIndex(), because the free set cannot be bought.
    const std::int32_t s = store.readInt(keys::secilenTeker);
    if (s < 1 || s >= kSets)
        return;
    store.writeInt(keys::tekerAlindi(s), 1);
    // Exactly 2500 coins are enough and leave 0; 2600 leave 100.
    store.writeInt(keys::GameScore, coins - kPrice);
}

void TekerSecme::tekerSelect() {
    sw::Store& store = engine().store();
    const std::int32_t s = store.readInt(keys::secilenTeker);
    if (isSetIndex(s))
        store.writeInt(keys::takilanTeker, s);
}

void TekerSecme::backTeker() {
    sw::Store& store = engine().store();
    const std::int32_t t = store.readInt(keys::takilanTeker);
    if (isSetIndex(t))
        store.writeInt(keys::secilenTeker, t);
}

}  // namespace game
