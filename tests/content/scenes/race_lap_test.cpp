/*
 * Loads scene 1 of the game's build list into a simulated world and checks a race from set-up to
 * finish. One test steps the world frame by frame, records the nodes the car's driver passes and
 * compares them with the path. The others check which car a stored index gives and how a key shows
 * and hides the node overlay. The tests reach the game through its static pointers, which they
 * read after the scene is loaded and has run a frame.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/scenes/build_list.h"
#include "game/race/ai_control.h"
#include "game/race/ai_path.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/race/node_chain_overlay.h"
#include "support/test_world.h"
#include "vehicle/vehicle_catalogue.h"
#include "vehicle/vehicle_controller.h"

namespace {

// The autopilot drives a whole lap of the game's test track through the player's controls.
TEST(RaceLap, TheAutopilotPassesEveryNodeInOrderAndFinishes) {
    test::TestWorld world(1.0f / 60.0f);
    world.loadFrom(content::buildList(), 1);
    world.frames(1);
    sw::VehicleController* car = game::AIControl::CurrentVehicle;
    ASSERT_NE(car, nullptr);
    auto* driver = car->object().get<game::AIVehicle>();
    ASSERT_NE(driver, nullptr);
    const int nodeCount = static_cast<int>(world.scene().findAny("Path")->children().size());

    game::GameUI::manage->gameStarted = true;  // the countdown is the race controller's business
    ASSERT_TRUE(car->enableAutopilot(game::autopilotPath(game::AIControl::manage->firstAINode)));
    if (std::getenv("LAP_NO_DRIFT"))
        car->autopilot()->settings.drift = false;

    // Starts with the node the car stands at, since the loop adds a name only when it changes;
    // `back()` therefore has an element from the first frame on.
    std::vector<std::string> visited{driver->currentNode->name()};
    float clock = 0.0f;
    bool finished = false;
    int framesAfterFinish = 0;
    // At 60 frames a second the limit is 14400 frames, 240 simulated seconds. The finishing frame
    // already raises framesAfterFinish to 1, so exactly one more frame runs before the checks
    // below.
    for (int frame = 0; frame < 60 * 240 && framesAfterFinish < 2; ++frame) {
        // Read before the step, so that adding the frame's delta gives the time the finish is
        // expected to bank.
        const float before = driver->playerCurrentTime;
        world.frames(1);
        if (!finished && game::GameUI::manage->gameFinished) {
            finished = true;
            // The finish step banks the clock it found, this frame's time included.
            clock = before + world.time().deltaTime();
            EXPECT_FLOAT_EQ(driver->playerBestTime, clock);
        }
        if (finished)
            ++framesAfterFinish;
        // Any value of LAP_TRACE, even an empty one, prints a line every 120 frames, that is every
        // two simulated seconds.
        if (frame % 120 == 0 && std::getenv("LAP_TRACE")) {
            const auto p = car->transform().position();
            std::printf("t=%.0f node=%s next=%s pos=%.1f,%.1f,%.1f speed=%.1f gear=%d mode=%d wrong=%d\n",
                        frame / 60.0, driver->currentNode->name().c_str(), driver->nextNode->name().c_str(),
                        p.x, p.y, p.z, car->speedKmh(), car->currentGear(), static_cast<int>(car->mode),
                        game::GameUI::manage->carWrongWay);
        }
        // Staying at a node adds nothing, but coming back to an earlier one adds its name again
        // and breaks the count below. Recording stops at the finish, so a move to another node
        // from then on does not count.
        if (!finished && driver->currentNode->name() != visited.back())
            visited.push_back(driver->currentNode->name());
    }
    ASSERT_TRUE(finished) << "after " << visited.size() << " nodes, last " << visited.back();
    ASSERT_EQ(static_cast<int>(visited.size()), nodeCount) << "every node once, none backwards";
    for (int i = 0; i < nodeCount; ++i)
        EXPECT_EQ(visited[static_cast<std::size_t>(i)], std::to_string(i + 1));
    EXPECT_FALSE(game::GameUI::manage->carWrongWay);
    EXPECT_EQ(car->mode, sw::VehicleMode::AICar) << "after the finish the car drives itself";
}

}  // namespace

namespace {

TEST(RaceSetUp, AStoredVehicleIndexOutsideTheListFallsBackToTheFirstCar) {
    // Index 2 shows that a stored choice is honoured; 7 and -1 lie past either end of the list and
    // must give car 0.
    for (const int stored : {0, 2, 7, -1}) {
        SCOPED_TRACE(stored);
        test::TestWorld world;
        // Stored before the scene loads, so that the set-up finds it.
        world.store().writeInt("CurrentVehicle", stored);
        world.loadFrom(content::buildList(), 1);
        world.frames(1);
        sw::VehicleController* car = game::AIControl::CurrentVehicle;
        ASSERT_NE(car, nullptr);
        const auto& names = sw::VehicleCatalogue::allSettings();
        const int expected = stored == 2 ? 2 : 0;
        EXPECT_EQ(car->settings().name, names[static_cast<std::size_t>(expected)].name);
        auto* driver = car->object().get<game::AIVehicle>();
        EXPECT_EQ(driver->currentNode, game::AIControl::manage->firstAINode) << "the lap begins at node 1";
    }
}

TEST(RaceSetUp, TheNodeChainOverlayShowsEveryNodeAndTheBrakingOnesApart) {
    test::TestWorld world;
    world.loadFrom(content::buildList(), 1);
    auto* overlay = world.scene().findAny("Path")->get<game::NodeChainOverlay>();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->shown());
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::F3, true); });
    world.frames(1);
    EXPECT_TRUE(overlay->shown());
    const sw::SceneObject* parts = world.scene().findAny("Node Chain Overlay");
    ASSERT_NE(parts, nullptr);
    EXPECT_EQ(parts->children().size(), 3u);
    // The key goes up for one frame so that the next key down is a new press, which hides the
    // overlay again.
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::F3, false); });
    world.frames(1);
    world.engine().queueInput([](sw::Input& in) { in.setKey(sw::Key::F3, true); });
    world.frames(1);
    EXPECT_FALSE(overlay->shown());
}

}  // namespace
