// The menu's power-up shop, coin display, free-drive entry and wheel-smoke switch.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "menu_world.h"

namespace {

using menutest::MenuWorld;
namespace keys = game::keys;

// The two balances sit on either side of the price of 2500. Each case builds its own menu world,
// so no purchase carries over.
TEST(PowerUpShop, NitroCostsItsPriceOrShowsTheNotice) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    for (const Case c : {Case{2499, false}, Case{2500, true}}) {
        SCOPED_TRACE(c.coins);
        MenuWorld w([&](sw::Store& s) { s.writeInt(keys::GameScore, c.coins); });
        w.world.frames(1);
        game::GameManagerMenu& g = w.manager();
        // Kept before the purchase, so a refused one can be checked to leave the label as it was.
        const std::string price = g.nitroyazi->text();
        g.nitroAl();
        EXPECT_EQ(g.parayok->activeSelf(), !c.bought);
        EXPECT_EQ(w.store().readInt(keys::GameScore), c.bought ? 0 : c.coins);
        EXPECT_EQ(w.store().has(keys::nitro), c.bought);
        EXPECT_EQ(g.nitroyazi->text(), c.bought ? "\u2713" : price);
        EXPECT_EQ(g.nitrobuton->interactable(), !c.bought);

        // The next visit shows the same.
        w.world.engine().scenes().load(0);
        // Reloading the scene builds a new manager, so `g` must not be used from here on; the
        // checks ask for `w.manager()` again.
        w.world.frames(2);
        EXPECT_EQ(w.manager().nitroyazi->text(), c.bought ? "\u2713" : price);
        EXPECT_EQ(w.manager().nitrobuton->interactable(), !c.bought);
    }
}

// No coins are stored, so the unlock has to work at a balance of 0. The reload then shows that
// label and button are restored from the store.
TEST(PowerUpShop, SlowMotionIsFreeAndStaysUnlocked) {
    MenuWorld w;
    w.manager().slowac();
    EXPECT_EQ(w.store().readInt(keys::slowmotion), 1);
    EXPECT_EQ(w.store().readInt(keys::GameScore), 0);
    EXPECT_EQ(w.manager().slowtext->text(), "\u2713");
    EXPECT_FALSE(w.manager().slowbuton->interactable());
    w.world.engine().scenes().load(0);
    w.world.frames(2);
    EXPECT_EQ(w.manager().slowtext->text(), "\u2713");
    EXPECT_FALSE(w.manager().slowbuton->interactable());
}

TEST(PowerUpShop, TheCoinTextShowsTheBalanceEveryFrame) {
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::GameScore, 12345); });
    w.world.frames(1);
    EXPECT_EQ(w.manager().paragosterge->text(), "12345");
    // Changes the store behind the menu's back, so the new text can come only from the menu
    // reading the balance again.
    w.store().writeInt(keys::GameScore, 7);
    w.world.frames(1);
    EXPECT_EQ(w.manager().paragosterge->text(), "7");
}

// The three steps go from an owned vehicle to one not owned and back, so the buttons must be
// enabled again as well as disabled. A frame is run after each step before they are read.
TEST(PowerUpShop, RaceAndFreeDriveAreDisabledWhileAVehicleNotOwnedIsShown) {
    MenuWorld w;
    game::GameManagerMenu& g = w.manager();
    w.menu().CurrentPanel(static_cast<int>(game::Panels::SelectVehicle));
    w.world.frames(1);
    EXPECT_TRUE(g.levelsec->interactable());
    EXPECT_TRUE(g.freedrivee->interactable());
    w.menu().NextVehicle();
    w.world.frames(1);
    EXPECT_FALSE(g.levelsec->interactable());
    EXPECT_FALSE(g.freedrivee->interactable());
    w.menu().PreviousVehicle();
    w.world.frames(1);
    EXPECT_TRUE(g.levelsec->interactable());
    EXPECT_TRUE(g.freedrivee->interactable());
}

TEST(PowerUpShop, EveryMenuVisitBeginsWithoutTheWheelSpinPreview) {
    // Starts with the flag left on, as if from an earlier visit; the menu has to clear it.
    MenuWorld w([](sw::Store& s) { s.writeInt(keys::donsunmu, 1); });
    w.world.frames(1);
    EXPECT_EQ(w.store().readInt(keys::donsunmu), 0);
    // Turning the preview on comes after that start, so the flag stays at 1.
    w.manager().tekerDumanac();
    EXPECT_EQ(w.store().readInt(keys::donsunmu), 1);
}

TEST(PowerUpShop, FreeDriveLoadsItsSceneDirectly) {
    MenuWorld w;
    w.manager().freedrive();
    // The scene change has taken effect once this frame has run.
    w.world.frames(1);
    EXPECT_EQ(w.world.scene().name(), "freeDrive");
}

}  // namespace
