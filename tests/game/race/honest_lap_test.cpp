// A lap counts only when it has been driven: on a small oval with no walls, the faked laps a
// player could try end no race, and a lap driven round does, keeping its time as the best.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "content/tracks/track_builder.h"
#include "content/tracks/track_data.h"
#include "content/vehicles/vehicle_templates.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "game/race/ai_control.h"
#include "game/race/ai_path.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_controller.h"

namespace {

// Time limits below are counted in these steps: 50 frames make a second, so a loop to 30 * 50 runs
// at most 30 s of game time.
constexpr float kFrame = 1.0f / 50.0f;
constexpr float kPi = std::numbers::pi_v<float>;

// Two 60 m straights joined by half circles of 30 m, driven clockwise seen from above, a node
// every 10 m or so; the finish stands at the last node, just before the first.
std::string fixtureTrack() {
    std::string nodes;
    auto add = [&](float x, float z) {
        // The comma goes before each node but the first, since JSON allows none after the last.
        if (!nodes.empty())
            nodes += ",";
        nodes += "{\"position\":[" + std::to_string(x) + ",0," + std::to_string(z) + "]}";
    };
    int count = 0;
    for (float z = 0.0f; z < 60.0f; z += 10.0f, ++count)
        add(0.0f, z);
    // Nine steps of 20 degrees stop at 160, because the far end at 180 is the first node of the
    // next straight; adding it here would put two nodes on one spot. For i = 3 the node is at x =
    // 30 - 15 = 15, z = 60 + 26 = 86.
    for (int i = 0; i < 9; ++i, ++count) {
        const float a = kPi * static_cast<float>(i) / 9.0f;
        add(30.0f - 30.0f * std::cos(a), 60.0f + 30.0f * std::sin(a));
    }
    for (float z = 60.0f; z > 0.0f; z -= 10.0f, ++count)
        add(60.0f, z);
    for (int i = 0; i < 9; ++i, ++count) {
        const float a = kPi * static_cast<float>(i) / 9.0f;
        add(30.0f + 30.0f * std::cos(a), -30.0f * std::sin(a));
    }
    // Nodes are numbered from 1, so the count, 6 + 9 + 6 + 9 = 30, is also the number of the last
    // node, where the finish goes.
    return "{\"name\":\"Fixture Oval\",\"closed\":true,\"roadWidth\":12,\"barriers\":false,"
           "\"start\":{\"node\":1,\"ahead\":3},\"finish\":{\"node\":" +
           std::to_string(count) + ",\"size\":[14,6,2]},\"stars\":[90,80,70],\"nodes\":[" + nodes + "]}";
}

// The race as a level builds it, on the fixture track, started.
struct Race {
    test::TestWorld world{kFrame};
    // Both pointers are borrowed from the scene that world holds, so they are good only while this
    // Race lives.
    sw::VehicleController* car = nullptr;
    game::AIVehicle* driver = nullptr;
    content::BuiltTrack track;

