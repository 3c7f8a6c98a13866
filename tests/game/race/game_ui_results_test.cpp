/*
 * Checks what a finished race leaves in the store and on the results panel, and how the gauges
 * draw a vehicle's reading. The results tests fill the store, load a level and call finish, which
 * plants the lap, penalty and drift coins and runs the frame that evaluates them. The store has to
 * be filled before the load so that the scene wakes with those values. The gauge tests either hand
 * a reading straight to the GameUI or let its frame update read the fixture's car.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "game_ui_fixture.h"

namespace {

using gameui_test::RaceWorld;
namespace keys = game::keys;

// Full white marks an earned star, and also the gear letter N on the gauge.
constexpr glm::vec4 kWhite{1.0f};

// Finishes a race of level `level` with the lap time in the driver's best time, as the driver
// leaves it in the frame that sees the finish.
void finish(RaceWorld& w, float lap, float penalty = 0.0f, int driftCoins = 0) {
    // The scene's starts run in this frame, so the values below are set after them; the second
    // frame evaluates the finish.
    w.frames(1);
    w.driver().playerBestTime = lap;
    w.ui().penaltyTime = penalty;
    w.ui().totalDriftCoins = driftCoins;
    w.ui().gameFinished = true;
    w.frames(1);
}

// A star needs a lap strictly below its limit less the penalty: with 4 s the limits are 56, 51 and
// 48, so 49 s earns two. The prize is 200 per level, times 1.5, 2 or 3 for one, two or three
// stars, cut to whole coins. The best time is the lap without its penalty, saved if it is the
// first or strictly lower. The unlock becomes the higher of its old value and the level.
TEST(GameUIResults, StarsPrizeBestTimeAndUnlockFollowTheLap) {
    struct Case {
        int level;
        float lap, penalty, savedBest;
        int unlockedBefore, drift;
        float bestAfter;
        int stars, prize, unlockedAfter;
        const char* shows;
    };
    // Limits 60 / 55 / 52 s for one, two and three stars.
    const Case cases[] = {
        {3, 50.0f, 0.0f, 0.0f, 0, 250, 50.0f, 3, 1800, 3, "first finish: saved, 3 stars, level 3 unlocked"},
        {3, 58.0f, 0.0f, 50.0f, 3, 0, 50.0f, 1, 900, 3, "a slower lap keeps the best and earns 1 star"},
        {3, 50.0f, 0.0f, 50.0f, 3, 0, 50.0f, 3, 1800, 3, "an equal lap keeps the best"},
        {3, 49.0f, 0.0f, 0.0f, 0, 0, 49.0f, 3, 1800, 3, "49 s beats the 52 s limit"},
        {3, 49.0f, 4.0f, 0.0f, 0, 0, 49.0f, 2, 1200, 3, "a 4 s penalty lowers every limit: 49 < 51 only"},
        {3, 60.0f, 0.0f, 0.0f, 0, 0, 60.0f, 0, 600, 3, "on the one-star limit is no star"},
        {2, 70.0f, 0.0f, 0.0f, 5, 0, 70.0f, 0, 400, 5, "level 2 leaves a higher unlock alone"},
        {1, 45.0f, 0.0f, 0.0f, 0, 0, 45.0f, 3, 600, 1, "level 1 with 3 stars"},
        {5, 53.0f, 0.0f, 0.0f, 4, 0, 53.0f, 2, 2000, 5, "level 5 with 2 stars"},
        {13, 40.0f, 0.0f, 0.0f, 0, 0, 40.0f, 3, 7799, 13, "level 13, single precision: 7799, not 7800"},
        {13, 54.0f, 0.0f, 0.0f, 0, 0, 54.0f, 2, 5200, 13, "level 13 with 2 stars"},
        {13, 58.0f, 0.0f, 0.0f, 0, 0, 58.0f, 1, 3899, 13, "level 13 with 1 star"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        RaceWorld w;
        w.store().writeInt(keys::GameScore, 500);
        // A 0 in the table means no saved best, and then the key is left out altogether.
        if (c.savedBest != 0.0f)
            w.store().writeFloat(keys::bestTime(c.level), c.savedBest);
        // Two stars are saved beforehand so that a finish with none is seen to lower them.
        w.store().writeInt(keys::levelStar(c.level), 2);
        w.store().writeInt(keys::CurrentLevelUnlocked, c.unlockedBefore);
        w.load(c.level);
        finish(w, c.lap, c.penalty, c.drift);

        const auto& panel = w.ui().panels.gameFinish;
        EXPECT_EQ(w.store().readFloat(keys::bestTime(c.level)), c.bestAfter);
        EXPECT_EQ(panel.bestTime->text(), "Best: " + game::GameUI::FormatSeconds(c.bestAfter));
        EXPECT_EQ(w.store().readInt(keys::levelStar(c.level)), c.stars) << "each finish overwrites the stars";
        EXPECT_EQ(w.ui().racePrize, c.prize);
        EXPECT_EQ(w.ui().totalPrize, c.prize + c.drift);
        // Drift coins are paid in full at a race finish: the first case ends at 500 + 1800 + 250 =
        // 2550.
        EXPECT_EQ(w.store().readInt(keys::GameScore), 500 + c.prize + c.drift);
        EXPECT_EQ(w.store().readInt(keys::CurrentLevelUnlocked), c.unlockedAfter);
        EXPECT_EQ(panel.racePrize->text(), "Track: " + std::to_string(c.prize));
        EXPECT_EQ(panel.driftPrize->text(), "Drift Coins: " + std::to_string(c.drift));
        EXPECT_EQ(panel.totalPrize->text(), "Total: " + std::to_string(c.prize + c.drift));
        const sw::ui::Image* stars[] = {panel.stars.Star1, panel.stars.Star2, panel.stars.Star3};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(stars[i]->color() == kWhite, i < c.stars) << "star " << i + 1;
        }
    }
}

TEST(GameUIResults, APrizeOnABalanceNearTheTopStopsThereAndANaNBestIsReplaced) {
    RaceWorld w;
    w.store().writeInt(keys::GameScore, std::numeric_limits<std::int32_t>::max() - 100);
    // Less-than comparisons with NaN are false, so a plain test for a faster lap would keep it for
    // good.
    w.store().writeFloat(keys::bestTime(3), std::numeric_limits<float>::quiet_NaN());
    w.load(3);
    finish(w, 50.0f, 0.0f, 120);
    EXPECT_EQ(w.store().readInt(keys::GameScore), std::numeric_limits<std::int32_t>::max())
        << "saturated, not wrapped round to a debt";
    EXPECT_EQ(w.store().readFloat(keys::bestTime(3)), 50.0f) << "a NaN is no best time";
}

TEST(GameUIResults, ThePanelIsFilledOnceAndReplacesTheDrivingPanel) {
    RaceWorld w;
    w.load(3);
    w.frames(1);
    w.ui().PauseGame();  // a pause panel left open must not stay over the results
    w.ui().ResumeGame();
    // The resume has closed the panel and started the clock, so it is opened again by hand and the
    // finish alone has to close it.
    w.ui().panels.gamePuased.root->setActive(true);
    w.ui().driftAmount = 180;
    finish(w, 50.0f, 1.25f, 120);

    const auto& panels = w.ui().panels;
    EXPECT_TRUE(panels.gameFinish.root->activeSelf());
    EXPECT_FALSE(panels.gamePlay.root->activeSelf());
    EXPECT_FALSE(panels.gamePuased.root->activeSelf());
    EXPECT_EQ(panels.gameFinish.yourTime->text(), "Current: 00:50.00");
    EXPECT_EQ(panels.gameFinish.penaltyTime->text(), "Penalty: 00:01.25");
    EXPECT_EQ(w.ui().driftAmount, 0) << "the finish clears the drift display";
    const int score = w.store().readInt(keys::GameScore);
    EXPECT_EQ(score, 1800 + 120) << "50 s is below 52 s − 1.25 s";

    // The driver's later steps drop its best time to a frame's time; the results stay.
    w.driver().playerBestTime = 0.016f;
    // The finished flag stays set all this time, so evaluating the finish again would pay a second
    // prize and save 0.016 s as the best.
    w.frames(30);
    EXPECT_TRUE(w.ui().gameFinished);
    EXPECT_EQ(w.store().readInt(keys::GameScore), score);
    EXPECT_EQ(w.store().readFloat(keys::bestTime(3)), 50.0f);
    EXPECT_EQ(panels.gameFinish.yourTime->text(), "Current: 00:50.00");
}

// The needle stands at 175 - rpm / 20 degrees, held between -90 and 180: 3000 rpm gives 25, and
// 5300 rpm just reaches -90. A forward gear shows N until the speed is above 1. The bar's scale is
// the last number of the reading over 100.
TEST(GameUIGauges, SpeedGearNeedleAndShiftBarFollowTheVehicle) {
    struct Case {
        game::GameUI::CarReading car;
        const char* speed;
        const char* gear;
        glm::vec4 colour;
        float needle;  ///< degrees, counter-clockwise
        float bar;
        const char* shows;
    };
    const glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
    const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    const Case cases[] = {
        {{1, 0.0f, 0.0f, 100.0f}, "0", "N", kWhite, 175.0f, 1.0f, "standing in first: N, needle at +175"},
        {{2, 1.5f, 3000.0f, 50.0f}, "1", "2", green, 25.0f, 0.5f, "rolling in second; 3000 rpm turns -25"},
        {{0, 3.0f, 8000.0f, 0.0f},
         "3",
         "R",
         red,
         -90.0f,
         0.0f,
         "gear 0 rolling is R; the needle stops at -90"},
        {{-1, 3.0f, 5300.0f, 25.0f}, "3", "R", red, -90.0f, 0.25f, "a negative gear is R; -90 from 5300 rpm"},
        {{1, 99.9f, 950.0f, 100.0f}, "99", "1", green, 127.5f, 1.0f, "speed is truncated"},
        {{3, 1.0f, 0.0f, 100.0f}, "1", "N", kWhite, 175.0f, 1.0f, "speed 1 is not rolling"},
        {{1, 0.0f, -2000.0f, 100.0f}, "0", "N", kWhite, 180.0f, 1.0f, "the angle never passes -180"},
    };
    RaceWorld w;
    w.load(3);
    const auto& gauges = w.ui().carUI;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // No frame runs between this call and the checks, because a frame would show the fixture's
        // own car instead.
        w.ui().ShowCarUI(c.car);
        EXPECT_EQ(gauges.speedText->text(), c.speed);
        EXPECT_EQ(gauges.GearText->text(), c.gear);
        EXPECT_EQ(gauges.GearText->color(), c.colour);
        EXPECT_FLOAT_EQ(gauges.tachometerNeedle->rect().rotation(), c.needle);
        EXPECT_EQ(gauges.barShiftGUI->rect().scale(), glm::vec2(c.bar, 1.0f));
    }
}

TEST(GameUIGauges, EachFrameReadsTheCurrentVehicle) {
    RaceWorld w;
    w.load(3);
    w.frames(30);
    const auto& gauges = w.ui().carUI;
    EXPECT_EQ(gauges.GearText->text(), "N") << "the car stands at the line";
    EXPECT_EQ(gauges.speedText->text(), "0");
    EXPECT_NEAR(gauges.tachometerNeedle->rect().rotation(), 175.0f - w.car().engineRpm() / 20.0f, 1e-3f);
    // At 0 rpm a needle left at 175 would pass the check above, so the engine has to be turning.
    EXPECT_GT(w.car().engineRpm(), 0.0f);
    EXPECT_FLOAT_EQ(gauges.barShiftGUI->rect().scale().x, w.car().shiftBoost / 100.0f);
}

}  // namespace
