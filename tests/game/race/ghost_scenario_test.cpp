#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/race/ghost_lap.h"
#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

std::vector<std::string> level1(const test::TempDir& dir) {
    return {"--headless", "--store", (dir / "prefs.db").string(), "--scene", "1"};
}

std::vector<Json> dumps(const test::GameRun& run) {
    std::vector<Json> out;
    for (const std::string& line : run.lines())
        out.push_back(Json::parse(line));
    return out;
}

Json storeOf(const test::TempDir& dir) {
    auto run = test::runGame(level1(dir), "dump store\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return Json::parse(run.lines().at(0))["store"];
}

/// The autopilot's lap; `idle` seconds at the line after the start make it slower.
test::GameRun autopilotLap(const test::TempDir& dir, double idle = 0.0) {
    const std::string wait =
        idle > 0.0 ? "until GameUI.gameStarted true 10\nwait " + std::to_string(idle) + "\n" : "";
    return test::runGame(level1(dir), "frames 1\n" + wait +
                                          "autopilot on\nuntil GameUI.gameFinished true 240\nframes 1\n"
                                          "dump fields GhostRecorder\ndump race\nquit\n");
}

// The best lap is kept and driven again by its ghost; a slower lap leaves it alone; erasing the
// save takes it away with everything else.
TEST(GhostScenario, TheBestLapIsKeptShownBeatenOnlyByAFasterLapAndErased) {
    test::TempDir dir;
    EXPECT_FALSE(storeOf(dir).contains("GhostLap1"));

    // 1. The first finished lap becomes the ghost.
    auto first = autopilotLap(dir);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(dumps(first).at(0)["fields"][0]["values"]["saved"], true);
    Json store = storeOf(dir);
    ASSERT_TRUE(store.contains("GhostLap1")) << store.dump();
    const std::string text = store["GhostLap1"]["string"];
    std::string problem;
    const auto lap = game::GhostLap::decode(text, problem);
    ASSERT_TRUE(lap) << problem;
    EXPECT_FLOAT_EQ(lap->lapTime, store["BestTime1"]["float"].get<float>());
    EXPECT_GT(lap->poses.size(), static_cast<std::size_t>(lap->lapTime * 10.0f));

    // 2. The next race: the ghost car leaves the line with the player and is where the lap was
    //    at the same clock, while the player drives a lap of their own, leaving the line late.
    auto second = test::runGame(level1(dir),
                                "until GameUI.gameStarted true 10\nwait 1.5\nkey down up\nwait 5\n"
                                "dump fields GhostCar\ndump object \"Ghost Car\"\ndump race\n");
    ASSERT_EQ(second.exitCode, 0) << second.err;
    const auto seen = dumps(second);
    const Json ghost = seen.at(0)["fields"][0]["values"];
    EXPECT_EQ(ghost["shown"], true);
    const float clock = ghost["clock"];
    EXPECT_FLOAT_EQ(clock, seen.at(2)["race"]["playerCurrentTime"].get<float>());
    EXPECT_GT(clock, 6.0f);
    const Json position = seen.at(1)["object"]["position"];
    const game::GhostLap::Pose expected = lap->poseAt(clock);
    EXPECT_NEAR(position[0].get<float>(), expected.position.x, 1e-3f);
    EXPECT_NEAR(position[1].get<float>(), expected.position.y, 1e-3f);
    EXPECT_NEAR(position[2].get<float>(), expected.position.z, 1e-3f);
    // It has left the line, and it is not where the slower player is.
    EXPECT_GT(glm::distance(expected.position, lap->poses.front().position), 50.0f);
    const Json player = seen.at(2)["race"]["position"];
    EXPECT_GT(std::abs(player[2].get<float>() - expected.position.z) +
                  std::abs(player[0].get<float>() - expected.position.x),
              5.0f);

    // 3. A slower lap keeps the ghost and the best time as they were.
    auto slower = autopilotLap(dir, 3.0);
    ASSERT_EQ(slower.exitCode, 0) << slower.err;
    const Json slowerLap = dumps(slower).at(0)["fields"][0]["values"];
    EXPECT_GT(slowerLap["lapTime"].get<float>(), lap->lapTime + 2.0f);
    EXPECT_EQ(slowerLap["saved"], false);
    store = storeOf(dir);
    EXPECT_EQ(store["GhostLap1"]["string"], text);
    EXPECT_FLOAT_EQ(store["BestTime1"]["float"].get<float>(), lap->lapTime);

    // 4. Erasing the save removes it like every other key.
    auto erase = test::runGame(
        {"--headless", "--store", (dir / "prefs.db").string()},
        "frames 2\ntap @SettingActive(true)\ntap @Show(EraseConfirm)\ntap @EraseSave\nframes 3\nquit\n");
    ASSERT_EQ(erase.exitCode, 0) << erase.err;
    store = storeOf(dir);
    EXPECT_FALSE(store.contains("GhostLap1")) << store.dump();
    EXPECT_FALSE(store.contains("BestTime1"));
    EXPECT_FALSE(store.contains("GhostActive")) << "the toggle's key is written only when it is switched";
}

TEST(GhostScenario, TheSettingsToggleHidesTheGhostAndIsStoredOnlyWhenSwitched) {
    test::TempDir dir;
    ASSERT_EQ(autopilotLap(dir).exitCode, 0);
    const std::vector<std::string> menu{"--headless", "--store", (dir / "prefs.db").string()};
    auto off = test::runGame(menu,
                             "frames 2\ntap @SettingActive(true)\ndump store\ntoggle @DisableGhost off\n"
                             "dump store\ndump settings\nquit\n");
    ASSERT_EQ(off.exitCode, 0) << off.err;
    const auto seen = dumps(off);
    EXPECT_FALSE(seen.at(0)["store"].contains("GhostActive"));
    EXPECT_EQ(seen.at(1)["store"]["GhostActive"], Json::parse(R"({"int":1})"));
    EXPECT_EQ(seen.at(2)["settings"]["ghost"], false);

    auto race = test::runGame(level1(dir),
                              "until GameUI.gameStarted true 10\nwait 1\ndump fields GhostCar\n"
                              "dump object \"Ghost Car\"\n");
    EXPECT_EQ(race.exitCode, 3) << "no ghost car in the scene";
    EXPECT_EQ(dumps(race).at(0)["fields"][0]["values"]["shown"], false);

    auto on = test::runGame(
        menu, "frames 2\ntap @SettingActive(true)\ntoggle @DisableGhost on\ndump store\nquit\n");
    EXPECT_EQ(dumps(on).at(0)["store"]["GhostActive"], Json::parse(R"({"int":0})"));
    auto back = test::runGame(level1(dir), "until GameUI.gameStarted true 10\ndump fields GhostCar\n");
    EXPECT_EQ(dumps(back).at(0)["fields"][0]["values"]["shown"], true);
}

}  // namespace
