// The wheel shop in a small scene of its own: three display cars of six four-wheel sets, five
// locks, the notice and the buy and fit panels.
#include <gtest/gtest.h>

#include "game/garage/teker_secme.h"
#include "game/state/pref_keys.h"
#include "support/test_world.h"

namespace {

namespace keys = game::keys;
using game::TekerSecme;

// As the scene is reloaded by each `open` while the store stays, a test can open the shop again
// with earlier purchases and choices still saved. `shop` then points at the new scene's component.
class WheelShop : public ::testing::Test {
  protected:
    void open(std::int32_t coins = 0, const std::function<void(sw::Store&)>& prefs = {}) {
        // Written ahead of loading so that the first frame already works with these values;
        // `prefs` runs second and could override the coins.
        world.store().writeInt(keys::GameScore, coins);
        if (prefs)
            prefs(world.store());
        world.load([this](sw::Scene& s) {
            shop = s.create("Shop")->add<TekerSecme>();
            shop->tekerBuyPanel = s.create("Buy Panel");
            shop->tekerSelectPanel = s.create("Fit Panel");
            // The first set is free and has no lock, so set index n has its lock at n - 1.
            for (std::size_t k = 0; k < shop->tekerkili.size(); ++k) {
                shop->tekerkili[k] = s.create("Lock " + std::to_string(k + 1));
            }
            shop->parayokaqq = s.create("No Money");
            shop->parayokaqq->setActive(false);
            // All 72 wheels start active, so `setShown` gives -1 until the shop has picked a set.
            for (auto& car : shop->ateker) {
                for (auto& set : car) {
                    for (auto& wheel : set)
                        wheel = s.create("Wheel");
                }
            }
        });
        world.frames(1);
    }
    /// The set shown on every car, −1 when the cars do not show exactly one whole set alike.
    int setShown() const {
        int shownSet = -1;
        for (int m = 0; m < TekerSecme::kSets; ++m) {
            int on = 0;
            for (const auto& car : shop->ateker) {
                for (const sw::SceneObject* wheel : car[static_cast<std::size_t>(m)])
                    on += wheel->activeSelf() ? 1 : 0;
            }
            // A whole set means 3 cars × 4 wheels = 12 active wheels. A partly shown set, or a
            // second whole one, falls to the next branch and gives -1.
            if (on == TekerSecme::kCars * TekerSecme::kWheels && shownSet == -1) {
                shownSet = m;
            } else if (on != 0) {
                return -1;
            }
        }
        return shownSet;
    }
    bool buyShown() const { return shop->tekerBuyPanel->activeSelf(); }
    bool fitShown() const { return shop->tekerSelectPanel->activeSelf(); }
    sw::Store& store() { return world.store(); }

    test::TestWorld world;
    TekerSecme* shop = nullptr;
};

// With nothing stored, preview and fitted set both read as 0, the free set, so fitting is offered
// and buying is not.
TEST_F(WheelShop, ANewPlayerSeesSetOneOnEveryCarWithEveryLockInPlace) {
    open();
    EXPECT_EQ(setShown(), 0);
    EXPECT_FALSE(buyShown());
    EXPECT_TRUE(fitShown());
    for (const sw::SceneObject* lock : shop->tekerkili)
        EXPECT_TRUE(lock->activeSelf());
}

TEST_F(WheelShop, APreviewShowsOnTheNextFrameOnAllThreeCars) {
    open();
    shop->teker4();
    // The call stores the choice; wheels and panels change when the next frame reads it, which is
    // why set 0 is still shown here.
    EXPECT_EQ(store().readInt(keys::secilenTeker), 4);
    EXPECT_EQ(setShown(), 0);
    world.frames(1);
    EXPECT_EQ(setShown(), 4);
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(fitShown());
}

// 2499 and 2500 coins lie on either side of the price. The refused case runs first, so the shared
// store holds no bought flag when the second begins.
TEST_F(WheelShop, BuyingASetCostsTwentyFiveHundredOrShowsTheNotice) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    for (const Case c : {Case{2499, false}, Case{2500, true}}) {
        SCOPED_TRACE(c.coins);
        open(c.coins);
        shop->teker3();
        shop->tekerBuy();
        EXPECT_EQ(shop->parayokaqq->activeSelf(), !c.bought);
        EXPECT_EQ(store().readInt(keys::GameScore), c.bought ? 0 : c.coins);
        EXPECT_EQ(store().has(keys::tekerAlindi(3)), c.bought);
        world.frames(1);
        // Set index 3 has its lock at 3 - 1 = 2.
        EXPECT_EQ(shop->tekerkili[2]->activeSelf(), !c.bought);
        EXPECT_EQ(fitShown(), c.bought);
        EXPECT_EQ(buyShown(), !c.bought);
        EXPECT_EQ(store().readInt(keys::takilanTeker), 0) << "buying does not fit";
    }
}

