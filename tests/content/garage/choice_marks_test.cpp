// The menu marks the option that is chosen in each row a player picks from: the quality level the
// game runs at, the previewed and the worn paint, the tyre smoke's colour and the turntable's
// finish. Exactly one mark of a row shows (none when nothing in the row is chosen), and it moves
// with the choice whoever makes it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/ui/button.h"
#include "game/menu/menu_world.h"
#include "game/state/color_prefs.h"
#include "game/state/pref_keys.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

// The names (in a row) of the marks that show, e.g. {"Quality HIGH Chosen"}.
std::vector<std::string> shownOf(MenuWorld& w, const std::vector<std::string>& row) {
    std::vector<std::string> out;
    for (const std::string& name : row) {
        if (w.shown(&w.object(name)))
            out.push_back(name);
    }
    // The names keep the row's order, so comparing the result with a one-name list checks both
    // that the right mark shows and that no other mark of the row does.
    return out;
}

// The spaces belong to the prefix and the suffix: "Quality ", "LOW" and " Chosen" give "Quality
// LOW Chosen".
std::vector<std::string> names(const std::string& prefix, const std::vector<std::string>& items,
                               const std::string& suffix) {
    std::vector<std::string> out;
    for (const std::string& item : items)
        out.push_back(prefix + item + suffix);
    return out;
}

// Counts from 1 up to and including count, as the objects are named: a count of 14 ends at "Paint
// 14 Worn". Several menu calls and stored values count from 0 instead, so the numbers in the tests
// below can differ by one.
std::vector<std::string> numbered(const std::string& prefix, int count, const std::string& suffix) {
    std::vector<std::string> out;
    for (int n = 1; n <= count; ++n)
        out.push_back(prefix + std::to_string(n) + suffix);
    return out;
}

using Names = std::vector<std::string>;

TEST(ChoiceMarks, TheQualityLevelTheGameRunsAtWearsTheFrameAndTheTick) {
    MenuWorld w;
    const Names levels{"LOW", "MEDIUM", "HIGH", "ULTRA"};
    w.menu().SettingActive(true);
    // A frame runs between a change and the reading of the marks, here and in the tests below.
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, names("Quality ", levels, " Chosen")), Names{"Quality ULTRA Chosen"})
        << "a first start runs at the top level";
    // Each value differs from the level before it, starting from ULTRA, so the mark has to move on
    // every pass. The last value, 3, is the one the store is expected to hold further down.
    for (int quality : {2, 1, 3}) {
        SCOPED_TRACE(quality);
        w.menu().QualitySetting(quality);
        w.world.frames(1);
        // QualitySetting counts from 1 and the list from 0: quality 2 is levels[1], MEDIUM.
        const std::string level = levels[static_cast<std::size_t>(quality - 1)];
        EXPECT_EQ(shownOf(w, names("Quality ", levels, " Chosen")), Names{"Quality " + level + " Chosen"});
        EXPECT_EQ(shownOf(w, names("Quality ", levels, " Tick")), Names{"Quality " + level + " Tick"});
    }
    // The level applied for this run only (--quality) is the one marked, not the one stored.
    w.world.engine().graphics().quality().setLevel(0, true);
    w.world.frames(1);
    // The store still holds the 3 (HIGH) of the loop's last pass while the engine runs at level 0
    // (LOW), so a mark that followed the store would fail the next check.
    EXPECT_EQ(w.store().readInt(keys::QualitySettings), 3);
    EXPECT_EQ(shownOf(w, names("Quality ", levels, " Chosen")), Names{"Quality LOW Chosen"});
}

TEST(ChoiceMarks, APaintShowsARimWhilePreviewedAndATickOnceWorn) {
    MenuWorld w([](sw::Store& s) {
        s.writeInt(keys::GameScore, 5000);
        // The stored paint counts from 0, so 2 is the paint named "Paint 3".
        s.writeInt(keys::giyilenRenk, 2);
    });
    game::MainMenu& m = w.menu();
    m.CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    m.CustomizeVehicle();
    m.OpenPaintShop();
    w.world.frames(1);
    const Names rims = numbered("Paint ", 14, " Chosen"), ticks = numbered("Paint ", 14, " Worn");
    EXPECT_EQ(shownOf(w, rims), Names{"Paint 1 Chosen"}) << "nothing previewed yet reads as paint 1";
    EXPECT_EQ(shownOf(w, ticks), Names{"Paint 3 Worn"});

    // Unlike the stored value, this call counts from 1: 14 is the last paint.
    w.paints().renk(14);
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rims), Names{"Paint 14 Chosen"});
    EXPECT_EQ(shownOf(w, ticks), Names{"Paint 3 Worn"}) << "previewing wears nothing";
    // Neither call takes a number: both act on the paint previewed above, paint 14.
    w.paints().renkBuy();
    w.paints().selectButton();
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, ticks), Names{"Paint 14 Worn"});
    EXPECT_FALSE(w.shown(&w.object("Paint 14 Lock"))) << "bought: the lock is gone";

    // Fourteen paints are stored as 0 to 13, so 14 is one past the last. Writing the store
    // directly, without the menu's call, also shows that the rim follows the stored value.
    w.store().writeInt(keys::secilenRenk, 14);  // names no paint
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rims), Names{});
}

