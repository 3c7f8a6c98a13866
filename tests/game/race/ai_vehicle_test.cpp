/*
 * Tests the AIVehicle driver on a straight road of nodes, with no physics involved. ChainFixture
 * builds the road, the car and the race controller; the tests then place the car by hand and run
 * frames, and in each frame the driver compares its front point with the nodes. From that follow
 * the current and next node, the wrong-way sign and being put back on the road. Race state is
 * shared through GameUI::manage, while the finish contact travels through a flag in the store. One
 * frame must run before the driver has its first pair of nodes.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/math/rotation.h"
#include "engine/store/store.h"
#include "game/race/ai_node.h"
#include "game/race/ai_path.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "game/state/pref_keys.h"
#include "support/test_world.h"

namespace {

// A straight chain of ten nodes 10 m apart along +Z, the first node its own previous one, and a
// "car" (no physics) whose driver tests are run by moving it by hand.
struct ChainFixture {
    test::TestWorld world;
    sw::SceneObject* car = nullptr;
    sw::SceneObject* front = nullptr;
    game::AIVehicle* driver = nullptr;
    std::vector<sw::SceneObject*> nodes;

    // The scene name selects the rules: "freeDrive" turns off the clock, the finish and the
    // warnings, while the default is a race level.
    explicit ChainFixture(const std::string& sceneName = "level1") {
        world.load(
            [&](sw::Scene& s) {
                s.create("Race Controller")->add<game::GameUI>();
                sw::SceneObject* path = s.create("Path");
                auto* aid = path->add<game::AIPath>();
                for (int i = 0; i < 10; ++i) {
                    sw::SceneObject* n = s.create("node", path);
                    n->transform().setPosition({0.0f, 0.0f, 10.0f * static_cast<float>(i)});
                    // The vector counts from 0 and the node names from 1, so the braking node at
                    // index 4 is node "5", at z = 40.
                    n->add<game::AINode>()->nodeSetting.brakeing = (i == 4);
                    nodes.push_back(n);
                }
                aid->linkNodes();
                // Both ends point at themselves, so a walk past either end stays on that node
                // instead of reaching a null one.
                nodes.front()->get<game::AINode>()->previousNode = nodes.front();
                nodes.back()->get<game::AINode>()->nextNode = nodes.back();
                car = s.create("car");
                car->transform().setPosition({0.0f, 0.0f, 1.0f});
                front = s.create("front", car);
                // The driver measures from this point, 2 m ahead of the car's origin. With the car
                // at z = 1 it begins at z = 3, already past the first node.
                front->transform().setLocalPosition({0.0f, 0.0f, 2.0f});
                driver = car->add<game::AIVehicle>();
                driver->frontPoint = front;
                driver->nextNode = nodes.front();  // as the race set-up does
            },
            sceneName);
    }
    game::GameUI& race() { return *game::GameUI::manage; }
    /// Moves the car so that its front point is at z (on the road's centre line), facing +Z.
    void frontAt(float z) {
        // The front point sits 2 m ahead, so frontAt(45) places the car at z = 43. The frame that
        // follows lets the driver see the new position; a jump over several nodes would not give
        // it a frame for each.
        car->transform().setPosition({0.0f, 0.0f, z - 2.0f});
        world.frames(1);
    }
};

TEST(Driver, TheFirstFrameHeadsForTheSecondNode) {
    ChainFixture f;
    EXPECT_EQ(f.driver->nextNode, f.nodes[0]);
    f.world.frames(1);
    EXPECT_EQ(f.driver->currentNode->name(), "1");
    EXPECT_EQ(f.driver->nextNode->name(), "2");
    EXPECT_EQ(f.world.store().readInt(game::keys::Finish), 0);
}

TEST(Driver, PassingNodesMovesAlongTheChainAndTheClockRunsFromTheStart) {
    ChainFixture f;
    f.world.frames(1);
    EXPECT_EQ(f.driver->playerCurrentTime, 0.0f) << "no clock before the start";
    // Set only after the first frame, so that frame does not count towards the clock.
    f.race().gameStarted = true;
    for (float z = 3.0f; z <= 45.0f; z += 2.0f)
        f.frontAt(z);
    // The front point stops at z = 45, between node "5" at 40 and node "6" at 50.
    EXPECT_EQ(f.driver->currentNode->name(), "5");
    EXPECT_EQ(f.driver->nextNode->name(), "6");
    // z runs from 3 to 45 in steps of 2, which makes 22 frames of 1/60 s each.
    EXPECT_NEAR(f.driver->playerCurrentTime, 22.0f / 60.0f, 1e-4f);
}

struct WrongWayCase {
    float yaw;
    bool finished;
    bool wrongWay;
};

class DriverWrongWay : public ::testing::TestWithParam<WrongWayCase> {};

TEST_P(DriverWrongWay, FollowsTheAngleToTheRoadButNeverAfterTheFinish) {
    const WrongWayCase c = GetParam();
    ChainFixture f;
    f.world.frames(1);
    f.race().gameFinished = c.finished;
    // Only the front point turns; the car's own rotation stays, so the angle to the road must be
    // taken from the front point.
    f.front->transform().setLocalRotation(sw::math::fromEuler({0.0f, c.yaw, 0.0f}));
    f.world.frames(1);
    EXPECT_EQ(f.race().carWrongWay, c.wrongWay);
}

// 110 and 130 degrees lie on either side of the limit, and -130 shows that the side does not
// matter. The last case faces straight back after the finish, where the sign must stay off.
INSTANTIATE_TEST_SUITE_P(
    Driver, DriverWrongWay,
    ::testing::Values(WrongWayCase{130.0f, false, true}, WrongWayCase{-130.0f, false, true},
                      WrongWayCase{110.0f, false, false}, WrongWayCase{180.0f, false, true},
                      WrongWayCase{0.0f, false, false}, WrongWayCase{180.0f, true, false}));

TEST(Driver, BackingUpFiveNodesPutsTheCarBackAboveTheRespawnNode) {
    ChainFixture f;
    f.world.frames(1);
    for (float z = 3.0f; z <= 75.0f; z += 2.0f)
        f.frontAt(z);
    // The front point is at z = 75, past node "8" at 70.
    ASSERT_EQ(f.driver->currentNode->name(), "8");
    f.driver->wrongNode = f.nodes[2];  // node "3", as a template or the finish drive would set it
    // The turn of 10 degrees sets the node's direction apart from the car's own heading, so the
    // facing check at the end cannot pass by itself.
    f.nodes[2]->transform().setRotation(sw::math::fromEuler({0.0f, 10.0f, 0.0f}));

    // Back over four node planes, forward over one, back over two: five in net.
    for (float z = 75.0f; z >= 33.0f; z -= 2.0f)
        f.frontAt(z);
    ASSERT_EQ(f.driver->currentNode->name(), "4") << "four nodes backed past";
    // Crossing z = 40 forwards brings the count down to three. Backing over 40 and 30 in the next
    // loop then makes five.
    for (float z = 33.0f; z <= 43.0f; z += 2.0f)
        f.frontAt(z);
    ASSERT_EQ(f.driver->currentNode->name(), "5") << "a pass lowers the count";
    for (float z = 43.0f; z >= 23.0f; z -= 2.0f) {
        f.frontAt(z);
        // frontAt keeps the car at y = 0, so a height above 0.5 shows that the driver has put it
        // back. The loop has to stop there, because another frontAt would overwrite the position
        // under test.
        if (f.driver->currentNode == f.nodes[2] && f.car->transform().position().y > 0.5f)
            break;
    }
    EXPECT_EQ(f.driver->currentNode, f.nodes[2]);
    const glm::vec3 p = f.car->transform().position();
    EXPECT_NEAR(p.y, 1.0f, 1e-4f) << "1 unit above the respawn node";
    EXPECT_NEAR(p.z, 20.0f, 1e-4f);
    // A quaternion and its negative are the same rotation, hence the absolute value. Above 0.9999
    // the two differ by less than about 1.6 degrees, while a car left unturned would give about
    // 0.996.
    EXPECT_GT(std::fabs(sw::math::dot(f.car->transform().rotation(), f.nodes[2]->transform().rotation())),
              0.9999f)
        << "facing the respawn node's direction";
}

TEST(Driver, StrayingMoreThanFiveArrivalRadiiFromTheNextNodePutsTheCarBack) {
    // The limit is 25 m, five radii of 5 m, so 24 must be tolerated and 26 must not.
    for (const float sideways : {24.0f, 26.0f}) {
        SCOPED_TRACE(sideways);
        ChainFixture f;
        f.world.frames(1);  // heading for node "2" at z = 10
        // The front point ends up `sideways` metres to the side of node "2".
        f.car->transform().setPosition({sideways, 0.0f, 8.0f});
        f.world.frames(1);
        const bool putBack = f.car->transform().position().y > 0.5f;
        EXPECT_EQ(putBack, sideways > 25.0f);
        if (putBack) {
            EXPECT_EQ(f.car->transform().position().z, 0.0f) << "back at node 1, for want of a respawn node";
        }
    }
}

TEST(Driver, TheFirstFinishContactEndsTheRaceInTheNextDriveStep) {
    ChainFixture f;
    f.world.frames(1);
    f.race().gameStarted = true;
    // Round the chain to its last node, where the line stands: only then does a contact count.
    for (int node = 1; node < 10; ++node)
        f.frontAt(10.0f * static_cast<float>(node) + 0.5f);
    f.world.frames(20);
    sw::SceneObject* finish = f.world.scene().create("Finish");
    finish->setTag("Finish");
    finish->transform().setPosition({0.0f, 0.0f, 91.5f});
    f.world.scene().dispatchTriggerEnter(*f.car, *finish);
    EXPECT_FALSE(f.race().gameFinished) << "the contact only writes the saved flag";
    EXPECT_EQ(f.world.store().readInt(game::keys::Finish), 1);
    // The drive step that ends the race first adds its own frame to the clock. Nine frames of
    // passing nodes, twenty standing still and this one make 30 frames, or 0.5 s.
    const float lap = f.driver->playerCurrentTime + f.world.frameTime();
    f.world.frames(1);
    EXPECT_TRUE(f.race().gameFinished);
    EXPECT_FLOAT_EQ(f.driver->playerBestTime, lap);
    EXPECT_EQ(f.driver->currentLap, 1);
    // A second contact raises the lap count from 1 to 2 but must leave both the finished state and
    // the best time alone.
    f.world.scene().dispatchTriggerEnter(*f.car, *finish);
    f.world.frames(1);
    EXPECT_TRUE(f.race().gameFinished);
    EXPECT_EQ(f.driver->currentLap, 2) << "the flag stays set, so the count goes on";
    EXPECT_FLOAT_EQ(f.driver->playerBestTime, lap) << "and the best time stays the lap's";
}

TEST(Driver, BrakeWarningNeedsSteeringAndMoreThanSeventyAtABrakingNode) {
    struct Case {
        float steer, speed;
        bool brakingNode, warn;
    };
    // Exactly 70 is not enough and 70.1 is; steering counts in either direction, and the last row
    // shows that speed and steering alone do not warn.
    const Case cases[] = {{0.3f, 70.0f, true, false},
                          {0.3f, 70.1f, true, true},
                          {0.0f, 150.0f, true, false},
                          {-0.4f, 90.0f, true, true},
                          {0.3f, 150.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steer << " " << c.speed << " " << c.brakingNode);
        EXPECT_EQ(game::AIVehicle::brakeWarning(c.steer, c.speed, c.brakingNode), c.warn);
    }
}

TEST(Driver, FreeDriveHasNoClockNoFinishAndNoWarnings) {
    ChainFixture f("freeDrive");
    // A flag left over from an earlier race, which the driver's first frame has to clear.
    f.world.store().writeInt(game::keys::Finish, 1);
    f.world.frames(1);
    EXPECT_EQ(f.world.store().readInt(game::keys::Finish), 0) << "cleared at the start all the same";
    f.race().gameStarted = true;
    // Facing backwards and 60 m off the road would raise the wrong-way sign and put the car back
    // in a race level, where the limit is 25 m.
    f.front->transform().setLocalRotation(sw::math::fromEuler({0.0f, 180.0f, 0.0f}));
    f.car->transform().setPosition({60.0f, 0.0f, 0.0f});
    f.world.frames(30);
    EXPECT_EQ(f.driver->playerCurrentTime, 0.0f);
    EXPECT_FALSE(f.race().carWrongWay);
    EXPECT_FALSE(f.race().carBrakeWarning);
    EXPECT_EQ(f.car->transform().position().x, 60.0f) << "never put back";
}

}  // namespace