    Race() {
        std::string error;
        const auto data = content::parseTrack(fixtureTrack(), "fixture.track.json", error);
        EXPECT_TRUE(data) << error;
        world.load(
            [&](sw::Scene& s) {
                track = content::buildTrack(s, *data);
                s.create("Race Controller")->add<game::GameUI>();
                auto* setup = s.create("Race Setup")->add<game::AIControl>();
                setup->controlMode = sw::ControlMode::Mobile;
                setup->firstAINode = track.firstNode;
                setup->startPoint = track.startPoint;
                setup->CarsPrefabs = content::raceVehicleTemplates();
            },
            "level1");
        // The car is looked up only after a frame has run on the loaded scene. Raising gameStarted
        // by hand then spares each test the wait for the start.
        world.frames(1);
        car = game::AIControl::CurrentVehicle;
        driver = car->object().get<game::AIVehicle>();
        game::GameUI::manage->gameStarted = true;
    }
    bool finished() const { return game::GameUI::manage->gameFinished; }
    void key(sw::Key k, bool down) { world.engine().input().setKey(k, down); }
    // Stops early once the race is finished, so a call made after the finish runs no frames at
    // all.
    void drive(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !finished(); ++i)
            world.frames(1);
    }
    /// Stands the car at a point facing a direction, as a put-back would.
    void place(const glm::vec3& at, const glm::vec3& facing) {
        // Yaw is measured from +Z towards +X: facing (0, 0, -1) gives half a turn, (1, 0, 0) a
        // quarter. Only the direction counts, so callers may pass a vector of any length above
        // zero.
        const float yaw = std::atan2(facing.x, facing.z);
        car->body()->place(at + glm::vec3(0, 0.6f, 0), glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        // Without this the car would keep the speed it had before being moved, and slide off in
        // the old direction.
        car->body()->setVelocity(glm::vec3(0.0f));
    }
    glm::vec3 node(int number) {
        return world.scene().findAny(std::to_string(number))->transform().position();
    }
};

TEST(HonestLap, FakedLapsEndNoRace) {
    struct Case {
        const char* shows;
        std::function<void(Race&)> fake;
    };
    const Case cases[] = {
        {"backing over the line from the grid",
         [](Race& r) {
             r.key(sw::Key::Down, true);
             r.drive(8.0f);
             r.key(sw::Key::Down, false);
         }},
        {"turning round on the grid and driving over the line",
         [](Race& r) {
             // The same spot as the track's start, 3 m past node 1, but facing back towards the
             // finish at node 30, some 13 m behind.
             r.place(r.node(1) + glm::vec3(0, 0, 3), {0, 0, -1});
             r.key(sw::Key::Up, true);
             r.drive(5.0f);
         }},
        {"backing on until put back before the line, then driving on over it",
         [](Race& r) {
             r.key(sw::Key::Down, true);
             glm::vec3 last = r.car->body()->position();
             for (int i = 0; i < 30 * 50; ++i) {
                 r.world.frames(1);
                 const glm::vec3 now = r.car->body()->position();
                 // Compared with the frame before, 5 m in 1/50 s would be 250 m/s, so such a jump
                 // can't be driving and must be the put-back. Updating last every frame keeps
                 // ordinary movement from adding up to it.
                 if (glm::distance(now, last) > 5.0f)
                     break;  // put back on the track
                 last = now;
             }
             r.key(sw::Key::Down, false);
             r.key(sw::Key::Up, true);
             r.drive(10.0f);
         }},
        {"cutting across the inside of the last bend to the line",
         [](Race& r) {
             // A failed ASSERT leaves only this lambda; the checks in the loop below still run.
             ASSERT_TRUE(r.car->enableAutopilot(game::autopilotPath(game::AIControl::manage->firstAINode)));
             // Node 23 is just into the last bend, near (58, -10), and node 30 near (2, -10). The
             // bend between them swings out to z = -30, so the straight line skips nodes 24 to 29.
             for (int i = 0; i < 60 * 50 && r.driver->currentNode->name() != "23"; ++i)
                 r.world.frames(1);
             r.car->disableAutopilot();
             const glm::vec3 from = r.car->body()->position();
             r.place(from, r.node(30) + glm::vec3(0, 0, 3) - from);
             r.key(sw::Key::Up, true);
             r.drive(8.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows);
        // Built afresh for each case and destroyed before the next, as GameUI::manage and
        // AIControl::CurrentVehicle are shared by the whole program and laps must not carry over.
        Race race;
        c.fake(race);
        EXPECT_FALSE(race.finished());
        EXPECT_EQ(race.driver->currentLap, 0);
        EXPECT_EQ(race.driver->playerBestTime, 0.0f);
    }
}

TEST(HonestLap, ALapDrivenRoundFinishesAndKeepsItsTime) {
    Race race;
    ASSERT_TRUE(race.car->enableAutopilot(game::autopilotPath(game::AIControl::manage->firstAINode)));
    race.drive(90.0f);
    ASSERT_TRUE(race.finished()) << "stopped near node " << race.driver->currentNode->name();
    const float lap = race.driver->playerBestTime;
    // The oval is about 308 m round, 120 m of straights and 188 m of bends, so these limits allow
    // an average of roughly 5 to 20 m/s.
    EXPECT_GT(lap, 15.0f);
    EXPECT_LT(lap, 60.0f);
    // Uses advance because drive would return at once now that the race is finished. The lap
    // counter may go on rising in this second, but the best time must not follow it.
    race.world.advance(1.0f);
    EXPECT_GT(race.driver->currentLap, 1) << "the flag stays up after the line";
    EXPECT_FLOAT_EQ(race.driver->playerBestTime, lap) << "the best time stays the lap's";
}

}  // namespace