// The balance is checked before the set is looked at: 100 coins bring up the notice even for the
// free set. With 9000 the check passes, and the free set then costs nothing.
TEST_F(WheelShop, ABalanceShortOfThePriceShowsTheNoticeWhateverIsPreviewed) {
    open(100);
    shop->teker0();
    shop->tekerBuy();
    EXPECT_TRUE(shop->parayokaqq->activeSelf());
    open(9000);
    shop->teker0();
    shop->tekerBuy();
    EXPECT_EQ(store().readInt(keys::GameScore), 9000) << "the free set is not for sale";
}

TEST_F(WheelShop, FittingAndBackMakeTheFittedSetThePreviewAgain) {
    // The set is stored as bought up front, so the test can fit it without coins.
    open(0, [](sw::Store& s) { s.writeInt(keys::tekerAlindi(5), 1); });
    shop->teker5();
    shop->tekerSelect();
    EXPECT_EQ(store().readInt(keys::takilanTeker), 5);
    shop->teker2();  // a locked set
    world.frames(1);
    EXPECT_TRUE(buyShown());
    // Going back copies the fitted index 5 over the previewed 2. The panels therefore return to
    // fitting on the next frame, unlike in the paint shop, where the preview stays.
    shop->backTeker();
    EXPECT_EQ(store().readInt(keys::secilenTeker), 5);
    world.frames(1);
    EXPECT_EQ(setShown(), 5);
    EXPECT_TRUE(fitShown());
    EXPECT_FALSE(buyShown());
}

// 6 and -1 are the nearest values outside the six sets. The locks are refreshed regardless of the
// preview, while wheels and panels are left alone.
TEST_F(WheelShop, AStoredPreviewOutsideTheListOnlyUpdatesTheLocks) {
    for (std::int32_t bad : {6, -1}) {
        SCOPED_TRACE(bad);
        open(9000, [&](sw::Store& s) {
            s.writeInt(keys::secilenTeker, bad);
            s.writeInt(keys::takilanTeker, 2);
            s.writeInt(keys::tekerAlindi(1), 1);
        });
        EXPECT_FALSE(shop->tekerkili[0]->activeSelf());
        EXPECT_TRUE(buyShown() && fitShown()) << "both panels as the scene built them";
        EXPECT_EQ(setShown(), -1) << "every wheel as the scene built it";
        // With a bad preview nothing is fitted or bought, though 9000 coins would cover the price.
        shop->tekerSelect();
        shop->tekerBuy();
        EXPECT_EQ(store().readInt(keys::takilanTeker), 2);
        EXPECT_EQ(store().readInt(keys::GameScore), 9000);
        store().writeInt(keys::takilanTeker, bad);
        shop->backTeker();
        // Fitted and previewed index are both `bad` by now, so going back leaves the preview out
        // of range.
        EXPECT_EQ(store().readInt(keys::secilenTeker), bad);
    }
}

TEST_F(WheelShop, OnlyABoughtFlagOfExactlyOneUnlocks) {
    open(0, [](sw::Store& s) {
        // A flag of 2 for set index 1 counts as not bought, so its lock at index 0 stays and the
        // buy panel shows.
        s.writeInt(keys::tekerAlindi(1), 2);
        s.writeInt(keys::secilenTeker, 1);
    });
    EXPECT_TRUE(shop->tekerkili[0]->activeSelf());
    EXPECT_TRUE(buyShown());
}

}  // namespace