TEST(ChoiceMarks, AWheelSetShowsARimWhilePreviewedAndATickOnceFitted) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::GameScore, 2500); });
    game::MainMenu& m = w.menu();
    m.CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    m.CustomizeVehicle();
    m.OpenWheelShop();
    w.world.frames(1);
    const Names rims = numbered("Wheel Set ", 6, " Chosen"), ticks = numbered("Wheel Set ", 6, " Fitted");
    EXPECT_EQ(shownOf(w, rims), Names{"Wheel Set 1 Chosen"});
    EXPECT_EQ(shownOf(w, ticks), Names{"Wheel Set 1 Fitted"});
    // Counts from 0, unlike the paints' call: 4 is "Wheel Set 5".
    w.wheels().teker(4);
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rims), Names{"Wheel Set 5 Chosen"});
    EXPECT_EQ(shownOf(w, ticks), Names{"Wheel Set 1 Fitted"}) << "previewing fits nothing";
    w.wheels().tekerBuy();
    w.wheels().tekerSelect();
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, ticks), Names{"Wheel Set 5 Fitted"});
}

TEST(ChoiceMarks, TheChosenLevelIsRinged) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::CurrentLevelUnlocked, 2); });
    w.menu().CurrentPanel(static_cast<int>(game::Panels::SelectLevel));
    w.world.frames(1);
    const Names rims = numbered("Level ", 3, " Chosen");
    EXPECT_EQ(shownOf(w, rims), Names{"Level 1 Chosen"});
    // Counts from 0: 2 is the third level, the highest that the stored value above unlocks.
    w.menu().currentLevel(2);
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rims), Names{"Level 3 Chosen"});
    w.menu().currentLevel(7);  // not a level: none is selected
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rims), Names{"Level 3 Chosen"}) << "the selection stays where it was";
}

TEST(ChoiceMarks, TheSmokeSwatchOfTheShownCarsSmokeIsRinged) {
    MenuWorld w([](sw::Store& s) {
        // Vehicle 1 is bought and has its own smoke colour before the menu starts, so that the
        // step to the next vehicle below meets a colour other than the first car's.
        s.writeInt(keys::boughtVehicle(1), 1);
        game::storeColor(s, keys::vehicleSmokeColor(1), {0.9f, 0.1f, 0.1f, 0.2f});
    });
    game::MainMenu& m = w.menu();
    m.CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    m.CustomizeVehicle();
    // The palette is switched on directly, not through a menu call.
    w.object("SmokePalette").setActive(true);
    w.world.frames(1);
    const Names rings = numbered("Smoke Swatch ", 8, " Chosen");
    EXPECT_EQ(shownOf(w, rings), Names{"Smoke Swatch 1 Chosen"}) << "the smoke every car has at first";

    // Goes through the swatch's own button, so the click's wiring is tested along with the ring.
    w.object("Smoke Swatch 6").get<sw::ui::Button>()->click();
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rings), Names{"Smoke Swatch 6 Chosen"});

    m.NextVehicle();  // vehicle 1, whose smoke is the red of swatch 2
    w.world.frames(1);
    // The ring belongs to the car on show: swatch 6, picked for the first car, does not carry over
    // to this one.
    EXPECT_EQ(shownOf(w, rings), Names{"Smoke Swatch 2 Chosen"});

    m.RandomColor();  // a colour of no swatch
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rings), Names{});
}

TEST(ChoiceMarks, TheTurntablesFinishIsRinged) {
    MenuWorld w;
    w.menu().CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    w.world.frames(1);
    const Names rings = names("Finish ", {"Dark", "Steel", "Red"}, " Chosen");
    EXPECT_EQ(shownOf(w, rings), Names{"Finish Dark Chosen"}) << "the disc starts in the first finish";
    // Jumps from the first finish to the last, so the ring must leave Dark and pass over Steel.
    w.object("Finish Red").get<sw::ui::Button>()->click();
    w.world.frames(1);
    EXPECT_EQ(shownOf(w, rings), Names{"Finish Red Chosen"});
}

}  // namespace
