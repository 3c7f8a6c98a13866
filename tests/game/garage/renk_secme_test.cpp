// The paint shop in a small scene of its own: fourteen materials, three display objects, eleven
// locks, the notice and the two buttons.
#include <gtest/gtest.h>

#include "game/garage/renk_secme.h"
#include "game/state/pref_keys.h"
#include "garage_fixture.h"

namespace {

namespace keys = game::keys;
using garagetest::painted;

// `open` may be called more than once in a test. Each call loads a fresh scene and replaces
// `shop`, while the store belongs to `world` and keeps what earlier visits wrote. That is how a
// test plays a second visit to the garage.
class PaintShop : public ::testing::Test {
  protected:
    /// Builds the shop with `coins` and whatever `prefs` stores, and runs its start and first frame.
    void open(std::int32_t coins = 0, const std::function<void(sw::Store&)>& prefs = {}) {
        // Coins are written first and `prefs` second, both before loading, so the shop finds them
        // when it starts.
        world.store().writeInt(keys::GameScore, coins);
        if (prefs)
            prefs(world.store());
        world.load([this](sw::Scene& s) {
            mats = garagetest::materials(s.engine(), game::RenkSecme::kPaints);
            built = &s.engine().materials().obtain("Factory Paint");
            shop = s.create("Shop")->add<game::RenkSecme>();
            for (std::size_t i = 0; i < mats.size(); ++i)
                shop->Mat[i] = mats[i];
            shop->PaintObject = garagetest::paintable(s, "Display 0", built);
            shop->PaintObject1 = garagetest::paintable(s, "Display 1", built);
            shop->PaintObject2 = garagetest::paintable(s, "Display 2", built);
            // The eleven locks belong to paints 4 to 14, so paint n has its lock at index n - 4.
            // Paints 1 to 3 are free and have none.
            for (std::size_t k = 0; k < shop->renkkilit.size(); ++k) {
                shop->renkkilit[k] = s.create("Lock " + std::to_string(k + 1));
            }
            shop->parayokaq = s.create("No Money");
            // Hidden at the outset, so a visible notice means a purchase was refused.
            shop->parayokaq->setActive(false);
            shop->renkBuyButton = s.create("Buy");
            shop->renkSelectButton = s.create("Wear");
        });
        world.frames(1);
    }
    /// All three displays wear `m`.
    void expectDisplays(const sw::render::Material* m) {
        EXPECT_EQ(painted(shop->PaintObject), m);
        EXPECT_EQ(painted(shop->PaintObject1), m);
        EXPECT_EQ(painted(shop->PaintObject2), m);
    }
    bool buyShown() const { return shop->renkBuyButton->activeSelf(); }
    bool wearShown() const { return shop->renkSelectButton->activeSelf(); }
    // Counts locks by their own active flag, whatever their order.
    int locksShown() const {
        int n = 0;
        for (const sw::SceneObject* lock : shop->renkkilit)
            n += lock->activeSelf() ? 1 : 0;
        return n;
    }
    sw::Store& store() { return world.store(); }

