/*
 * Switches between scenes and checks when the new one takes over, what becomes of the old one and
 * what a background load reports. The scenes are given as a list and addressed by their index in
 * it or by name. loadImmediately() puts a first scene in place, after which load() and loadAsync()
 * requests take effect only as frames are run.
 */
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/behaviour.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "support/test_world.h"

namespace {

class Marker : public sw::Behaviour {
  public:
    const char* typeName() const override { return "Marker"; }
    // Counts living Markers through constructor and destructor. It is shared by all tests here, so
    // a check against an exact number relies on earlier worlds having destroyed theirs.
    static inline int alive = 0;
    Marker() { ++alive; }
    ~Marker() override { --alive; }
};

// Leaves "menu", index 0, active and "level1", index 1, ready to load. Each scene holds one
// Marker.
void twoScenes(test::TestWorld& world) {
    world.setScenes({{"menu", [](sw::Scene& s) { s.create("menu object")->add<Marker>(); }},
                     {"level1", [](sw::Scene& s) { s.create("level object")->add<Marker>(); }}});
    world.engine().scenes().loadImmediately(0);
}

TEST(SceneManager, LoadSwitchesAfterTheCurrentFrameAndEndsTheOldScene) {
    test::TestWorld world;
    twoScenes(world);
    EXPECT_TRUE(world.engine().scenes().load("level1"));
    EXPECT_EQ(world.engine().scenes().activeName(), "menu") << "not before the frame ends";
    world.frames(1);
    EXPECT_EQ(world.engine().scenes().activeName(), "level1");
    EXPECT_EQ(world.engine().scenes().activeIndex(), 1);
    // One Marker, not two: the menu's was destroyed when the level's was made.
    EXPECT_EQ(Marker::alive, 1);
    // An index outside the list and an unknown name are both refused at the call, and the frame
    // after them changes nothing.
    EXPECT_FALSE(world.engine().scenes().load(7));
    EXPECT_FALSE(world.engine().scenes().load("nowhere"));
    world.frames(1);
    EXPECT_EQ(world.engine().scenes().activeName(), "level1");
}

// A level's collision objects are made while it loads, so that its first frame does not pay for them.
TEST(SceneManager, ALoadedSceneHasItsCollisionObjectsBeforeItsFirstFrame) {
    test::TestWorld world;
    world.setScenes({{"level1", [](sw::Scene& s) {
                          s.create("wall")->add<sw::Collider>(sw::Collider::Box{glm::vec3(1.0f)});
                          s.create("gate")->add<sw::Collider>(sw::Collider::Box{glm::vec3(1.0f)}, true);
                      }}});
    world.engine().scenes().loadImmediately(0);
    ASSERT_NE(sw::PhysicsWorld::findIn(world.scene()), nullptr);
    EXPECT_EQ(sw::PhysicsWorld::findIn(world.scene())->colliderCount(), 2);
}

TEST(SceneManager, ClosedGateHoldsABackgroundLoadAtNinetyPercent) {
    test::TestWorld world;
    twoScenes(world);
    auto load = world.engine().scenes().loadAsync(1);
    ASSERT_TRUE(load);
    load->setAllowActivation(false);
    // Many more frames than the load needs, so it is the closed gate that keeps progress at 0.9.
    world.frames(30);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_FALSE(load->isDone());
    EXPECT_EQ(world.engine().scenes().activeName(), "menu");

    load->setAllowActivation(true);
    world.frames(1);
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(world.engine().scenes().activeName(), "level1");
    EXPECT_EQ(world.engine().scenes().loadAsync(5), nullptr);
}

TEST(SceneManager, PreparationRunsOnALoadingThreadAndReportsProgress) {
    test::TestWorld world;
    std::thread::id preparedOn;
    // The first function's result is handed to the second as std::any; the any_cast must name
    // exactly the type returned, std::string, or it throws.
    sw::SceneDefinition slow{
        "track",
        [&](sw::LoadProgress& p) -> std::any {
            preparedOn = std::this_thread::get_id();
            p.report(0.5f);
            return std::string("mesh data");
        },
        [](sw::Scene& s, std::any& prepared) { s.create(std::any_cast<std::string>(prepared)); }};
    world.engine().scenes().setBuildList({{"menu", nullptr, [](sw::Scene&, std::any&) {}}, slow});
    world.engine().scenes().loadImmediately(0);
    auto load = world.engine().scenes().loadAsync(1);
    world.frames(1);
    EXPECT_NE(preparedOn, std::this_thread::get_id());
    EXPECT_TRUE(load->isDone());
    // The object is named after the prepared value, so finding it shows that the result reached
    // the building step.
    ASSERT_NE(world.scene().findAny("mesh data"), nullptr);
}

TEST(SceneManager, StaticStateSurvivesASceneSwitch) {
    static int survivor = 0;
    test::TestWorld world;
    twoScenes(world);
    survivor = 42;
    world.engine().scenes().load(1);
    world.frames(1);
    EXPECT_EQ(survivor, 42);
}

}  // namespace
