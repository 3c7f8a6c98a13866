// The autopilot drives every level as a player's car, through the player's own controls: each
// lap ends inside the level's one-star time, the car is never facing the wrong way, and it is put
// back on the track at most once. In free drive it goes round the open map's loop road.
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "content/scenes/build_list.h"
#include "game/race/ai_control.h"
#include "game/race/ai_path.h"
#include "game/race/ai_vehicle.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/autopilot.h"
#include "vehicle/vehicle_controller.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kTeleport = 6.0f;  ///< m moved in one frame: only a put-back does that

struct Drive {
    bool finished = false;
    float lap = 0.0f;
    bool wrongWay = false;
    std::string wrongAt;  ///< where it first faced the wrong way
    int putBacks = 0;
    float distance = 0.0f;
};

Drive driveOnAutopilot(test::TestWorld& world, int scene, float limit) {
    world.loadFrom(content::buildList(), scene);
    world.frames(1);
    Drive d;
    sw::VehicleController* car = game::AIControl::CurrentVehicle;
    EXPECT_NE(car, nullptr);
    if (car == nullptr)
        return d;
    game::GameUI::manage->gameStarted = true;  // the countdown is the race controller's business
    EXPECT_TRUE(car->enableAutopilot(game::autopilotPath(game::AIControl::manage->firstAINode)));
    glm::vec3 last = car->transform().position();
    for (int frame = 0; frame < static_cast<int>(limit / kFrame) && !d.finished; ++frame) {
        world.frames(1);
        const glm::vec3 now = car->transform().position();
        const float step = glm::distance(now, last);
        if (step > kTeleport) {
            ++d.putBacks;
        } else {
            d.distance += step;
        }
        last = now;
        if (!d.wrongWay && game::GameUI::manage->carWrongWay) {
            d.wrongWay = true;
            d.wrongAt = "at " + std::to_string(static_cast<float>(frame) * kFrame) + " s near node " +
                        car->object().get<game::AIVehicle>()->currentNode->name();
        }
        if (game::GameUI::manage->gameFinished) {
            d.finished = true;
            d.lap = static_cast<float>(frame + 1) * kFrame;
        }
    }
    return d;
}

class LevelLap : public ::testing::TestWithParam<int> {};

TEST_P(LevelLap, TheAutopilotFinishesInsideOneStarFacingTheRightWay) {
    test::TestWorld world(kFrame);
    const Drive d = driveOnAutopilot(world, GetParam(), 240.0f);
    ASSERT_TRUE(d.finished) << "after " << d.distance << " m";
    const float star1 = game::GameUI::manage->panels.gameFinish.stars.Star1Time;
    EXPECT_LT(d.lap, star1) << "the autopilot earns a star";
    EXPECT_GT(d.lap, 30.0f);
    EXPECT_FALSE(d.wrongWay) << d.wrongAt;
    EXPECT_LE(d.putBacks, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelLap, ::testing::Range(1, content::kRaceLevels + 1),
                         [](const auto& param) { return "Level" + std::to_string(param.param); });

TEST(FreeDrive, TheAutopilotGoesRoundTheLoopRoad) {
    test::TestWorld world(kFrame);
    const int scene = content::kRaceLevels + 1;
    const Drive d = driveOnAutopilot(world, scene, 90.0f);
    EXPECT_EQ(world.scene().name(), "freeDrive");
    EXPECT_FALSE(d.finished) << "free drive has no finish";
    EXPECT_GT(d.distance, 1500.0f) << "more than a lap of the loop in 90 s";
    EXPECT_LE(d.putBacks, 1);
    EXPECT_FALSE(d.wrongWay) << "free drive raises no wrong-way sign";
}

}  // namespace