    test::TestWorld world;
    std::vector<sw::render::Material*> mats;
    sw::render::Material* built = nullptr;
    game::RenkSecme* shop = nullptr;
};

TEST_F(PaintShop, ANewPlayerSeesPaintOneWornWithEveryLockInPlace) {
    open();
    expectDisplays(mats[0]);
    EXPECT_FALSE(buyShown());
    EXPECT_TRUE(wearShown());
    EXPECT_EQ(locksShown(), 11);
}

// 999 and 1000 coins sit on either side of the price. Both cases share one store, and the refused
// purchase comes first, so paint 5 is still unbought when the second case opens.
TEST_F(PaintShop, BuyingAPaintCostsAThousandOrShowsTheNotice) {
    struct Case {
        std::int32_t coins;
        bool bought;
    };
    for (const Case c : {Case{999, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.coins);
        open(c.coins);
        shop->renk5();
        expectDisplays(mats[4]);
        // Paint 5 is previewed as index 4, while its bought flag uses the number 5.
        EXPECT_EQ(store().readInt(keys::secilenRenk), 4);
        // The preview paints the displays at once, but the buttons follow on the next frame.
        world.frames(1);
        EXPECT_TRUE(buyShown()) << "a paint not bought offers the buy button";
        shop->renkBuy();
        EXPECT_EQ(shop->parayokaq->activeSelf(), !c.bought);
        EXPECT_EQ(store().readInt(keys::GameScore), c.bought ? 0 : c.coins);
        EXPECT_EQ(store().has(keys::renkAlindi(5)), c.bought);
        // Paint 5 has its lock at index 5 - 4 = 1.
        EXPECT_TRUE(shop->renkkilit[1]->activeSelf()) << "the lock goes on the next frame";
        world.frames(1);
        EXPECT_EQ(shop->renkkilit[1]->activeSelf(), !c.bought);
        EXPECT_EQ(buyShown(), !c.bought);
        EXPECT_EQ(wearShown(), c.bought);
        EXPECT_EQ(store().readInt(keys::giyilenRenk), 0) << "buying does not wear";
    }
}

// 5000 coins would cover the price, so the unchanged balance shows that a free paint is not
// charged for.
TEST_F(PaintShop, BuyingWhileAFreePaintIsPreviewedChangesNothing) {
    open(5000);
    for (int n : {1, 2, 3}) {
        shop->renk(n);
        shop->renkBuy();
    }
    EXPECT_EQ(store().readInt(keys::GameScore), 5000);
    EXPECT_FALSE(shop->parayokaq->activeSelf());
}

TEST_F(PaintShop, AWornPaintIsWhatBackAndTheNextVisitShow) {
    open();
    shop->renk3();
    // Wearing stores the previewed index: paint 3 becomes 2.
    shop->selectButton();
    EXPECT_EQ(store().readInt(keys::giyilenRenk), 2);
    // Previews another paint without wearing it, so `backRenk` has something to undo.
    shop->renk1();
    shop->backRenk();
    expectDisplays(mats[2]);
    // Resets the coins to 0 but leaves the worn index in the store, which the new scene then
    // paints.
    open();  // the garage again
    expectDisplays(mats[2]);
}

TEST_F(PaintShop, BackFromALockedPreviewShowsTheWornPaintButKeepsOfferingTheBuy) {
    open();
    shop->renk9();
    // Going back repaints the displays from the worn index but leaves the stored preview on paint
    // 9, and the buttons follow the preview.
    shop->backRenk();
    world.frames(1);
    expectDisplays(mats[0]);
    EXPECT_TRUE(buyShown());
    EXPECT_FALSE(wearShown());
}

TEST_F(PaintShop, AStoredPreviewOutsideTheListIsIgnored) {
    // 14 is one past the last index and -1 one below the first.
    for (std::int32_t bad : {14, -1}) {
        SCOPED_TRACE(bad);
        open(5000, [&](sw::Store& s) {
            s.writeInt(keys::secilenRenk, bad);
            s.writeInt(keys::giyilenRenk, 3);
            s.writeInt(keys::renkAlindi(14), 1);
        });
        EXPECT_TRUE(buyShown() && wearShown()) << "both as the scene built them";
        // Index 10 is the lock of paint 14, so locks are updated even when the preview is out of
        // range.
        EXPECT_FALSE(shop->renkkilit[10]->activeSelf()) << "locks of bought paints still go";
        // Neither call may act on a bad preview: the worn index stays 3 and no coins are taken.
        shop->selectButton();
        shop->renkBuy();
        EXPECT_EQ(store().readInt(keys::giyilenRenk), 3);
        EXPECT_EQ(store().readInt(keys::GameScore), 5000);
        store().writeInt(keys::giyilenRenk, bad);
        shop->backRenk();
        SCOPED_TRACE("a worn index outside the list paints nothing");
        // The displays still wear index 3, painted when the shop opened, because the bad worn
        // index replaced nothing.
        expectDisplays(mats[3]);
    }
}

TEST_F(PaintShop, OnlyABoughtFlagOfExactlyOneUnlocks) {
    open(0, [](sw::Store& s) {
        // A flag of 2 for paint 4, previewed as index 3, must count as not bought.
        s.writeInt(keys::renkAlindi(4), 2);
        s.writeInt(keys::secilenRenk, 3);
    });
    EXPECT_TRUE(shop->renkkilit[0]->activeSelf());
    EXPECT_TRUE(buyShown());
}

}  // namespace
