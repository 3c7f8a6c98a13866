/*
 * Drives the money pickups with hand-made trigger contacts and reads the result from the store,
 * the shared notice and the scene. PickupScene writes the saved flags, loads the objects and runs
 * one frame; after that a test calls touch and advances time. A contact by the object tagged
 * Player adds 1000 to GameScore, sets the pickup's flag and shows the notice, which hides after
 * 1.5 s of game time. The pickup itself leaves the scene at the end of the frame, so notice and
 * pickup have separate lifetimes.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/scene.h"
#include "engine/store/store.h"
#include "engine/ui/text.h"
#include "game/pickups/paraver.h"
#include "support/test_world.h"

namespace {

// A scene with the given pickups and one notice that every pickup shows.
struct PickupScene {
    explicit PickupScene(std::initializer_list<const char*> names,
                         std::initializer_list<int> collected = {}) {
        // Flags must be in the store before the pickups start, since that is when a collected one
        // is taken out. The number 3 becomes the key "para3alindi".
        for (int n : collected)
            world.store().writeInt("para" + std::to_string(n) + "alindi", 1);
        world.load([&](sw::Scene& s) {
            notice = s.create("Coin Notice");
            text = s.create("Coin Notice Text", notice)->add<sw::ui::Text>();
            // Hidden from the start, so that an active notice later proves that a pickup showed
            // it.
            notice->setActive(false);
            for (const char* name : names) {
                pickups[name] = s.create(name);
                auto* p = pickups[name]->add<game::paraver>();
                p->parayazi = notice;
                p->paraaa = text;
            }
            car = s.create("Car");
            car->setTag("Player");
            traffic = s.create("Traffic");
        });
        world.frames(1);  // the pickups start
    }
    void touch(const std::string& pickup, sw::SceneObject* by) {
        // at() throws on a name the scene was not given, where operator[] would insert a null
        // pointer and dereference it.
        world.scene().dispatchTriggerEnter(*pickups.at(pickup), *by);
    }
    int coins() { return world.store().readInt("GameScore"); }

    test::TestWorld world;
    sw::SceneObject* notice = nullptr;
    sw::ui::Text* text = nullptr;
    sw::SceneObject* car = nullptr;
    sw::SceneObject* traffic = nullptr;
    std::map<std::string, sw::SceneObject*> pickups;  ///< valid until the frame a pickup is collected ends
};

TEST(Paraver, CollectedPickupsAreGoneWhenTheSceneLoadsAndTheOthersStay) {
    PickupScene s({"para3", "para4", "para10"}, {3, 10});
    EXPECT_EQ(s.world.scene().find("para3"), nullptr);
    EXPECT_EQ(s.world.scene().find("para10"), nullptr) << "para1 must not stand for para10";
    EXPECT_NE(s.world.scene().find("para4"), nullptr);
}

TEST(Paraver, ThePlayerPaysOnceForGoodAndTheNoticeHidesAfterOneAndAHalfSeconds) {
    PickupScene s({"para7", "para8"});
    s.world.store().writeInt("GameScore", 500);
    s.touch("para7", s.car);
    s.touch("para7", s.car);  // a second collider of the same car in the same step
    // 500 at the start plus one payment of 1000; a payment for the second contact would make it
    // 2500.
    EXPECT_EQ(s.coins(), 1500);
    EXPECT_EQ(s.world.store().readInt("para7alindi"), 1);
    EXPECT_EQ(s.world.store().readInt("para8alindi"), 0);
    EXPECT_TRUE(s.notice->activeSelf());
    EXPECT_EQ(s.text->text(), "+1.000 $");
    s.world.frames(1);
    EXPECT_EQ(s.world.scene().find("para7"), nullptr) << "removed at the end of the frame";
    // The frame above plus 1.4 s stays just under 1.5 s; the further 0.15 s below takes the total
    // to about 1.57 s.
    s.world.advance(1.4f);
    EXPECT_TRUE(s.notice->activeSelf()) << "the notice outlives the pickup";
    s.world.advance(0.15f);
    EXPECT_FALSE(s.notice->activeSelf());
}

TEST(Paraver, AnotherVehicleChangesNothingAndAStrangeNameStoresNoFlag) {
    PickupScene s({"para2", "bonus bag"});
    s.touch("para2", s.traffic);
    s.world.frames(1);
    EXPECT_EQ(s.coins(), 0);
    EXPECT_FALSE(s.notice->activeSelf());
    EXPECT_NE(s.world.scene().find("para2"), nullptr) << "still there for the player";

    // This name carries no number, so the pickup still pays, but none of the ten numbered flags
    // may change.
    s.touch("bonus bag", s.car);
    EXPECT_EQ(s.coins(), 1000);
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(s.world.store().readInt("para" + std::to_string(n) + "alindi"), 0) << n;
}

TEST(Paraver, TheNoticeRunsOnGameTimeSlowedBySlowMotionAndHeldByAPause) {
    PickupScene s({"para1", "para2"});
    s.world.time().setTimeScale(0.55f);
    s.touch("para1", s.car);
    s.world.advance(2.6f);  // 1.43 s of game time
    EXPECT_TRUE(s.notice->activeSelf());
    // 0.2 s at a scale of 0.55 adds 0.11 s, which brings game time from 1.43 s to 1.54 s, past the
    // limit.
    s.world.advance(0.2f);
    EXPECT_FALSE(s.notice->activeSelf());

    s.world.time().setTimeScale(1.0f);
    s.touch("para2", s.car);
    s.world.advance(0.5f);
    s.world.time().setTimeScale(0.0f);
    // At scale 0 these five seconds add nothing: the notice has used 0.5 s before the pause, and
    // the 1.1 s after it makes 1.6 s.
    s.world.advance(5.0f);
    EXPECT_TRUE(s.notice->activeSelf()) << "a pause holds the notice";
    s.world.time().setTimeScale(1.0f);
    s.world.advance(1.1f);
    EXPECT_FALSE(s.notice->activeSelf());
}

TEST(Paraver, TwoPickupsInQuickSuccessionEachHideTheNoticeInTheirTime) {
    PickupScene s({"para1", "para2"});
    s.touch("para1", s.car);
    s.world.advance(1.0f);
    s.touch("para2", s.car);
    // 1.6 s have now passed since the first contact but only 0.6 s since the second, so the second
    // pickup does not extend the notice.
    s.world.advance(0.6f);
    EXPECT_FALSE(s.notice->activeSelf()) << "the first pickup's hide still runs";
    EXPECT_EQ(s.coins(), 2000);
}

}  // namespace
