/*
 * Exercises the small pickup, coin and input behaviours, each in a TestWorld holding only the
 * objects it needs. Most tests follow one path: seed the store or the time scale, load the scene,
 * run a frame so that the behaviours start, then call a method or queue a key and read the
 * outcome. Coins pass through the GameScore entry of the store, and slow motion and resuming act
 * on the world's shared time scale. Tests therefore set those two to a known value before checking
 * a change.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/pickups/nitroac.h"
#include "game/pickups/parabuldun.h"
#include "game/pickups/paragosterge.h"
#include "game/pickups/playere_gir.h"
#include "game/pickups/reklam.h"
#include "game/pickups/run_button.h"
#include "game/pickups/slowmotionn.h"
#include "support/test_world.h"

namespace {

TEST(PowerUps, TheRaceControlsShowOnlyWhenOwnedAndTheRaceStartsAtNormalSpeed) {
    struct Case {
        const char* what;
        int slowmotion;  ///< stored flag; −1: missing
        int nitro;
        bool slowShown;
        bool nitroShown;
    };
    const Case cases[] = {{"nothing stored", -1, -1, false, false},
                          {"both owned", 1, 1, true, true},
                          {"nitro not bought", 1, 0, true, false},
                          {"a flag other than 1", 2, 2, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestWorld world;
        // A negative value leaves the key out altogether, so a missing flag is tested apart from a
        // stored 0.
        if (c.slowmotion >= 0)
            world.store().writeInt("slowmotion", c.slowmotion);
        if (c.nitro >= 0)
            world.store().writeInt("nitro", c.nitro);
        // Stands for a slow speed left over from before the race; without it the check for 1.0
        // below would pass even if nothing reset the scale.
        world.time().setTimeScale(0.3f);
        sw::SceneObject *slow = nullptr, *nitro = nullptr;
        world.load([&](sw::Scene& s) {
            slow = s.create("Slow Motion");
            nitro = s.create("Nitro");
            s.create("Power-Ups")->add<game::slowmotionn>()->slowmotionpaneli = slow;
            s.create("Nitro Power-Up")->add<game::nitroac>()->nitrobutton = nitro;
        });
        // The behaviours set the panels and the time scale when they start, which takes one frame
        // after the load.
        world.frames(1);
        EXPECT_EQ(slow->activeSelf(), c.slowShown);
        EXPECT_EQ(nitro->activeSelf(), c.nitroShown);
        EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    }
}

TEST(PowerUps, EachSlowMotionPressTogglesBetweenNormalAndSlowSpeed) {
    test::TestWorld world;
    game::slowmotionn* slow = nullptr;
    world.load([&](sw::Scene& s) { slow = s.create("Power-Ups")->add<game::slowmotionn>(); });
    world.frames(1);
    // Starting from 1.0, three presses give slow, normal, slow. The odd count ends in slow motion,
    // which is why slowmotionnn must be true afterwards.
    const float expected[] = {0.55f, 1.0f, 0.55f};
    for (float scale : expected) {
        slow->slowmotion();
        EXPECT_FLOAT_EQ(world.time().timeScale(), scale);
    }
    EXPECT_TRUE(slow->slowmotionnn);
}

TEST(Coins, RewardBonusAndPassPayAndResumeAsOffered) {
    test::TestWorld world;
    game::reklam* advert = nullptr;
    game::parabuldun* bonus = nullptr;
    world.load([&](sw::Scene& s) {
        advert = s.create("Advert")->add<game::reklam>();
        bonus = s.create("Bonus")->add<game::parabuldun>();
    });
    world.frames(1);
    world.store().writeInt("GameScore", 100);
    advert->rewardedmenu();
    // 100 plus the reward of 2500.
    EXPECT_EQ(world.store().readInt("GameScore"), 2600);

    // The balance goes back to 100 so that the bonus can be read on its own: 100 + 2999 = 3099.
    world.store().writeInt("GameScore", 100);
    world.time().setTimeScale(0.0f);
    bonus->cokparaal();
    EXPECT_EQ(world.store().readInt("GameScore"), 3099);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);

    // The bonus has just resumed the game, so time is stopped again to show that passing resumes
    // it too, while the balance stays at 3099.
    world.time().setTimeScale(0.0f);
    bonus->pasgec();
    EXPECT_EQ(world.store().readInt("GameScore"), 3099);
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
}

TEST(Coins, TheWatchedAdvertPaysOnlyOnceItHasRunThrough) {
    test::TestWorld world;
    game::reklam* advert = nullptr;
    world.load([&](sw::Scene& s) { advert = s.create("Advert")->add<game::reklam>(); });
    world.store().writeInt("GameScore", 100);
    advert->watchAdvert();
    advert->watchAdvert();            // a second press while it shows asks for nothing more
    world.time().setTimeScale(0.0f);  // the advert runs on the wall clock, not the game's
    // The two advances put the end of the advert between 3.5 s and 4.5 s of wall-clock time.
    world.advance(3.5f);
    EXPECT_EQ(world.store().readInt("GameScore"), 100) << "not before the advert ends";
    world.advance(1.0f);
    EXPECT_EQ(world.store().readInt("GameScore"), 2600);
    // Long enough for a second advert to finish as well, so a queued second press would show up
    // here as 5100 coins.
    world.advance(5.0f);
    EXPECT_EQ(world.store().readInt("GameScore"), 2600) << "one advert, one reward";
}

TEST(Coins, TheCoinDisplayReadsTheBalanceEveryFrame) {
    test::TestWorld world;
    sw::ui::Text* text = nullptr;
    world.load([&](sw::Scene& s) {
        text = s.create("Money")->add<sw::ui::Text>();
        s.create("Display")->add<game::paragosterge>()->paragostergesi = text;
    });
    world.frames(1);
    EXPECT_EQ(text->text(), "Money: 0");
    // The store is changed behind the display's back, with no call to it; one frame must be enough
    // for the new balance to appear.
    world.store().writeInt("GameScore", 12345);
    world.frames(1);
    EXPECT_EQ(text->text(), "Money: 12345");
}

TEST(SmallBehaviours, PlayereGirWaitsForThePlayerThenFollowsItWithoutAJump) {
    test::TestWorld world;
    sw::SceneObject* marker = nullptr;
    world.load([&](sw::Scene& s) {
        marker = s.create("Marker");
        marker->transform().setPosition({3.0f, 1.0f, 2.0f});
        marker->add<game::playereGir>();
    });
    // No object is tagged Player yet, so the marker has to stay without a parent and keep its
    // place.
    world.frames(2);
    EXPECT_EQ(marker->parent(), nullptr);
    EXPECT_EQ(marker->transform().position(), glm::vec3(3.0f, 1.0f, 2.0f));

    // The player appears only after the marker has started, so a single search at the start would
    // miss it.
    sw::SceneObject* car = world.scene().create("Car");
    car->setTag("Player");
    car->transform().setPosition({10.0f, 0.0f, 0.0f});
    world.frames(1);
    EXPECT_EQ(marker->parent(), car);
    // Attaching keeps the world position: with the car at x = 10, the marker's offset from it
    // becomes (-7, 1, 2).
    EXPECT_EQ(marker->transform().position(), glm::vec3(3.0f, 1.0f, 2.0f)) << "no jump when attached";
    car->transform().translate({0.0f, 0.0f, 5.0f});
    // No frame runs between the move and this check, so the parent link alone carries the marker
    // from z = 2 to z = 7.
    EXPECT_EQ(marker->transform().position(), glm::vec3(3.0f, 1.0f, 7.0f));
}

TEST(SmallBehaviours, RunButtonClicksOnceOnTheFrameTheKeyGoesDown) {
    test::TestWorld world;
    int clicks = 0;
    world.load([&](sw::Scene& s) {
        sw::SceneObject* o = s.create("Restart");
        o->add<sw::ui::Button>()->addClickListener([&clicks] { ++clicks; });
        o->add<game::RunButton>()->keyPress = sw::Key::R;
        s.create("Unbound")->add<game::RunButton>()->keyPress = sw::Key::R;  // no button: nothing
    });
    // The key state stays down until it is changed, so the ten frames below see one press and nine
    // frames of holding.
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::R, true); });
    world.frames(10);
    EXPECT_EQ(clicks, 1) << "held for ten frames";
    // The release needs a frame of its own; if up and down fell into the same frame, there would
    // be no new press to detect.
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::R, false); });
    world.frames(1);
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::R, true); });
    world.frames(1);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
