#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

struct Lap {
    const char* name;
    const char* script;
    bool drifts;  ///< the lap banks drift coins
};

// An autopilot lap, and a lap the keyboard drives away with throttle, steering and handbrake
// slides before the autopilot brings the car home. The first slide is let go of (the throttle
// lifted) before it reaches the bend's wall, so its coins are banked.
const Lap kLaps[] = {
    {"Autopilot", "frames 1\nautopilot on\nuntil GameUI.gameFinished true 240\nframes 30\nquit\n", false},
    {"Keyboard",
     "until GameUI.gameStarted true 10\nkey down up\nwait 4\nkey down right\nkey down space\nwait 0.3\n"
     "key up space\nwait 0.35\nkey up right\nwait 0.6\nkey up up\nwait 1.5\nkey down up\n"
     "key down left\nkey down space\nwait 0.8\nkey up space\n"
     "wait 0.5\nkey up left\nkey down right\nwait 0.4\nkey up right\nwait 2\nkey up up\nautopilot on\n"
     "until GameUI.gameFinished true 240\nframes 30\nquit\n",
     true},
};

test::GameRun record(const test::TempDir& dir, const Lap& lap) {
    return test::runGame({"--headless", "--store", (dir / "prefs.db").string(), "--scene", "level1",
                          "--record", (dir / "lap.replay").string()},
                         lap.script);
}

Json report(const test::GameRun& run) {
    if (run.lines().size() != 1)
        return Json::object();
    return Json::parse(run.lines()[0])["replay"];
}

class Replay : public ::testing::TestWithParam<Lap> {};

TEST_P(Replay, ReRunsTheRecordedLapBitForBit) {
    const Lap lap = GetParam();
    test::TempDir dir;
    auto recorded = record(dir, lap);
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err;
    auto replay = test::runGame({"--replay", (dir / "lap.replay").string()});
    const Json r = report(replay);
    EXPECT_EQ(replay.exitCode, 0) << replay.err << replay.out;
    // Every physics step's state hash, the lap time and the drift coins are the recording's.
    EXPECT_EQ(r["identical"], true) << r.dump();
    EXPECT_EQ(r["firstDifferentStep"], nullptr);
    EXPECT_EQ(r["sameBuild"], true);
    EXPECT_GT(r["steps"].get<int>(), 2000);
    EXPECT_EQ(r["steps"], r["recordedSteps"]);
    EXPECT_GT(r["lapTime"].get<double>(), 30.0);
    EXPECT_EQ(r["lapTime"], r["recordedLapTime"]);
    EXPECT_EQ(r["driftCoins"], r["recordedDriftCoins"]);
    if (lap.drifts) {
        EXPECT_GT(r["driftCoins"].get<int>(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Replay, Replay, ::testing::ValuesIn(kLaps),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Replay, AChangedInputIsFoundAtTheStepItFirstMoves) {
    test::TempDir dir;
    ASSERT_EQ(record(dir, kLaps[0]).exitCode, 0);
    Json file;
    {
        std::ifstream in(dir / "lap.replay");
        file = Json::parse(in);
    }
    // Step 1000 is well into the lap, at full speed: let go of the throttle there, for one step.
    constexpr int kStep = 1000;
    ASSERT_GT(file["inputs"].size(), static_cast<std::size_t>(kStep));
    file["inputs"][kStep][0] = file["inputs"][kStep][0] == "00000000" ? "3f800000" : "00000000";
    std::ofstream(dir / "changed.replay") << file.dump();

    auto replay = test::runGame({"--replay", (dir / "changed.replay").string()});
    EXPECT_EQ(replay.exitCode, 1);
    const Json r = report(replay);
    EXPECT_EQ(r["identical"], false);
    // The step's state is hashed as the step begins, so the change shows in the next one.
    EXPECT_EQ(r["firstDifferentStep"], kStep + 1) << r.dump();
    EXPECT_NE(replay.err.find("physics step 1001"), std::string::npos) << replay.err;
}

TEST(Replay, AFileThatIsNoRecordingIsRefused) {
    test::TempDir dir;
    std::ofstream(dir / "bad.replay") << "{\"sidewaysReplay\":1,\"frames\":[";
    auto run = test::runGame({"--replay", (dir / "bad.replay").string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("damaged"), std::string::npos) << run.err;
    auto none = test::runGame(
        {"--headless", "--store", (dir / "p.db").string(), "--record", (dir / "none.replay").string()},
        "frames 2\nquit\n");
    EXPECT_EQ(none.exitCode, 1) << "the menu alone is no race to record";
    EXPECT_NE(none.err.find("no race"), std::string::npos) << none.err;
}

}  // namespace
