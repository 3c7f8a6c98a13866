#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_game.h"

namespace {

using Json = nlohmann::json;

std::vector<Json> dumps(const test::GameRun& run) {
    std::vector<Json> out;
    for (const std::string& line : run.lines())
        out.push_back(Json::parse(line));
    return out;
}

Json button(const Json& ui, const std::string& name) {
    for (const Json& e : ui.at("ui")) {
        if (e.at("name") == name && e.at("kind") == "button")
            return e;
    }
    return Json::object();
}

// The level card offers the best lap once there is one; watching it, the ghost drives the lap by
// its own clock with the chase and then the trackside view following it; BACK returns to the menu.
TEST(BestLapScenario, TheLevelCardOffersTheBestLapToWatch) {
    test::TempDir dir;
    const std::vector<std::string> menu{"--headless", "--store", (dir / "prefs.db").string()};
    auto before = test::runGame(menu, "frames 3\ntap @CurrentPanel(2)\nframes 2\ndump ui\n");
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(button(dumps(before).at(0), "Watch Best Lap").value("visible", false), false);

    auto lap = test::runGame({"--headless", "--store", (dir / "prefs.db").string(), "--scene", "level1"},
                             "frames 1\nautopilot on\nuntil GameUI.gameFinished true 240\nquit\n");
    ASSERT_EQ(lap.exitCode, 0) << lap.err;

    auto watch =
        test::runGame(menu,
                      "frames 3\ntap @CurrentPanel(2)\nframes 2\ndump ui\ntap @WatchBestLap\n"
                      "until scene bestLap1 10\nwait 4\ndump fields GhostCar\ndump fields VehicleCamera\n"
                      "tap @CameraSwitch\nwait 2\ndump fields VehicleCamera\ntap @BackToMenu\n"
                      "until scene menu 10\n");
    ASSERT_EQ(watch.exitCode, 0) << watch.err;
    const auto seen = dumps(watch);
    EXPECT_EQ(button(seen.at(0), "Watch Best Lap")["usable"], true);
    const Json ghost = seen.at(1)["fields"][0]["values"];
    EXPECT_EQ(ghost["watch"], true);
    EXPECT_EQ(ghost["shown"], true);
    EXPECT_NEAR(ghost["clock"].get<double>(), 4.0, 0.05);
    const Json chase = seen.at(2)["fields"][0]["values"];
    EXPECT_EQ(chase["target"], Json::parse(R"({"ref":"Ghost Car"})"));
    EXPECT_EQ(chase["Switch"], -1);
    const Json trackside = seen.at(3)["fields"][0]["values"];
    EXPECT_EQ(trackside["Switch"], 0);
    // A trackside point near the ghost was chosen (not the track's origin, nor none).
    EXPECT_LT(trackside["farDistance"].get<double>(), 150.0) << trackside.dump();
    EXPECT_GT(trackside["farCameraPosition"][1].get<double>(), 5.0);
}

}  // namespace
