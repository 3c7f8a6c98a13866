#include <gtest/gtest.h>

#include <string>

#include "content/scenes/build_list.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/pickups/slowmotionn.h"
#include "game/race/ai_control.h"
#include "game/race/game_ui.h"
#include "support/test_world.h"
#include "vehicle/vehicle_controller.h"

namespace {

// Level 1 with both power-ups owned, the countdown skipped.
struct OwnedPowerUps {
    OwnedPowerUps() {
        world.store().writeInt("nitro", 1);
        world.store().writeInt("slowmotion", 1);
        world.loadFrom(content::buildList(), 1);
        world.frames(1);
        game::GameUI::manage->gameStarted = true;
        car = game::AIControl::CurrentVehicle;
    }
    glm::vec2 centreOf(const std::string& name) {
        const auto* button = world.scene().findAny(name)->get<sw::ui::Button>();
        return world.engine().ui().placementOf(*button)->centre();
    }
    void touch(int id, const std::string& name, bool down) {
        const glm::vec2 at = centreOf(name);
        world.engine().queueInput([=](sw::Input& in) { down ? in.touchDown(id, at) : in.touchUp(id, at); });
        world.frames(1);
    }
    /// km/h gained in `seconds` at full throttle, with or without nitro, from the speed that four
    /// seconds of throttle give (where the engine, not the tyres, limits the pull).
    float gainIn(float seconds, bool nitro) {
        touch(1, "Throttle", true);
        world.advance(4.0f);
        const float from = car->speedKmh();
        if (nitro)
            touch(2, "Nitro", true);
        world.advance(seconds);
        burning = car->nitroActive();
        return car->speedKmh() - from;
    }
    bool burning = false;

    test::TestWorld world;
    sw::VehicleController* car = nullptr;
};

TEST(PowerUpControls, TheSlowMotionControlTogglesTheRaceBetweenNormalAndSlowSpeed) {
    OwnedPowerUps race;
    EXPECT_FLOAT_EQ(race.world.time().timeScale(), 1.0f);
    for (float expected : {0.55f, 1.0f, 0.55f}) {
        race.touch(5, "Slow Motion", true);
        race.touch(5, "Slow Motion", false);
        EXPECT_FLOAT_EQ(race.world.time().timeScale(), expected);
    }
}

// The control wears a gold rim while slow motion is on. A pause and resume bring the race back at
// full speed, and slow motion with it ends: the next press slows the race again (it used to do
// nothing, the control still thinking itself on).
TEST(PowerUpControls, SlowMotionShowsWhenItIsOnAndAResumeEndsIt) {
    OwnedPowerUps race;
    sw::SceneObject* rim = race.world.scene().findAny("Slow Motion On");
    ASSERT_NE(rim, nullptr);
    EXPECT_FALSE(rim->activeSelf());
    race.touch(5, "Slow Motion", true);
    race.touch(5, "Slow Motion", false);
    EXPECT_FLOAT_EQ(race.world.time().timeScale(), 0.55f);
    race.world.frames(1);
    EXPECT_TRUE(rim->activeSelf());

    game::GameUI::manage->PauseGame();
    race.world.frames(1);
    game::GameUI::manage->ResumeGame();
    race.world.frames(2);
    EXPECT_FLOAT_EQ(race.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(rim->activeSelf()) << "full speed again: no rim";
    race.touch(5, "Slow Motion", true);
    race.touch(5, "Slow Motion", false);
    EXPECT_FLOAT_EQ(race.world.time().timeScale(), 0.55f) << "the first press slows it down";
}

TEST(PowerUpControls, HoldingNitroMakesTheCarFasterWhileItBurns) {
    float plain = 0.0f, boosted = 0.0f;
    {
        OwnedPowerUps race;
        plain = race.gainIn(2.0f, false);
        EXPECT_FALSE(race.burning);
    }
    {
        OwnedPowerUps race;
        const float reserve = race.car->shiftBoost;
        boosted = race.gainIn(2.0f, true);
        EXPECT_TRUE(race.car->nitroInput);
        EXPECT_TRUE(race.burning) << "burning while held";
        EXPECT_LT(race.car->shiftBoost, reserve) << "the reserve goes";
    }
    EXPECT_GT(boosted, plain * 1.2f) << plain << " km/h gained without nitro";
}

}  // namespace
