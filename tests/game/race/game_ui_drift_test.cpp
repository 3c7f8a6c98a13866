/*
 * Checks drift scoring, its pay-out and the race warnings by writing the GameUI's public state,
 * stepping fixed frames and reading back widgets, totals and the stored balance. The Drift fixture
 * loads a scene and waits for the gate to open. A test then writes counters with slide, closes the
 * gate with endSlide and runs the cool-down, after which the GameUI banks the score and opens the
 * gate again. The first and last tests use RaceWorld directly and count their frames from the
 * load.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <string>
#include <vector>

#include "engine/ui/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/state/pref_keys.h"
#include "game_ui_fixture.h"

namespace {

using gameui_test::RaceWorld;
namespace keys = game::keys;

// A race (or free drive) whose drift gate has opened: the counter is the test's to write, one
// value per frame, as the vehicle would count it.
class Drift : public RaceWorld {
  public:
    explicit Drift(int scene = 3) {
        load(scene);
        // Frame 61 opens the gate, as the first test below shows, so 62 leaves one frame to spare.
        frames(62);  // the cool-down of the scene's start has run out and the gate is open
    }
    void slide(const std::vector<int>& counters) {
        for (int c : counters) {
            ui().driftAmount = c;
            frames(1);
        }
    }
    /// What the vehicle does when the slide stops.
    void endSlide() {
        // No frame runs here, so the cool-down is counted from the caller's next frame.
        ui().driftAmount = 0;
        ui().canDrift = false;
    }
    sw::ui::Image& ring() { return *ui().panels.gamePlay.driftWheel; }
    sw::ui::Text& score() { return *ui().panels.gamePlay.driftText; }
    sw::ui::Text& multiplier() { return *ui().panels.gamePlay.driftXText; }
};

TEST(GameUIDrift, TheGateOpensOneSecondAfterTheStart) {
    RaceWorld w;
    w.load(3);
    w.frames(60);
    EXPECT_FALSE(w.ui().canDrift);
    w.frames(1);
    EXPECT_TRUE(w.ui().canDrift);
}

// The raw score is the counter less 100, and its factor is 1 up to 150, 2 up to 300 and 3 above
// that. A counter of 251 gives 151 × 2 = 302, and 401 gives 301 × 3 = 903. The label reaches 3X
// only from 2X, so a jump from 101 to 401 pays threefold while the label still reads 1X.
TEST(GameUIDrift, ScoreAndMultiplierFollowTheCounter) {
    struct Case {
        std::vector<int> counters;  ///< one frame each
        const char* score;
        const char* label;  ///< nullptr: the label is hidden
        int total;
        bool beat;  ///< the label's animation started again in the last frame
        const char* shows;
    };
    const Case cases[] = {
        {{100}, "", nullptr, 0, false, "100: ring exactly full, no score"},
        {{101}, "1", "1X", 1, false, "101: raw score 1 at 1X"},
        {{101, 101, 101, 250}, "150", "1X", 150, false, "raw 150 is still 1X"},
        {{101, 101, 101, 251}, "151", "2X", 302, true, "raw 151 doubles, with a beat"},
        {{101, 101, 251, 400}, "300", "2X", 600, false, "raw 300 is still 2X"},
        {{101, 101, 251, 401}, "301", "3X", 903, true, "raw 301 triples, with a beat"},
        {{101, 101, 101, 401}, "301", "1X", 903, false, "the label only steps up from 2X to 3X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // A new world for each case brings rotation, label and animator back to their start.
        Drift w;
        w.slide(c.counters);
        EXPECT_EQ(w.ring().fillAmount(), 1.0f);
        EXPECT_EQ(w.score().text(), c.score);
        EXPECT_EQ(w.multiplier().object().activeSelf(), c.label != nullptr);
        if (c.label) {
            EXPECT_EQ(w.multiplier().text(), c.label);
        }
        EXPECT_EQ(w.ui().totalEarnCoins, c.total);
        if (c.label) {
            // The raw score is kept apart from the multiplied total: 401 gives 301 here and 903
            // above.
            EXPECT_EQ(w.ui().earnCoins, c.counters.back() - 100);
        }
        // The ring turns only in frames whose counter is above 100. Four of them at 1/60 s give
        // -500 × 4 / 60, about -33.3 degrees, and the lone 100 gives none.
        int scoring = 0;
        for (int v : c.counters)
            scoring += v > 100 ? 1 : 0;
        EXPECT_NEAR(w.ring().rect().rotation(), -500.0f * w.dt() * static_cast<float>(scoring), 1e-3f)
            << "the full ring spins clockwise at 500 degrees a second";
        // With a single frame the label has just appeared, so a short state time would not prove a
        // beat. The bound of 1.5 frames tells a beat in the last frame from one a frame earlier,
        // as with 251 then 400.
        if (c.counters.size() >= 2) {  // the label's animator has been running for a while
            const auto* beat = w.multiplier().object().get<sw::ui::Animator>();
            EXPECT_EQ(beat->stateTime() < 1.5f * w.dt(), c.beat);
        }
    }
}

TEST(GameUIDrift, AScoredSlideIsBankedInTheFrameAfterItsCoolDown) {
    Drift w;
    w.slide({60, 101, 251, 401});
    const float spun = w.ring().rect().rotation();
    w.endSlide();
    w.frames(60);
    // Cooling: the display is frozen and nothing is banked yet.
    EXPECT_EQ(w.ui().totalDriftCoins, 0);
    EXPECT_FALSE(w.ui().canDrift);
    EXPECT_EQ(w.ring().fillAmount(), 1.0f);
    EXPECT_EQ(w.ring().rect().rotation(), spun);
    EXPECT_EQ(w.score().text(), "301");
    EXPECT_EQ(w.multiplier().text(), "3X");

    // The gate opens in this frame, which also banks the score and clears ring, text and label.
    w.frames(1);
    EXPECT_TRUE(w.ui().canDrift);
    EXPECT_EQ(w.ui().totalDriftCoins, 903);
    EXPECT_EQ(w.ui().earnCoins, 0);
    EXPECT_EQ(w.ui().totalEarnCoins, 0);
    EXPECT_EQ(w.ring().fillAmount(), 0.0f);
    EXPECT_EQ(w.ring().rect().rotation(), 0.0f);
    EXPECT_EQ(w.score().text(), "");
    EXPECT_FALSE(w.multiplier().object().activeSelf());
    EXPECT_EQ(w.store().readInt(keys::GameScore), 0) << "a race pays drift coins only at the finish";
    w.frames(1);
    EXPECT_EQ(w.ui().panels.gamePlay.driftCoins->text(), "Drift Coins: 903")
        << "the texts come before the banking";

    // A second drift adds to the first.
    w.slide({120});
    w.endSlide();
    w.frames(61);
    // A counter of 120 is a raw 20 at 1X, so the total is 903 + 20.
    EXPECT_EQ(w.ui().totalDriftCoins, 923);
}

TEST(GameUIDrift, ASlideThatNeverScoredStartsNoCoolDown) {
    Drift w;
    w.slide({40, 80});
    // 80 stays below the 100 where scoring begins, so the ring shows 80 / 100 and there is nothing
    // to bank.
    EXPECT_FLOAT_EQ(w.ring().fillAmount(), 0.8f);
    w.endSlide();
    w.frames(1);
    EXPECT_TRUE(w.ui().canDrift) << "the gate opens again at once";
    EXPECT_EQ(w.ring().fillAmount(), 0.0f);
    EXPECT_EQ(w.ui().totalDriftCoins, 0);
}

TEST(GameUIDrift, WrongWayLosesTheDriftUnderWay) {
    Drift w;
    w.slide({101, 251, 401});
    w.ui().carWrongWay = true;
    // The gate is still open here: the GameUI itself zeroes the counter and clears the display
    // when it sees the flag.
    w.frames(1);
    EXPECT_EQ(w.ui().driftAmount, 0);
    EXPECT_EQ(w.ring().fillAmount(), 0.0f);
    EXPECT_EQ(w.ring().rect().rotation(), 0.0f);
    EXPECT_EQ(w.score().text(), "");
    EXPECT_FALSE(w.multiplier().object().activeSelf());
    EXPECT_TRUE(w.ui().panels.gamePlay.wrongWay->object().activeSelf());

    w.ui().carWrongWay = false;
    w.endSlide();
    // Three seconds outlast the one-second cool-down, so a score that had survived would have been
    // banked by now.
    w.seconds(3.0f);
    EXPECT_EQ(w.ui().totalDriftCoins, 0);
    EXPECT_FALSE(w.ui().panels.gamePlay.wrongWay->object().activeSelf());
}

TEST(GameUIDrift, FreeDrivePayoutOnABalanceNearTheTopStopsThere) {
    Drift w(gameui_test::kFreeDrive);
    // The pay-out for 903 is 90 and only 10 fit below the 32-bit limit, so a plain addition would
    // overflow.
    w.store().writeInt(keys::GameScore, std::numeric_limits<std::int32_t>::max() - 10);
    w.slide({101, 251, 401});
    w.endSlide();
    w.frames(61);
    EXPECT_EQ(w.store().readInt(keys::GameScore), std::numeric_limits<std::int32_t>::max());
}

TEST(GameUIDrift, FreeDrivePaysATenthAtOnceWithANotice) {
    struct Case {
        std::vector<int> counters;
        int banked;
        const char* notice;
        int paid;
    };
    // The tenth is cut to whole coins: 903 / 10 pays 90, and 9 / 10 pays 0 but still raises the
    // notice.
    const Case cases[] = {{{101, 251, 401}, 903, "+90 $", 90}, {{101, 109}, 9, "+0 $", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        Drift w(gameui_test::kFreeDrive);
        ASSERT_EQ(w.engine().scenes().activeName(), "freeDrive");
        w.store().writeInt(keys::GameScore, 1000);
        w.slide(c.counters);
        w.endSlide();
        w.frames(61);
        ASSERT_EQ(w.ui().totalDriftCoins, c.banked) << "banked in this frame";
        EXPECT_TRUE(w.ui().kazandinParaA->activeSelf());
        EXPECT_EQ(w.ui().kazandinPara->text(), c.notice);
        EXPECT_EQ(w.store().readInt(keys::GameScore), 1000 + c.paid);
        w.seconds(1.4f);
        EXPECT_TRUE(w.ui().kazandinParaA->activeSelf());
        w.seconds(0.1f);
        EXPECT_FALSE(w.ui().kazandinParaA->activeSelf()) << "the notice stays up for 1.5 s";
    }
}

TEST(GameUIDrift, APauseFreezesTheRingAndTheCoolDown) {
    Drift w;
    w.slide({101, 120});
    const float spun = w.ring().rect().rotation();
    w.ui().PauseGame();
    // The score still follows the counter during the pause, which is why 30 is banked at the end;
    // the time-scaled spin stands still.
    w.ui().driftAmount = 130;
    w.frames(30);
    EXPECT_EQ(w.ring().rect().rotation(), spun);

    w.endSlide();
    w.frames(120);
    EXPECT_EQ(w.ui().totalDriftCoins, 0) << "no cool-down runs at a time scale of 0";
    w.ui().ResumeGame();
    // None of the 120 paused frames counted, so all 60 frames of the cool-down are still ahead,
    // with the banking in the 61st.
    w.frames(60);
    EXPECT_EQ(w.ui().totalDriftCoins, 0);
    w.frames(1);
    EXPECT_EQ(w.ui().totalDriftCoins, 30);
}

TEST(GameUIDrift, ClockPenaltyAndWarningsShowTheRaceState) {
    RaceWorld w;
    w.load(3);
    auto& play = w.ui().panels.gamePlay;
    // The fixture's driver is switched off, so this clock value stays put. Hundredths are cut, not
    // rounded: 23.456 s shows as 23.45.
    w.driver().playerCurrentTime = 83.456f;
    w.frames(1);
    EXPECT_EQ(play.currentTime->text(), "Time: 01:23.45");
    EXPECT_EQ(play.bestTime->text(), "Best: 00:00.00") << "no best time yet";
    EXPECT_EQ(play.penaltyText->text(), "Penalty: 00:00.00");
    EXPECT_EQ(play.penaltyText->color(), glm::vec4(1.0f));
    EXPECT_EQ(play.brakeWarning->color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.2f));
    EXPECT_FALSE(play.wrongWay->object().activeSelf());

    w.ui().carBrakeWarning = true;
    w.ui().carWrongWay = true;
    for (int i = 0; i < 30; ++i) {
        w.ui().carPenalty = true;  // nothing clears it in this scene; the vehicle would
        w.frames(1);
        ASSERT_EQ(play.penaltyText->color(), glm::vec4(1.0f, 0.0f, 0.0f, 1.0f)) << "red while it grows";
    }
    EXPECT_NEAR(w.ui().penaltyTime, 0.5f, 1e-4f);
    EXPECT_EQ(play.brakeWarning->color(), glm::vec4(1.0f));
    EXPECT_TRUE(play.wrongWay->object().activeSelf());

    w.ui().carPenalty = false;
    w.ui().carBrakeWarning = false;
    w.ui().carWrongWay = false;
    // Changing the saved best time mid-race shows that the label follows the store: 61.5 s reads
    // 01:01.50.
    w.store().writeFloat(keys::bestTime(3), 61.5f);
    w.frames(10);
    EXPECT_NEAR(w.ui().penaltyTime, 0.5f, 1e-4f) << "only while the penalty is set";
    EXPECT_EQ(play.penaltyText->color(), glm::vec4(1.0f));
    EXPECT_EQ(play.penaltyText->text(), "Penalty: 00:00.50");
    EXPECT_EQ(play.bestTime->text(), "Best: 01:01.50");
    EXPECT_EQ(play.brakeWarning->color(), glm::vec4(1.0f, 1.0f, 1.0f, 0.2f));
    EXPECT_FALSE(play.wrongWay->object().activeSelf());
}

}  // namespace
